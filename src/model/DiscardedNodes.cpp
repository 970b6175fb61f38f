// DiscardedNodes: dropped nodes kept alive until the read driver clears them.
#include "DiscardedNodes.h"

#include <new>
#include <utility>

#include "MFBaseRef.h"
#include "SFNodeBase.h"


DiscardedNodes::DiscardedNodes() { MakeRoom(); }

DiscardedNodes::~DiscardedNodes() {
  Clear();
}

void DiscardedNodes::Keep(SFNodeBase* node) {
  if (node == nullptr) {
    return;
  }
  try {
    nodes_.emplace_back();
  } catch (const std::bad_alloc&) {
    // Destroying it could leave a DEF binding dangling; out of memory, a
    // leak is the safe loss.
    return;
  }
  nodes_.back().reset(node);
  MakeRoom();
}

// Room for the next node is made while memory may still be there: nodes are
// dropped most when it has run out.
void DiscardedNodes::MakeRoom() {
  if (nodes_.size() < nodes_.capacity()) return;
  try {
    nodes_.reserve(nodes_.empty() ? kFirstRoom : nodes_.size() * 2);
  } catch (const std::bad_alloc&) {
    // The next Keep tries again.
  }
}

void DiscardedNodes::Clear() {
  ClearAbove(0);
}

void DiscardedNodes::ClearAbove(std::size_t mark) {
  while (nodes_.size() > mark) {
    // Off the list before it goes: its destruction may keep further nodes.
    std::unique_ptr<SFNodeBase, ValueDestroyer> node = std::move(nodes_.back());
    nodes_.pop_back();
  }
  if (nodes_.empty() && nodes_.capacity() > kFirstRoom) {
    decltype(nodes_)().swap(nodes_);
    MakeRoom();
  }
}

void DiscardValue(TypeBase* value, DiscardedNodes& into) {
  if (value == nullptr) {
    return;
  }
  switch (value->GetValueClass()) {
    case ValueClass::SFNode:
      into.Keep(static_cast<SFNodeBase*>(value));
      return;
    case ValueClass::MFNode: {
      auto* list = static_cast<MFNode*>(value);
      for (MFNode::Element& node : list->TakeElements()) {
        DiscardValue(node.release(), into);
      }
      delete list;
      return;
    }
    default:
      DestroyValue(value);  // references and plain values own no node
      return;
  }
}
