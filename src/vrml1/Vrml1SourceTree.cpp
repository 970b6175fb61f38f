// The recording of DEF'd VRML 1 nodes as written, and the copies of their
// field values.
#include "Vrml1SourceTree.h"

#include <algorithm>
#include <limits>
#include <new>

#include "FieldCollection.h"
#include "FieldValues.h"
#include "SFNodeBase.h"
#include "ValueCopy.h"
#include "Vrml1FieldTable.h"

namespace {

// Counts of a replay grow exponentially with nested USEs; they stop here,
// far beyond any budget.
constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max() / 4;

std::uint64_t SaturatedSum(std::uint64_t a, std::uint64_t b) { return a >= kSaturated - b ? kSaturated : a + b; }

// Whether the translation stores the value itself (under the field's name or
// another), so that the recording can share it; any other action converts
// or drops it.
bool KeepsValue(const Vrml1Field& field) {
  return field.action == Vrml1FieldAction::Keep || field.action == Vrml1FieldAction::Rename ||
         field.action == Vrml1FieldAction::Indices;
}

const char* StoredUnder(const Vrml1Field& field) {
  return field.action == Vrml1FieldAction::Keep ? field.name : field.target;
}

bool Holds(SFNodeBase* node, std::string_view name, const void* value) {
  TypeBase* held = nullptr;
  return node != nullptr && node->GetFields()->FindField(name, held) && held == value;
}

}  // namespace

void Vrml1SourceRecorder::Reset() {
  open_.clear();
  names_.clear();
  nodes_.clear();
  lastClosed_ = nullptr;
  defining_ = false;
  copiedBefore_ = false;
  stated_ = 0;
  replayedNodes = 0;
  replayStopped = false;
}

void Vrml1SourceRecorder::BeginDefinition() {
  defining_ = true;
  lastClosed_ = nullptr;
}

void Vrml1SourceRecorder::OpenNode(bool known, std::string_view typeName) {
  ++stated_;
  if (!defining_ && open_.empty()) return;
  defining_ = false;
  nodes_.push_back(std::make_unique<Vrml1SourceNode>());
  Vrml1SourceNode* node = nodes_.back().get();
  node->known = known;
  if (known) node->typeName = std::string(typeName);
  open_.push_back(node);
}

void Vrml1SourceRecorder::FieldBefore(SFNodeBase* node, std::string_view name, const TypeBase* value) {
  copiedBefore_ = false;
  if (open_.empty() || value == nullptr) return;
  const Vrml1Field* field = FindVrml1Field(node, name);
  if (field == nullptr || field->action == Vrml1FieldAction::Drop || KeepsValue(*field)) return;
  Vrml1SourceField copied;
  copied.name = std::string(name);
  copied.copy = CopyLeafValue(*value);
  if (copied.copy == nullptr) throw std::bad_alloc();  // no field of VRML 1 holds another class
  open_.back()->fields.push_back(std::move(copied));
  copiedBefore_ = true;
}

void Vrml1SourceRecorder::FieldAfter(SFNodeBase* node, std::string_view name, const TypeBase* value) {
  if (open_.empty() || std::exchange(copiedBefore_, false)) return;
  const Vrml1Field* field = FindVrml1Field(node, name);
  if (field == nullptr || !KeepsValue(*field)) return;
  // A value not stored (the lone default index, or no memory) changed nothing.
  const char* under = StoredUnder(*field);
  if (!Holds(node, under, value)) return;
  // The same field given again replaced the value shared before.
  std::vector<Vrml1SourceField>& fields = open_.back()->fields;
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [under](const Vrml1SourceField& f) { return f.copy == nullptr && f.sharedUnder == under; }),
               fields.end());
  Vrml1SourceField shared;
  shared.name = std::string(name);
  shared.shared = value;
  shared.sharedUnder = under;
  fields.push_back(std::move(shared));
}

void Vrml1SourceRecorder::CloseNode(SFNodeBase* node) {
  if (open_.empty()) return;
  Vrml1SourceNode* closed = open_.back();
  open_.pop_back();
  // A value the closing translation replaced is no longer the one shared.
  std::vector<Vrml1SourceField>& fields = closed->fields;
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [node](const Vrml1SourceField& f) {
                                return f.copy == nullptr && !Holds(node, f.sharedUnder, f.shared);
                              }),
               fields.end());
  for (const Vrml1SourceNode* child : closed->children) {
    closed->replayedNodes = SaturatedSum(closed->replayedNodes, child->replayedNodes);
    closed->depth = std::max(closed->depth, child->depth + 1);
  }
  if (!open_.empty()) open_.back()->children.push_back(closed);
  lastClosed_ = closed;
}

void Vrml1SourceRecorder::Use(const Vrml1SourceNode* used) {
  ++stated_;
  if (!open_.empty() && used != nullptr) open_.back()->children.push_back(used);
}

void Vrml1SourceRecorder::Bind(std::string_view name) {
  // A node that could not be recorded must not leave an older binding.
  if (lastClosed_ == nullptr) {
    names_.erase(std::string(name));
    return;
  }
  names_[std::string(name)] = lastClosed_;
}

const Vrml1SourceNode* Vrml1SourceRecorder::Find(std::string_view name) const {
  const auto found = names_.find(std::string(name));
  return found != names_.end() ? found->second : nullptr;
}
