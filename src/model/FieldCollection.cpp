// FieldCollection: ordered named values with replace and append modes.
#include "FieldCollection.h"

#include <functional>
#include <new>

#include "DiscardedNodes.h"
#include "ValueDestruction.h"

FieldCollection::~FieldCollection() {
  Clear();
}

namespace {
constexpr std::size_t kIndexedFrom = 16;  // node fields stay below this: a scan is faster there

std::size_t HashName(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

std::size_t FieldCollection::Find(std::string_view name) const {
  if (!index_.empty()) {
    return FindIndexed(name);
  }
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].name == name) {
      return i;
    }
  }
  return count;
}

std::size_t FieldCollection::FindIndexed(std::string_view name) const {
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = index_[slot];
    if (held == 0) {
      return entries_.size();
    }
    if (entries_[held - 1].name == name) {
      return held - 1;
    }
  }
}

void FieldCollection::RebuildIndex(std::size_t slots) {
  std::vector<std::uint32_t> index(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t slot = HashName(entries_[i].name) & mask;
    while (index[slot] != 0 && entries_[index[slot] - 1].name != entries_[i].name) {
      slot = (slot + 1) & mask;
    }
    if (index[slot] == 0) {
      index[slot] = static_cast<std::uint32_t>(i + 1);  // later duplicates keep the first
    }
  }
  index_.swap(index);
}

// Called after an append. An index that cannot be allocated is dropped, and
// lookups fall back to the scan, which gives the same answers.
void FieldCollection::IndexNewEntry() {
  const std::size_t count = entries_.size();
  if (count < kIndexedFrom || count >= UINT32_MAX) {
    index_.clear();
    return;
  }
  try {
    if (index_.empty() || count * 2 > index_.size()) {
      std::size_t slots = 64;
      while (slots < count * 4) slots *= 2;
      RebuildIndex(slots);
      return;
    }
    const Entry& added = entries_.back();
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = HashName(added.name) & mask;
    while (index_[slot] != 0) {
      if (entries_[index_[slot] - 1].name == added.name) return;  // not the first of its name
      slot = (slot + 1) & mask;
    }
    index_[slot] = static_cast<std::uint32_t>(count);
  } catch (const std::bad_alloc&) {
    index_.clear();
    index_.shrink_to_fit();
  }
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
  IndexNewEntry();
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
  index_.clear();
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
