// SFNodeBase: what all nodes share.
#include "SFNodeBase.h"

#include "SFNodeRef.h"

std::int32_t SFNodeBase::ConvertText(const char*, std::size_t) {
  return 0;
}

SFNodeBase* ResolveNode(SFNodeBase* node) {
  if (node != nullptr && node->GetValueClass() == ValueClass::SFNodeRef) {
    return static_cast<SFNodeRef*>(node)->GetTarget();
  }
  return node;
}
