// SFNodeRef: forwarding to the target; the null reference is an empty node.
#include "SFNodeRef.h"

#include "FileNodes.h"

SFNodeRef::SFNodeRef(SFNodeBase* target) : target_(ResolveNode(target)) {}

void SFNodeRef::SetName(const std::string& name) {
  if (target_ != nullptr) {
    target_->SetName(name);
  }
}

std::string SFNodeRef::GetName() const {
  return target_ != nullptr ? target_->GetName() : std::string();
}

void SFNodeRef::SetType(NodeTypeId type) {
  if (target_ != nullptr) {
    target_->SetType(type);
  }
}

NodeTypeId SFNodeRef::GetType() const {
  return target_ != nullptr ? target_->GetType() : NodeTypeId::Unsupported;
}

void SFNodeRef::AddChild(SFNodeBase* child, FileNodes& nodes) {
  if (target_ != nullptr) {
    target_->AddChild(child, nodes);
  } else if (child != nullptr && !nodes.placed.Contains(child)) {
    nodes.discarded.Keep(child);
  }
}

void SFNodeRef::SetParent(SFNodeBase* parent) {
  if (target_ != nullptr) {
    target_->SetParent(parent);
  }
}

SFNodeBase* SFNodeRef::GetParent() const {
  return target_ != nullptr ? target_->GetParent() : nullptr;
}

bool SFNodeRef::AddField(std::string_view name, TypeBase* value, DiscardedNodes& discarded) {
  if (target_ != nullptr) {
    return target_->AddField(name, value, discarded);
  }
  DiscardValue(value, discarded);
  return false;
}

FieldCollection* SFNodeRef::GetFields() {
  if (target_ != nullptr) {
    return target_->GetFields();
  }
  static FieldCollection empty;
  // Whatever a caller put into it is dropped: it must read as empty.
  if (!empty.IsEmpty()) {
    empty.Clear();
  }
  return &empty;
}

void* SFNodeRef::GetExtension() const {
  return target_ != nullptr ? target_->GetExtension() : nullptr;
}
