// The iterative group walk: one frame per open group, each holding its own
// reference to its group and the position of the next object to visit.
#include "GroupWalk.h"

#include <vector>

namespace {

struct Frame {
  TQ3GroupObject group;  // a reference of the walk's own
  TQ3GroupPosition next;
};

TQ3GroupPosition FirstPosition(TQ3GroupObject group) {
  TQ3GroupPosition position = nullptr;
  if (Q3Group_GetFirstPosition(group, &position) != kQ3Success) return nullptr;
  return position;
}

// The object at frame.next (a new reference, or null), and frame.next moved on.
TQ3Object TakeNext(Frame& frame) {
  TQ3Object object = nullptr;
  if (Q3Group_GetPositionObject(frame.group, frame.next, &object) != kQ3Success) object = nullptr;
  if (Q3Group_GetNextPosition(frame.group, &frame.next) != kQ3Success) frame.next = nullptr;
  return object;
}

// Releases the references of the frames still open if a visitor throws.
class FrameStack {
public:
  FrameStack() = default;
  FrameStack(const FrameStack&) = delete;
  FrameStack& operator=(const FrameStack&) = delete;
  ~FrameStack() {
    for (const Frame& frame : frames) Q3Object_Dispose(frame.group);
  }
  std::vector<Frame> frames;
};

bool IsGroup(TQ3Object object) {
  return Q3Object_IsType(object, kQ3ShapeTypeGroup) == kQ3True;
}

}  // namespace

void WalkGroup(TQ3GroupObject group, GroupVisitor& visitor) {
  if (group == nullptr) return;
  FrameStack frames;
  std::vector<Frame>& stack = frames.frames;
  const TQ3GroupObject own = Q3Shared_GetReference(group);
  if (own == nullptr) return;
  stack.push_back({own, FirstPosition(own)});
  visitor.EnterGroup(own, 0);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == nullptr) {
      const TQ3GroupObject done = top.group;
      const std::size_t depth = stack.size() - 1;
      visitor.LeaveGroup(done, depth);
      stack.pop_back();
      Q3Object_Dispose(done);
      continue;
    }
    const TQ3Object object = TakeNext(top);
    if (object == nullptr) continue;
    if (IsGroup(object)) {
      // The frame adopts the reference; `top` may dangle after the push.
      try {
        stack.push_back({object, FirstPosition(object)});
      } catch (...) {
        Q3Object_Dispose(object);
        throw;
      }
      visitor.EnterGroup(object, stack.size() - 1);
    } else {
      struct Release {
        TQ3Object object;
        ~Release() { Q3Object_Dispose(object); }
      } release{object};
      visitor.VisitObject(object, stack.size());
    }
  }
}
