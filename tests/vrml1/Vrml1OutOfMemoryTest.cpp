// Memory exhaustion during a VRML 1 parse: the allocations fail one at a
// time, at every position, over a file that uses every construct. Each parse
// must end as a read would (stopped with a report, or complete with what it
// could make) without crashing, and leave nothing behind once the tree is
// destroyed as the read driver destroys it (the sanitizer build checks the
// leaks).
#include <gtest/gtest.h>

#include <optional>

#include "ErrorManager.h"
#include "FailingAllocator.h"
#include "ParseStack.h"
#include "Vrml1Fixture.h"

namespace {

const char* const kEveryConstruct =
    "Separator {\n"
    "  renderCulling ON\n"
    "  Material { diffuseColor [ 1 0 0, 0 1 0 ] shininess 0.5 }\n"
    "  Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
    "  ShapeHints { vertexOrdering CLOCKWISE creaseAngle 1 }\n"
    "  MaterialBinding { value PER_FACE }\n"
    "  Translation { translation 1 2 3 }\n"
    "  DEF F IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] materialIndex 0 }\n"
    "  IndexedFaceSet { coordIndex [ 0 1 2 -1 ] textureCoordIndex [ ] }\n"
    "  Scale { scaleFactor 2 2 2 } Rotation { rotation 0 1 0 1 }\n"
    "  MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 }\n"
    "  Cube { width 2 depth 3 } Cone { parts ( SIDES | BOTTOM ) } Cylinder { parts ALL }\n"
    "  Sphere { radius 2 } USE F\n"
    "  PointLight { on FALSE location 1 1 1 } SpotLight { dropOffRate 1 color 1 1 1 }\n"
    "  DirectionalLight { on 1 }\n"
    "  Foo { bar [ 1 2 \"s\" TRUE ] baz q { Cube { } } DEF X Sphere { } }\n"
    "  Info { string \"x\" } PerspectiveCamera { position 0 0 1 }\n"
    "}\n"
    "DEF C Cube { } USE C USE X\n";
// Not here: a named unknown node dropped inside a body. DiscardedNodes keeps
// it; when keeping needs memory that fails, the model leaks it on purpose
// rather than leave the name bound to a destroyed node.

class Vrml1OutOfMemory : public Vrml1Fixture {
protected:
  void BeforeParse() override { armed_.emplace(position_); }
  void AfterParse() override { armed_.reset(); }

  std::optional<failing_allocator::Arming> armed_;
  long position_ = -1;
};

TEST_F(Vrml1OutOfMemory, EveryAllocationOfAParseMayFail) {
  for (position_ = 0;; ++position_) {
    TheErrorManager().ClearReports();
    // Nothing leaves the parse by exception, whatever fails.
    std::int32_t result = -1;
    EXPECT_NO_THROW(result = Parse(kEveryConstruct)) << position_;
    // Whatever happened, the parse's stacks are empty again.
    EXPECT_EQ(ParseOfFile().nodeStack.Size(), 0u) << position_;
    EXPECT_EQ(ParseOfFile().groupStack.Size(), 0u) << position_;
    DestroyTree();
    if (!failing_allocator::Failed()) {
      EXPECT_EQ(result, 0);
      break;
    }
    EXPECT_TRUE(result == 0 || result == 1) << position_ << ": " << result;
  }
  EXPECT_GT(position_, 100);
}

}  // namespace
