// FieldCollection: ordered named values with replace and append modes.
#include "FieldCollection.h"

#include <functional>
#include <iterator>
#include <new>
#include <unordered_map>

#include "DiscardedNodes.h"
#include "ValueDestruction.h"

FieldCollection::~FieldCollection() {
  Clear();
}

namespace {
constexpr std::size_t kIndexedFrom = 16;  // node fields stay below this: a scan is faster there

std::size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }

// ORDER: none needed. The field names of every prototype, both versions, and
// of the VRML 1 translation's hidden fields. A name missing here still
// works: its entry then keeps a string of its own.
const char* const kSharedNames[] = {
    "ParserBlackBox_bTransformOnly", "ParserBlackBox_strVrml1Type", "ambientColor",
    "ambientIntensity", "appearance", "attenuation", "avatarSize", "bboxCenter", "bboxSize",
    "beamWidth", "bottom", "bottomRadius", "ccw", "center", "children", "collide", "color",
    "colorIndex", "colorPerVertex", "convex", "coord", "coordIndex", "creaseAngle", "cutOffAngle",
    "depth", "diffuseColor", "direction", "dropOffRate", "emissiveColor", "faceType", "geometry",
    "headlight", "height", "image", "info", "intensity", "location", "loop", "material",
    "materialIndex", "matrix", "normal", "normalIndex", "normalPerVertex", "on", "parts", "point",
    "proxy", "radius", "renderCulling", "repeatS", "repeatT", "rotation", "scale", "scaleFactor",
    "scaleOrientation", "shapeType", "shininess", "side", "size", "solid", "specularColor", "speed",
    "startTime", "stopTime", "texCoord", "texCoordIndex", "texture", "textureCoordIndex",
    "textureTransform", "title", "top", "translation", "transparency", "type", "url", "value",
    "vector", "vertexOrdering", "visibilityLimit", "width",
};

// Made once and never destroyed, so that collections destroyed at exit can
// still tell a shared name from their own.
struct SharedNames {
  std::vector<std::string> names;
  std::unordered_map<std::string_view, const std::string*> byText;

  SharedNames() {
    names.assign(std::begin(kSharedNames), std::end(kSharedNames));
    for (const std::string& name : names) byText.emplace(name, &name);
  }
};

const SharedNames& Shared() {
  static const SharedNames* shared = new SharedNames;
  return *shared;
}
}  // namespace

const std::string* FieldCollection::SharedName(std::string_view name) {
  const SharedNames& shared = Shared();
  const auto found = shared.byText.find(name);
  return found != shared.byText.end() ? found->second : nullptr;
}

bool FieldCollection::IsShared(const std::string* name) {
  const std::vector<std::string>& names = Shared().names;
  const std::less<const std::string*> before;  // a total order on any pointers
  return !before(name, names.data()) && before(name, names.data() + names.size());
}

std::size_t FieldCollection::Find(std::string_view name) const {
  if (index_) {
    return FindIndexed(name);
  }
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (*entries_[i].name == name) {
      return i;
    }
  }
  return count;
}

std::size_t FieldCollection::FindIndexed(std::string_view name) const {
  const std::vector<std::uint32_t>& index = *index_;
  const std::size_t mask = index.size() - 1;
  for (std::size_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = index[slot];
    if (held == 0) {
      return entries_.size();
    }
    if (*entries_[held - 1].name == name) {
      return held - 1;
    }
  }
}

void FieldCollection::RebuildIndex(std::size_t slots) {
  std::vector<std::uint32_t> index(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t slot = HashName(*entries_[i].name) & mask;
    while (index[slot] != 0 && *entries_[index[slot] - 1].name != *entries_[i].name) {
      slot = (slot + 1) & mask;
    }
    if (index[slot] == 0) {
      index[slot] = static_cast<std::uint32_t>(i + 1);  // later duplicates keep the first
    }
  }
  if (!index_) index_ = std::make_unique<std::vector<std::uint32_t>>();
  index_->swap(index);
}

// Called after an append. An index that cannot be allocated is dropped, and
// lookups fall back to the scan, which gives the same answers.
void FieldCollection::IndexNewEntry() {
  const std::size_t count = entries_.size();
  if (count < kIndexedFrom || count >= UINT32_MAX) {
    index_.reset();
    return;
  }
  try {
    if (!index_ || count * 2 > index_->size()) {
      std::size_t slots = 64;
      while (slots < count * 4) slots *= 2;
      RebuildIndex(slots);
      return;
    }
    const Entry& added = entries_.back();
    std::vector<std::uint32_t>& index = *index_;
    const std::size_t mask = index.size() - 1;
    std::size_t slot = HashName(*added.name) & mask;
    while (index[slot] != 0) {
      if (*entries_[index[slot] - 1].name == *added.name) return;  // not the first of its name
      slot = (slot + 1) & mask;
    }
    index[slot] = static_cast<std::uint32_t>(count);
  } catch (const std::bad_alloc&) {
    index_.reset();
  }
}

bool FieldCollection::AddField(std::string_view name, TypeBase* value, std::int32_t alwaysAppend,
                               DiscardedNodes& discarded) {
  if (alwaysAppend == 0) {
    const std::size_t index = Find(name);
    if (index != entries_.size()) {
      Entry& entry = entries_[index];
      TypeBase* old = entry.value.release();
      entry.value.reset(value);
      if (old != value) {
        DiscardValue(old, discarded);
      }
      return true;
    }
  }
  if (!AppendField(name, value)) {
    DiscardValue(value, discarded);
    return false;
  }
  return true;
}

bool FieldCollection::AppendField(std::string_view name, TypeBase* value) {
  const std::string* shared = nullptr;
  std::string* own = nullptr;
  try {
    shared = SharedName(name);
    if (shared == nullptr) own = new std::string(name);
    entries_.emplace_back();
  } catch (const std::bad_alloc&) {
    delete own;
    return false;
  }
  entries_.back().name = shared != nullptr ? shared : own;
  entries_.back().value.reset(value);
  IndexNewEntry();
  return true;
}

bool FieldCollection::FindField(std::string_view name, TypeBase*& out) const {
  const std::size_t index = Find(name);
  if (index == entries_.size() || entries_[index].value == nullptr) {
    return false;
  }
  out = entries_[index].value.get();
  return true;
}

void FieldCollection::Clear() {
  // Emptied before the values go, so that a destructor never sees a
  // half-cleared collection.
  std::vector<Entry> entries;
  entries.swap(entries_);
  index_.reset();
  for (Entry& entry : entries) {
    entry.value.reset();
    if (!IsShared(entry.name)) delete entry.name;
  }
}

void FieldCollection::ReleaseValues(DestructionList& list) {
  for (Entry& entry : entries_) {
    if (list.Take(entry.value.get())) entry.value.release();
  }
}

namespace field_lookup_detail {

bool IsNodeValue(const TypeBase& value) {
  const ValueClass c = value.GetValueClass();
  return c == ValueClass::SFNode || c == ValueClass::SFNodeRef;
}

}  // namespace field_lookup_detail
