// MFBaseRef<SFNodeBase*> (MFNode): a list of nodes that owns them, such as a
// "children" field. A node is placed in at most one list per read: Add
// refuses a node the PlacedNodeMap already holds.
#ifndef TESSARO_MFBASEREF_H
#define TESSARO_MFBASEREF_H

#include <cstdint>
#include <vector>

#include "SFNodeBase.h"
#include "TypeBase.h"

template <class T>
class MFBaseRef : public TypeBase {
public:
  MFBaseRef() = default;
  MFBaseRef(const MFBaseRef&) = delete;
  MFBaseRef& operator=(const MFBaseRef&) = delete;
  ~MFBaseRef() override;  // destroys every element

  // Appends node and records it in the PlacedNodeMap, unless the map holds
  // it already (then the list is unchanged and the node stays with its first
  // list). Returns the count after the call. Null is ignored. When memory
  // runs out the node is not appended, DiscardedNodes keeps it and
  // insufficient memory is reported.
  std::uint32_t Add(T node);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(elements_.size()); }
  // Index below Count().
  T Get(std::uint32_t index) const { return elements_[index]; }
  T operator[](std::uint32_t index) const { return elements_[index]; }
  void Clear();  // destroys every element

  // Hands every element to the caller, who then owns them; the list is empty.
  std::vector<T> ReleaseElements();

  ValueClass GetValueClass() const override { return ValueClass::MFNode; }

private:
  std::vector<T> elements_;  // owned
};

using MFNode = MFBaseRef<SFNodeBase*>;

template <>
struct ValueClassOf<MFBaseRef<SFNodeBase*>> {
  static constexpr ValueClass value = ValueClass::MFNode;
};

extern template class MFBaseRef<SFNodeBase*>;

#endif
