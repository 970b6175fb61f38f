// ProtoRegistry: declarations, their name scopes and the expansion budget.
#include "ProtoRegistry.h"

#include <algorithm>

#include "DiscardedNodes.h"
#include "MFBaseValue.h"

ProtoInstanceNode::ProtoInstanceNode(ProtoDeclaration& declaration, std::int32_t line, bool reportUnresolved)
    : SFNode(NodeTypeId::ProtoInstance), declaration_(&declaration), line_(line), reportUnresolved_(reportUnresolved) {}

void ProtoInstanceNode::TakeDeclarationOf(const ProtoInstanceNode& other) {
  declaration_ = other.declaration_;
  line_ = other.line_;
  reportUnresolved_ = other.reportUnresolved_;
  SetName(other.GetName());
}

ProtoDeclaration* DeclarationOf(const SFNodeBase* node) {
  if (node == nullptr || node->GetType() != NodeTypeId::ProtoInstance) return nullptr;
  return static_cast<ProtoDeclaration*>(node->GetExtension());
}

ProtoRegistry::ProtoRegistry(DiscardedNodes& discarded) : discarded_(discarded) {}

// Declarations now outlive their parse: the defaults go the way Clear sends
// them, into DiscardedNodes, which outlives this.
ProtoRegistry::~ProtoRegistry() { Clear(); }

void ProtoRegistry::Clear() {
  // A default's nodes may be named by references in the tree (a body's USE
  // of a node declared in the interface): they go to DiscardedNodes.
  for (const auto& declaration : declarations_) {
    FieldCollection& fields = declaration->interface;
    for (std::size_t i = 0; i < fields.Count(); ++i) DiscardValue(fields.TakeValue(i), discarded_);
  }
  open_.clear();
  scopes_.clear();
  declarations_.clear();
  stated_ = 0;
  cloned_ = 0;
  hasExternal_ = false;
}

void ProtoRegistry::EndParse() {
  open_.clear();
  if (scopes_.size() > 1) scopes_.resize(1);
}

ProtoDeclaration* ProtoRegistry::Open(const std::string& name, bool external) {
  if (scopes_.empty()) scopes_.emplace_back();
  declarations_.push_back(std::make_unique<ProtoDeclaration>());
  ProtoDeclaration* declaration = declarations_.back().get();
  declaration->name = name;
  declaration->external = external;
  declaration->owner = this;
  if (external) hasExternal_ = true;
  scopes_.back()[name] = declaration;
  open_.push_back(declaration);
  scopes_.emplace_back();
  return declaration;
}

void ProtoRegistry::Close() {
  if (open_.empty()) return;
  open_.back()->open = false;
  open_.pop_back();
  scopes_.pop_back();
}

ProtoDeclaration* ProtoRegistry::Innermost() const { return open_.empty() ? nullptr : open_.back(); }

ProtoDeclaration* ProtoRegistry::Find(const std::string& name) const {
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    const auto found = scope->find(name);
    if (found != scope->end()) return found->second;
  }
  return nullptr;
}

ProtoDeclaration* ProtoRegistry::FirstProto() const {
  if (scopes_.empty()) return nullptr;
  for (const auto& declaration : declarations_) {
    const auto found = scopes_.front().find(declaration->name);
    if (!declaration->external && found != scopes_.front().end() && found->second == declaration.get()) {
      return declaration.get();
    }
  }
  return nullptr;
}

ProtoDeclaration* ProtoRegistry::TopLevel(std::string_view name) const {
  if (scopes_.empty()) return nullptr;
  const auto found = scopes_.front().find(std::string(name));
  return found == scopes_.front().end() ? nullptr : found->second;
}

bool ProtoRegistry::TakeClone() {
  const std::size_t budget = std::max(kMinCloneBudget, stated_ * kClonesPerStatedNode);
  if (cloned_ >= budget) return false;
  ++cloned_;
  return true;
}

