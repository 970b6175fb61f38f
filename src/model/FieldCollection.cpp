// FieldCollection: ordered named values with replace and append modes.
#include "FieldCollection.h"

#include <new>

#include "DiscardedNodes.h"
#include "ValueDestruction.h"

FieldCollection::~FieldCollection() {
  Clear();
}

std::size_t FieldCollection::Find(std::string_view name) const {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].name == name) {
      return i;
    }
  }
  return count;
}

bool FieldCollection::AddField(std::string_view name, TypeBase* value, std::int32_t alwaysAppend) {
  if (alwaysAppend == 0) {
    const std::size_t index = Find(name);
    if (index != entries_.size()) {
      Entry& entry = entries_[index];
      TypeBase* old = entry.value;
      entry.value = value;
      if (old != value) {
        DiscardValue(old);
      }
      return true;
    }
  }
  try {
    entries_.push_back(Entry{std::string(name), value});
  } catch (const std::bad_alloc&) {
    DiscardValue(value);
    return false;
  }
  return true;
}

std::int32_t FieldCollection::FindField(std::string_view name, TypeBase*& out) const {
  const std::size_t index = Find(name);
  if (index == entries_.size() || entries_[index].value == nullptr) {
    return 0;
  }
  out = entries_[index].value;
  return 1;
}

void FieldCollection::Clear() {
  // Emptied before the values go, so that a destructor never sees a
  // half-cleared collection.
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (Entry& entry : entries) {
    DestroyValue(entry.value);
  }
}

namespace field_lookup_detail {

bool IsNodeValue(const TypeBase& value) {
  const ValueClass c = value.GetValueClass();
  return c == ValueClass::SFNode || c == ValueClass::SFNodeRef;
}

}  // namespace field_lookup_detail
