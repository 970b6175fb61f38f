// FieldCollection: the named field values of one node (or one prototype, or
// one DEF scope), in the order given. It owns its values; lookups compare
// names exactly and find the first entry of a name.
#ifndef TESSARO_FIELDCOLLECTION_H
#define TESSARO_FIELDCOLLECTION_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "TypeBase.h"
#include "ValueDestruction.h"

class DiscardedNodes;
class SFNode;
class SFNodeBase;
class SFNodeRef;

class FieldCollection {
public:
  FieldCollection() = default;
  FieldCollection(const FieldCollection&) = delete;
  FieldCollection& operator=(const FieldCollection&) = delete;
  virtual ~FieldCollection();  // destroys every value

  // Takes ownership of value (null allowed). alwaysAppend non-zero: a new
  // entry. Zero (replace mode): the first entry of that name gets the value
  // and its old value is given up, else a new entry. An old value that owns
  // nodes is handed to DiscardedNodes rather than destroyed, so that a DEF
  // binding made inside it stays valid until the read ends. False when
  // memory ran out; the value is then given up the same way.
  bool AddField(std::string_view name, TypeBase* value, std::int32_t alwaysAppend, DiscardedNodes& discarded);
  // A new entry holding value, which it then owns; false when memory ran
  // out, value still the caller's. Gives nothing up, so needs no file's
  // DiscardedNodes: for collections no file's parse fills.
  bool AppendField(std::string_view name, TypeBase* value);

  // 1 and the value of the first entry of that name when that value is not
  // null; 0 otherwise (out unchanged).
  bool FindField(std::string_view name, TypeBase*& out) const;

  // Typed lookup: 1 when the first entry of that name holds a value whose
  // class is exactly T (an SFColor is not found as SFVec3f); with
  // T = SFNodeBase, any SFNode or SFNodeRef. T = SFNode or SFNodeRef always
  // fails: nodes are fetched as SFNodeBase. out is set only on success.
  template <class T>
  bool GetField(std::string_view name, T*& out) const;

  void Clear();  // destroys every value, removes every entry
  // Gives every value that list takes to it; the entries stay, holding null.
  // The destruction of the node that owns this collection.
  void ReleaseValues(DestructionList& list);

  std::size_t Count() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }
  // Entry access in order, index below Count().
  const std::string& GetName(std::size_t index) const { return *entries_[index].name; }
  TypeBase* GetValue(std::size_t index) const { return entries_[index].value.get(); }
  // Hands the value of entry index to the caller; the entry then holds null.
  TypeBase* TakeValue(std::size_t index) { return entries_[index].value.release(); }

private:
  // The name is one of the process's shared field names (FieldCollection.cpp's
  // table: every prototype field) or, for any other name, a string of the
  // entry's own: 16 bytes an entry instead of 40 with a string inside.
  struct Entry {
    const std::string* name = nullptr;  // its own unless IsShared
    std::unique_ptr<TypeBase, ValueDestroyer> value;
  };

public:
  // What one field's entry holds, its value apart.
  static constexpr std::size_t EntryBytes() { return sizeof(Entry); }

private:
  static const std::string* SharedName(std::string_view name);
  static bool IsShared(const std::string* name);
  // Index of the first entry of that name, or Count().
  std::size_t Find(std::string_view name) const;
  std::size_t FindIndexed(std::string_view name) const;
  void IndexNewEntry();
  void RebuildIndex(std::size_t slots);

  std::vector<Entry> entries_;
  // Collections grown past a few entries (the DEF scope of a large file holds
  // one per name) keep an open-addressing index of each name's first entry,
  // so that lookups stay constant time. Slots hold entry index + 1, 0 is
  // free. The index is either complete or empty; empty means a linear scan.
  // Null below that size, so a node's collection carries one pointer for it.
  std::unique_ptr<std::vector<std::uint32_t>> index_;
};

namespace field_lookup_detail {
bool IsNodeValue(const TypeBase& value);
}

template <class T>
bool FieldCollection::GetField(std::string_view name, T*& out) const {
  static_assert(!std::is_same<T, SFNode>::value && !std::is_same<T, SFNodeRef>::value,
                "nodes are fetched as SFNodeBase");
  TypeBase* value = nullptr;
  if (!FindField(name, value)) {
    return false;
  }
  if constexpr (std::is_same<T, SFNodeBase>::value) {
    if (!field_lookup_detail::IsNodeValue(*value)) {
      return false;
    }
    out = static_cast<T*>(value);
  } else {
    if (!IsExactly<T>(*value)) {
      return false;
    }
    out = static_cast<T*>(value);
  }
  return true;
}

#endif
