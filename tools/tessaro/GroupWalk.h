// Walks a QuickDraw 3D group and every group nested in it, in group order,
// with an explicit stack: nesting is bounded by memory, not by the call stack.
// What to do with each object is the visitor's business.
#ifndef TESSARO_TOOL_GROUPWALK_H
#define TESSARO_TOOL_GROUPWALK_H

#include <QD3D.h>

#include <cstddef>

class GroupVisitor {
public:
  // depth is 0 for the group handed to WalkGroup, 1 for the groups it holds...
  virtual void EnterGroup(TQ3GroupObject group, std::size_t depth) = 0;
  virtual void LeaveGroup(TQ3GroupObject group, std::size_t depth) = 0;
  // Every object that is not a group; depth is that of the group holding it + 1.
  virtual void VisitObject(TQ3Object object, std::size_t depth) = 0;

protected:
  ~GroupVisitor() = default;
};

// Visits group itself (EnterGroup ... LeaveGroup) and everything below it.
// The objects passed to the visitor are borrowed for the call only. A null
// group visits nothing; the walk never changes a group.
void WalkGroup(TQ3GroupObject group, GroupVisitor& visitor);

#endif
