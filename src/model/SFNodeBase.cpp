// SFNodeBase: what all nodes share.
#include "SFNodeBase.h"

#include "DiscardedNodes.h"
#include "FileNodes.h"
#include "SFNodeRef.h"

void SFNodeBase::AddChild(SFNodeBase* child) { AddChild(child, CurrentFileNodes()); }

bool SFNodeBase::AddField(std::string_view name, TypeBase* value) {
  return AddField(name, value, CurrentDiscardedNodes());
}

bool SFNodeBase::ConvertText(const char*, std::size_t) {
  return false;
}

SFNodeBase* ResolveNode(SFNodeBase* node) {
  if (node != nullptr && node->GetValueClass() == ValueClass::SFNodeRef) {
    return static_cast<SFNodeRef*>(node)->GetTarget();
  }
  return node;
}
