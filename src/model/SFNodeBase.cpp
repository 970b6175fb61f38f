// SFNodeBase: what all nodes share.
#include "SFNodeBase.h"

#include "DiscardedNodes.h"
#include "FileNodes.h"
#include "SFNodeRef.h"

bool SFNodeBase::ConvertText(const char*, std::size_t) {
  return false;
}

SFNodeBase* ResolveNode(SFNodeBase* node) {
  if (node != nullptr && node->GetValueClass() == ValueClass::SFNodeRef) {
    return static_cast<SFNodeRef*>(node)->GetTarget();
  }
  return node;
}
