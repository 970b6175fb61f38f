// SFNodeRef: the second and every further place of a node named by DEF. It
// forwards every node operation to its target and never owns it; without a
// target it is an empty node of type 0.
#ifndef TESSARO_SFNODEREF_H
#define TESSARO_SFNODEREF_H

#include "SFNodeBase.h"

class SFNodeRef : public SFNodeBase {
public:
  SFNodeRef() = default;
  // A reference to a reference refers to that reference's target, so
  // references never chain.
  explicit SFNodeRef(SFNodeBase* target);
  SFNodeRef(const SFNodeRef&) = delete;
  SFNodeRef& operator=(const SFNodeRef&) = delete;
  ~SFNodeRef() override = default;  // the target lives on

  SFNodeBase* GetTarget() const { return target_; }

  void SetName(const std::string& name) override;
  std::string GetName() const override;
  void SetType(NodeTypeId type) override;
  NodeTypeId GetType() const override;
  // Without a target the child is kept by DiscardedNodes until the read ends.
  using SFNodeBase::AddChild;
  void AddChild(SFNodeBase* child, FileNodes& nodes) override;
  void SetParent(SFNodeBase* parent) override;
  SFNodeBase* GetParent() const override;
  // Without a target the value is given up (false).
  using SFNodeBase::AddField;
  bool AddField(std::string_view name, TypeBase* value, DiscardedNodes& discarded) override;
  // Without a target: one shared collection that is always empty.
  FieldCollection* GetFields() override;
  void* GetExtension() const override;

  ValueClass GetValueClass() const override { return ValueClass::SFNodeRef; }

private:
  SFNodeBase* target_ = nullptr;  // not owned
};

template <>
struct ValueClassOf<SFNodeRef> {
  static constexpr ValueClass value = ValueClass::SFNodeRef;
};

#endif
