// DiscardedNodes: nodes a grammar drops (unknown fields' values, PROTO
// bodies, replaced lists) stay alive here until the read driver clears them,
// after the tree is destroyed and the PlacedNodeMap emptied: a DEF binding or
// a USE reference made inside a dropped value can then never outlive its node.
#ifndef TESSARO_DISCARDEDNODES_H
#define TESSARO_DISCARDEDNODES_H

#include <cstddef>
#include <memory>
#include <vector>

#include "ValueDestruction.h"

class SFNodeBase;
class TypeBase;

class DiscardedNodes {
public:
  DiscardedNodes();
  DiscardedNodes(const DiscardedNodes&) = delete;
  DiscardedNodes& operator=(const DiscardedNodes&) = delete;
  ~DiscardedNodes();  // destroys what is still kept

  // Takes ownership of node (null is ignored). Each node once: a node kept
  // here must not also be owned by the tree.
  void Keep(SFNodeBase* node);
  // Destroys every kept node, once each.
  void Clear();
  // Destroys the nodes kept after Count() was mark, keeping the older ones:
  // an inline file read in the middle of its parent's traversal clears only
  // its own, since the parent's tree may still refer to the parent's.
  void ClearAbove(std::size_t mark);
  std::size_t Count() const { return nodes_.size(); }

private:
  static constexpr std::size_t kFirstRoom = 16;
  void MakeRoom();

  std::vector<std::unique_ptr<SFNodeBase, ValueDestroyer>> nodes_;
};

// Gives up a value that was handed over but is not stored: a node, or a node
// list's nodes, go to into; anything else is destroyed.
void DiscardValue(TypeBase* value, DiscardedNodes& into);

#endif
