// MFBaseRef<SFNodeBase*>: the owning node list and its placement rule.
#include "MFBaseRef.h"

#include <new>

#include "PlacedNodeMap.h"

template <class T>
MFBaseRef<T>::~MFBaseRef() {
  Clear();
}

template <class T>
NodeAdd MFBaseRef<T>::Add(T node, PlacedNodeMap& placed) {
  if (node == nullptr) {
    return NodeAdd::AlreadyPlaced;
  }
  if (placed.Contains(node)) {
    return NodeAdd::AlreadyPlaced;
  }
  // Recorded first: a node in a list but missing from the map could be
  // placed a second time.
  placed.Insert(node);
  try {
    elements_.emplace_back();
  } catch (const std::bad_alloc&) {
    return NodeAdd::NoMemory;
  }
  elements_.back().reset(node);
  return NodeAdd::Taken;
}

template <class T>
void MFBaseRef<T>::Clear() {
  decltype(elements_)().swap(elements_);
}

template <class T>
auto MFBaseRef<T>::TakeElements() -> std::vector<Element> {
  std::vector<Element> elements;
  elements.swap(elements_);
  return elements;
}

template <class T>
void MFBaseRef<T>::ReleaseOwnedValues(DestructionList& list) {
  for (Element& element : elements_) {
    if (list.Take(element.get())) element.release();
  }
}

template class MFBaseRef<SFNodeBase*>;
