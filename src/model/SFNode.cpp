// SFNode: a node that owns its fields; AddChild builds its "children" list.
#include "SFNode.h"

#include <new>

#include "ErrorManager.h"
#include "FileNodes.h"
#include "MFBaseRef.h"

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

void SFNode::AddChild(SFNodeBase* child, FileNodes& nodes) {
  if (child == nullptr) {
    return;
  }
  MFNode* children = nullptr;
  if (!fields_.GetField("children", children)) {
    MFNode* created = new (std::nothrow) MFNode;
    if (created == nullptr || !fields_.AddField("children", created, 0, nodes.discarded) ||
        !fields_.GetField("children", children)) {
      // Out of memory: the child is not placed, so nobody else owns it
      // unless it was placed before. Said here, since callers cannot tell.
      if (!nodes.placed.Contains(child)) {
        nodes.discarded.Keep(child);
      }
      ReportOutOfMemory();
      return;
    }
  }
  if (children->Add(child, nodes.placed) == NodeAdd::NoMemory) {
    // Recorded as placed, so nothing else will take it: kept alive, as a
    // DEF name may refer to it.
    nodes.discarded.Keep(child);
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

bool SFNode::AddField(std::string_view name, TypeBase* value, DiscardedNodes& discarded) {
  return fields_.AddField(name, value, 0, discarded);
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
