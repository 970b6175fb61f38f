// The prototype table: per node type, the fields it accepts, each with the
// class and default value that a node without that field takes. One table for
// the process, built on first use and never changed after; the grammars ask
// it which fields exist and how they are written, the consumers for defaults.
// The defaults are VRML 2's; the VRML 1 translation gives its lights their
// own "location".
#ifndef TESSARO_PROTOTYPETABLE_H
#define TESSARO_PROTOTYPETABLE_H

#include <string_view>

#include "FieldCollection.h"
#include "NodeTypeId.h"
#include "SFNodeBase.h"

class PrototypeTable {
public:
  // Every field of every node type with its default. Throws std::bad_alloc
  // when memory runs out, and what it had built goes with it: a table is
  // whole or absent.
  PrototypeTable();
  PrototypeTable(const PrototypeTable&) = delete;
  PrototypeTable& operator=(const PrototypeTable&) = delete;

  // The collection of id, or null for an id outside 0..kNodeTypeCount-1.
  const FieldCollection* Find(NodeTypeId id) const;

private:
  FieldCollection types_[kNodeTypeCount];
};

// The process's table, built by the first call on any thread (the others
// wait for it) and never destroyed, so that exit order does not matter. A
// first call that runs out of memory throws std::bad_alloc and leaves no
// table; the next call builds it again.
const PrototypeTable& Prototypes();
// Prototypes().Find(id).
const FieldCollection* GetPrototype(NodeTypeId id);

// The typed field lookup every consumer uses: the node's own field of that
// name and exact class T if it has one (a reference forwards to its target),
// else the default of its type's prototype. 1 and out set, or 0 (out
// unchanged; also for a null node).
template <class T>
bool GetFieldOrDefault(SFNodeBase* node, std::string_view name, T*& out) {
  if (node == nullptr) {
    return false;
  }
  if (node->GetFields()->GetField(name, out)) {
    return true;
  }
  const FieldCollection* prototype = GetPrototype(node->GetType());
  return prototype != nullptr ? prototype->GetField(name, out) : 0;
}

#endif
