// SFNodeBase: what every node answers, whether it is an SFNode that owns its
// fields and children or an SFNodeRef that forwards to the node a DEF named.
// Ownership: a node owns the values of its fields; a reference owns nothing.
#ifndef TESSARO_SFNODEBASE_H
#define TESSARO_SFNODEBASE_H

#include <string>
#include <string_view>

#include "FieldCollection.h"
#include "NodeTypeId.h"
#include "TypeBase.h"

class DiscardedNodes;
struct FileNodes;

class SFNodeBase : public TypeBase {
public:
  // Deleting a node destroys everything it owns, iteratively (no recursion
  // per level of the tree).
  ~SFNodeBase() override = default;

  virtual void SetName(const std::string& name) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetType(NodeTypeId type) = 0;
  virtual NodeTypeId GetType() const = 0;
  // Appends child to the "children" field (creating it), unless the child is
  // already placed in a node list of nodes (nodes.placed); then sets the
  // child's parent in either case. Null is ignored. Out of memory the child
  // is not placed, is kept by nodes.discarded, and insufficient memory is
  // reported.
  virtual void AddChild(SFNodeBase* child, FileNodes& nodes) = 0;
  virtual void SetParent(SFNodeBase* parent) = 0;
  virtual SFNodeBase* GetParent() const = 0;
  // Replace mode of FieldCollection::AddField; takes ownership of value in
  // every case (false when it could not be stored and was given up into
  // discarded, as is a value it replaces).
  virtual bool AddField(std::string_view name, TypeBase* value, DiscardedNodes& discarded) = 0;
  // Never null.
  virtual FieldCollection* GetFields() = 0;
  // Reserved for node kinds that carry data beyond fields; null for all.
  virtual void* GetExtension() const = 0;

protected:
  SFNodeBase() = default;
  SFNodeBase(const SFNodeBase&) = default;
  SFNodeBase& operator=(const SFNodeBase&) = default;
  // Nodes are never set from text.
  bool ConvertText(const char* text, std::size_t length) override;

private:
  friend class PlacedNodeMap;
  // The PlacedNodeMap generation in which the node was placed; 0 for never.
  // Kept in the node (in what was padding) rather than in a table of nodes.
  mutable std::uint32_t placedIn_ = 0;
};

// The node a value stands for: the node itself, or the target of a
// reference (null for a reference without target, or for null).
SFNodeBase* ResolveNode(SFNodeBase* node);

template <>
struct ValueClassOf<SFNodeBase> {
  static constexpr ValueClass value = ValueClass::Other;
};

#endif
