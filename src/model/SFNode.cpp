// SFNode: a node that owns its fields; AddChild builds its "children" list.
#include "SFNode.h"

#include <new>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "MFBaseRef.h"
#include "PlacedNodeMap.h"

SFNode::SFNode(NodeTypeId type) : type_(type) {}

SFNode::~SFNode() = default;

void SFNode::SetName(const std::string& name) {
  if (name.empty()) {
    name_.reset();
  } else if (name_) {
    *name_ = name;
  } else {
    name_ = std::make_unique<std::string>(name);
  }
}

std::string SFNode::GetName() const {
  return name_ ? *name_ : std::string();
}

void SFNode::SetType(NodeTypeId type) {
  type_ = type;
}

NodeTypeId SFNode::GetType() const {
  return type_;
}

void SFNode::AddChild(SFNodeBase* child) {
  if (child == nullptr) {
    return;
  }
  MFNode* children = nullptr;
  if (!fields_.GetField("children", children)) {
    MFNode* created = new (std::nothrow) MFNode;
    if (created == nullptr || !fields_.AddField("children", created, 0) ||
        !fields_.GetField("children", children)) {
      // Out of memory: the child is not placed, so nobody else owns it
      // unless it was placed before. Said here, since callers cannot tell.
      if (!CurrentPlacedNodes().Contains(child)) {
        CurrentDiscardedNodes().Keep(child);
      }
      ReportOutOfMemory();
      return;
    }
  }
  if (children->Add(child) == NodeAdd::NoMemory) {
    // Recorded as placed, so nothing else will take it: kept alive, as a
    // DEF name may refer to it.
    CurrentDiscardedNodes().Keep(child);
    ReportOutOfMemory();
  }
  child->SetParent(this);
}

void SFNode::SetParent(SFNodeBase* parent) {
  parent_ = parent;
}

SFNodeBase* SFNode::GetParent() const {
  return parent_;
}

bool SFNode::AddField(std::string_view name, TypeBase* value) {
  return fields_.AddField(name, value, 0);
}

FieldCollection* SFNode::GetFields() {
  return &fields_;
}

void* SFNode::GetExtension() const {
  return nullptr;
}

void SFNode::ReleaseOwnedValues(DestructionList& list) {
  fields_.ReleaseValues(list);
}
