// MFBaseRef<SFNodeBase*> (MFNode): a list of nodes that owns them, such as a
// "children" field. A node is placed in at most one list per read: Add
// refuses a node the PlacedNodeMap already holds, and says so.
#ifndef TESSARO_MFBASEREF_H
#define TESSARO_MFBASEREF_H

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "SFNodeBase.h"
#include "TypeBase.h"
#include "ValueDestruction.h"

class PlacedNodeMap;

// What Add did with a node.
enum class NodeAdd {
  Taken,          // appended and recorded as placed: the list owns it
  AlreadyPlaced,  // placed in a list before (or null): it stays there
  NoMemory,       // the list could not grow: the node is still the caller's,
                  // though recorded as placed, so it is never placed later
};

template <class T>
class MFBaseRef : public TypeBase {
public:
  MFBaseRef() = default;
  MFBaseRef(const MFBaseRef&) = delete;
  MFBaseRef& operator=(const MFBaseRef&) = delete;
  ~MFBaseRef() override;  // destroys every element

  // Appends node and records it in placed, unless placed holds it already
  // (then the list is unchanged and the node stays with its first list).
  // Reports nothing: a caller given NoMemory still holds the node, and gives
  // it up and reports the lack of memory.
  [[nodiscard]] NodeAdd Add(T node, PlacedNodeMap& placed);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(elements_.size()); }
  // Index below Count().
  T Get(std::uint32_t index) const { return elements_[index].get(); }
  T operator[](std::uint32_t index) const { return elements_[index].get(); }
  void Clear();  // destroys every element

  using Element = std::unique_ptr<std::remove_pointer_t<T>, ValueDestroyer>;
  // Hands every element to the caller; the list is empty. Allocates nothing.
  std::vector<Element> TakeElements();

  ValueClass GetValueClass() const override { return ValueClass::MFNode; }
  void ReleaseOwnedValues(DestructionList& list) override;

private:
  std::vector<Element> elements_;
};

using MFNode = MFBaseRef<SFNodeBase*>;

template <>
struct ValueClassOf<MFBaseRef<SFNodeBase*>> {
  static constexpr ValueClass value = ValueClass::MFNode;
};

extern template class MFBaseRef<SFNodeBase*>;

#endif
