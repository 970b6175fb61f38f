// SFNode: a node of the tree, with its type, the fields the file gave it and
// a non-owning parent link. Fields the file left out come from the prototype
// of its type (GetFieldOrDefault in PrototypeTable.h).
#ifndef TESSARO_SFNODE_H
#define TESSARO_SFNODE_H

#include <memory>
#include <string>

#include "SFNodeBase.h"

class SFNode : public SFNodeBase {
public:
  explicit SFNode(NodeTypeId type);
  SFNode(const SFNode&) = delete;
  SFNode& operator=(const SFNode&) = delete;
  ~SFNode() override;  // destroys the fields, and with them every owned node

  void SetName(const std::string& name) override;
  std::string GetName() const override;
  void SetType(NodeTypeId type) override;
  NodeTypeId GetType() const override;
  using SFNodeBase::AddChild;
  void AddChild(SFNodeBase* child, FileNodes& nodes) override;
  void SetParent(SFNodeBase* parent) override;
  SFNodeBase* GetParent() const override;
  using SFNodeBase::AddField;
  bool AddField(std::string_view name, TypeBase* value, DiscardedNodes& discarded) override;
  FieldCollection* GetFields() override;
  void* GetExtension() const override;

  ValueClass GetValueClass() const override { return ValueClass::SFNode; }
  void ReleaseOwnedValues(DestructionList& list) override;

private:
  NodeTypeId type_;
  std::unique_ptr<std::string> name_;  // null while unnamed, as nearly every node is
  FieldCollection fields_;
  SFNodeBase* parent_ = nullptr;  // not owned
};

template <>
struct ValueClassOf<SFNode> {
  static constexpr ValueClass value = ValueClass::SFNode;
};

#endif
