// Owned<T>: a field value or node handed across the grammar/builder
// boundary, owned by whoever holds the handle. The parser's stacks hold raw
// pointers (a bison %union), so a grammar action turns $n into a handle with
// Own as it hands it on, and puts a returned handle back with OnStack.
// A handle dropped without being stored gives its value up the way of
// DiscardValue: nodes, and the nodes of a node list, stay alive in the
// DiscardedNodes the handle names (Own(slot, discarded)) until the read ends
// (a DEF name may still refer to them); any other value is destroyed. A
// handle that names none holds a value no name can refer to (a VRML 1 field
// value, a list being built), which is destroyed.
#ifndef TESSARO_OWNEDVALUE_H
#define TESSARO_OWNEDVALUE_H

#include <memory>
#include <utility>

#include "DiscardedNodes.h"
#include "TypeBase.h"
#include "ValueDestruction.h"

struct DiscardOnDrop {
  DiscardOnDrop() = default;
  explicit DiscardOnDrop(DiscardedNodes& into) : discarded(&into) {}

  // A handle whose static class is a leaf value (a number, a string, a value
  // list) deletes it at once: such a value owns no node, and DiscardValue
  // would come to the same after two class tests.
  template <class T>
  void operator()(T* value) const {
    constexpr ValueClass kind = ValueClassOf<T>::value;
    if constexpr (kind == ValueClass::TypeBase || kind == ValueClass::Other || kind == ValueClass::MFNode ||
                  kind == ValueClass::SFNode || kind == ValueClass::SFNodeRef) {
      if (discarded != nullptr) {
        DiscardValue(value, *discarded);
      } else {
        DestroyValue(value);
      }
    } else {
      delete value;
    }
  }

  // Where a dropped node goes; null: nowhere, as no name can refer to it.
  DiscardedNodes* discarded = nullptr;
};

template <class T>
using Owned = std::unique_ptr<T, DiscardOnDrop>;

// Takes the value out of a stack slot, which is left null: the slot can then
// never free it a second time, whatever the action does next.
template <class T>
Owned<T> Own(T*& slot) {
  return Owned<T>(std::exchange(slot, nullptr));
}

// The same for a handle that gives up into discarded. A handle moved into
// another keeps its DiscardedNodes.
template <class T>
Owned<T> Own(T*& slot, DiscardedNodes& discarded) {
  return Owned<T>(std::exchange(slot, nullptr), DiscardOnDrop(discarded));
}

// A handle of value that gives up into discarded.
template <class T>
Owned<T> OwnedIn(T* value, DiscardedNodes& discarded) {
  return Owned<T>(value, DiscardOnDrop(discarded));
}

// Puts a value the builder gave back onto the parser's stack.
template <class T>
T* OnStack(Owned<T> value) {
  return value.release();
}

#endif
