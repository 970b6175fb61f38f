// Groups and transforms: the display group hierarchy a tree becomes, the
// transform objects of every Transform field combination, MatrixTransform,
// the matrix that places lights, and the failures that stop the walk.
#include <functional>
#include <new>
#include <stdexcept>

#include "ArmedCreationFailure.h"
#include "ReportTexts.h"
#include "SceneTest.h"

namespace {

const std::string kInternalError = report::InternalError();
const std::string kOutOfMemory = report::OutOfMemory();

SFNode* BoxShape() { return ShapeOf(Node(NodeTypeId::Box)); }
SFNode* SphereShape() { return ShapeOf(Node(NodeTypeId::Sphere)); }
SFNode* PointLightAt(float x, float y, float z) {
  return Node(NodeTypeId::PointLight, {{"location", Vec3(x, y, z)}});
}

}  // namespace

// ---- Transform field combinations ---------------------------------------------

struct TransformCase {
  const char* name;
  std::function<Fields()> fields;
  const char* objects;  // the nested group's lines
};
void PrintTo(const TransformCase& c, std::ostream* out) { *out << c.name; }

class TransformFieldsTest : public SceneTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformFieldsTest, AddsTheTransformsInOrder) {
  TraverseAll({Node(NodeTypeId::Transform, GetParam().fields())});
  EXPECT_EQ(DisplayDump(), std::string("display group, 1 object\n") + GetParam().objects);
  EXPECT_EQ(Reports(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TransformFieldsTest,
    ::testing::Values(
        TransformCase{"Defaults", [] { return Fields{}; }, "  display group, 0 objects\n"},
        TransformCase{"DefaultsWritten",
                      [] {
                        return Fields{{"translation", Vec3(0, 0, 0)},
                                      {"rotation", Rotation(0, 0, 1, 0)},
                                      {"scale", Vec3(1, 1, 1)},
                                      {"scaleOrientation", Rotation(0, 0, 1, 0)},
                                      {"center", Vec3(0, 0, 0)}};
                      },
                      "  display group, 0 objects\n"},
        TransformCase{"TranslationOnly", [] { return Fields{{"translation", Vec3(1, 2, 3)}}; },
                      "  display group, 1 object\n"
                      "    translate (1 2 3)\n"},
        TransformCase{"CenterAndRotation",
                      [] {
                        return Fields{{"center", Vec3(0, 1, 0)}, {"rotation", Rotation(0, 0, 1, 1.5708f)}};
                      },
                      "  display group, 3 objects\n"
                      "    translate (0 1 0)\n"
                      "    rotate about axis origin (0 0 0) orientation (0 0 1) radians 1.5708\n"
                      "    translate (0 -1 0)\n"},
        TransformCase{"CenterAlone", [] { return Fields{{"center", Vec3(1, 2, 3)}}; },
                      "  display group, 2 objects\n"
                      "    translate (1 2 3)\n"
                      "    translate (-1 -2 -3)\n"},
        TransformCase{"ZeroRotationAxis", [] { return Fields{{"rotation", Rotation(0, 0, 0, 1)}}; },
                      "  display group, 0 objects\n"},
        TransformCase{"ZeroScaleOrientationAxis",
                      [] { return Fields{{"scaleOrientation", Rotation(0, 0, 0, 0.5f)}}; },
                      "  display group, 2 objects\n"
                      "    rotate about axis origin (0 0 0) orientation (1 0 0) radians 0.5\n"
                      "    rotate about axis origin (0 0 0) orientation (1 0 0) radians -0.5\n"},
        TransformCase{"RotationScaleOrientationScale",
                      [] {
                        return Fields{{"rotation", Rotation(0, 0, 1, 0.5f)},
                                      {"scaleOrientation", Rotation(1, 0, 0, 0.3f)},
                                      {"scale", Vec3(2, 1, 1)}};
                      },
                      "  display group, 4 objects\n"
                      "    rotate about axis origin (0 0 0) orientation (0 0 1) radians 0.5\n"
                      "    rotate about axis origin (0 0 0) orientation (1 0 0) radians 0.3\n"
                      "    scale (2 1 1)\n"
                      "    rotate about axis origin (0 0 0) orientation (1 0 0) radians -0.3\n"},
        TransformCase{"RotationAxisNormalised", [] { return Fields{{"rotation", Rotation(0, 2, 0, 1)}}; },
                      "  display group, 1 object\n"
                      "    rotate about axis origin (0 0 0) orientation (0 1 0) radians 1\n"},
        TransformCase{"EveryField",
                      [] {
                        return Fields{{"translation", Vec3(1, 2, 3)},   {"center", Vec3(4, 5, 6)},
                                      {"rotation", Rotation(0, 1, 0, 0.5f)},
                                      {"scaleOrientation", Rotation(0, 0, 3, 0.25f)},
                                      {"scale", Vec3(2, 3, 4)}, {"bboxSize", Vec3(9, 9, 9)}};
                      },
                      "  display group, 7 objects\n"
                      "    translate (1 2 3)\n"
                      "    translate (4 5 6)\n"
                      "    rotate about axis origin (0 0 0) orientation (0 1 0) radians 0.5\n"
                      "    rotate about axis origin (0 0 0) orientation (0 0 1) radians 0.25\n"
                      "    scale (2 3 4)\n"
                      "    rotate about axis origin (0 0 0) orientation (0 0 1) radians -0.25\n"
                      "    translate (-4 -5 -6)\n"}),
    CaseName<TransformCase>);

// ---- Hierarchy ---------------------------------------------------------------------

class TraverserTest : public SceneTest {};

TEST_F(TraverserTest, GroupsAndCollisionsFlattenTransformsNest) {
  TraverseAll({BoxShape(), GroupOf({SphereShape()}),
               Node(NodeTypeId::Collision, {}, {ShapeOf(Node(NodeTypeId::Cone))}),
               Node(NodeTypeId::Transform, {{"translation", Vec3(0, 0, 5)}}, {BoxShape()}),
               BoxShape()});
  const std::string dump = DisplayDump();
  std::istringstream lines(dump);
  std::vector<std::string> kinds;
  for (std::string line; std::getline(lines, line);) kinds.push_back(line.substr(0, line.find(" origin")));
  EXPECT_EQ(kinds, (std::vector<std::string>{"display group, 5 objects", "  box", "  ellipsoid", "  cone",
                                             "  display group, 2 objects", "    translate (0 0 5)",
                                             "    box", "  box"}));
  EXPECT_EQ(LightDump(), "light group, 0 objects\n");
}

TEST_F(TraverserTest, EmptiesBothHostGroupsFirst) {
  TQ3BoxData box{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, nullptr, nullptr};
  TQ3Object shape = Q3Box_New(&box);
  TQ3LightData lightData{kQ3True, 1.0f, {1, 1, 1}};
  TQ3Object light = Q3AmbientLight_New(&lightData);
  Q3Group_AddObject(scene_, shape);
  Q3Group_AddObject(lights_, light);
  Q3Object_Dispose(shape);
  Q3Object_Dispose(light);

  TraverseAll({});
  EXPECT_EQ(Dump(), "display group, 0 objects\nlight group, 0 objects\n");
}

TEST_F(TraverserTest, NodesOutsideTheirPlaceBuildNothing) {
  TraverseAll({Node(NodeTypeId::Box), Node(NodeTypeId::Appearance), Node(NodeTypeId::Coordinate),
               Node(NodeTypeId::Unsupported), NullNode(), Node(NodeTypeId::Normal),
               Node(NodeTypeId::Vrml1Property), Node(NodeTypeId::WorldInfo)});
  EXPECT_EQ(Dump(), "display group, 0 objects\nlight group, 0 objects\n");
  EXPECT_EQ(Reports(), "");
}

TEST_F(TraverserTest, ANodeUsedTwiceIsBuiltTwice) {
  SFNode* shape = SphereShape();
  SFNode* transform = Node(NodeTypeId::Transform, {{"translation", Vec3(1, 0, 0)}}, {Use(shape)});
  TraverseAll({shape, transform});
  EXPECT_EQ(CountObjectsStartingWith(DisplayDump(), "ellipsoid"), 2u);
}

// ---- MatrixTransform -------------------------------------------------------------------

TEST_F(TraverserTest, MatrixTransformAddsItsMatrixAndPlacesChildren) {
  TraverseAll({Node(NodeTypeId::MatrixTransform,
                    {{"matrix", Floats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1})}},
                    {PointLightAt(1, 1, 1), BoxShape()})});
  const std::string full = DumpSceneText(scene_, lights_);
  EXPECT_NE(full.find("  display group, 2 objects\n"
                      "    matrix transform matrix [2 0 0 0; 0 2 0 0; 0 0 2 0; 1 2 3 1]\n"
                      "    box"),
            std::string::npos)
      << full;
  EXPECT_NE(LightDump().find("location (3 4 5)"), std::string::npos) << LightDump();
}

TEST_F(TraverserTest, MatrixTransformWithoutMatrixIsTheIdentity) {
  TraverseAll({Node(NodeTypeId::MatrixTransform, {}, {BoxShape()})});
  EXPECT_NE(DumpSceneText(scene_, lights_)
                .find("    matrix transform matrix [1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1]\n    box"),
            std::string::npos);
}

TEST_F(TraverserTest, MatrixTransformOfFifteenValuesStaysEmpty) {
  TraverseAll({Node(NodeTypeId::MatrixTransform,
                    {{"matrix", Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0})}},
                    {BoxShape(), PointLightAt(0, 0, 0)}),
               SphereShape()});
  const std::string dump = DisplayDump();
  EXPECT_EQ(dump.substr(0, dump.find(" origin")),
            "display group, 2 objects\n  display group, 0 objects\n  ellipsoid");
  EXPECT_EQ(LightDump(), "light group, 0 objects\n");
}

// ---- The matrix lights are placed with ------------------------------------------------

struct PlacementCase {
  const char* name;
  std::function<SFNode*(SFNode* light)> wrap;
  const char* location;
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class LightPlacementTest : public SceneTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(LightPlacementTest, LocationIsInWorldCoordinates) {
  TraverseAll({GetParam().wrap(PointLightAt(0, 0, 1))});
  EXPECT_NE(LightDump().find(std::string("location ") + GetParam().location), std::string::npos)
      << LightDump();
}

namespace {

SFNode* Translated(float x, float y, float z, SFNodeBase* child) {
  return Node(NodeTypeId::Transform, {{"translation", Vec3(x, y, z)}}, {child});
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Transform, LightPlacementTest,
    ::testing::Values(
        PlacementCase{"Unplaced", [](SFNode* light) { return light; }, "(0 0 1)"},
        PlacementCase{"NestedTranslations",
                      [](SFNode* light) { return Translated(1, 0, 0, Translated(0, 1, 0, light)); },
                      "(1 1 1)"},
        PlacementCase{"InnerRotationFirst",
                      [](SFNode* light) {
                        return Translated(
                            5, 0, 0,
                            Node(NodeTypeId::Transform, {{"rotation", Rotation(0, 1, 0, 1.5707964f)}}, {light}));
                      },
                      "(6 0 -4.37114e-08)"},
        PlacementCase{"ScaleAboutCenter",
                      [](SFNode* light) {
                        return Node(NodeTypeId::Transform, {{"center", Vec3(0, 0, 2)}, {"scale", Vec3(1, 1, 3)}},
                                    {light});
                      },
                      "(0 0 -1)"},
        PlacementCase{"InsideAGroupInsideATransform",
                      [](SFNode* light) { return Translated(0, 2, 0, GroupOf({GroupOf({light})})); },
                      "(0 2 1)"},
        PlacementCase{"AfterASiblingTransformClosed",
                      [](SFNode* light) { return GroupOf({Translated(9, 9, 9, BoxShape()), light}); },
                      "(0 0 1)"}),
    CaseName<PlacementCase>);

// ---- Failures --------------------------------------------------------------------------

TEST_F(TraverserTest, RefusesMissingOrWrongGroupsWithoutTouchingThem) {
  TQ3LightData lightData{kQ3True, 1.0f, {1, 1, 1}};
  TQ3Object light = Q3AmbientLight_New(&lightData);
  Q3Group_AddObject(lights_, light);
  Q3Object_Dispose(light);
  TQ3GroupObject none = nullptr;
  SFNode* root = GroupOf({BoxShape()});
  ThreadPool pool(1);
  QD3DTraverser traverser(root, nullptr, pool);

  struct {
    const char* name;
    TQ3GroupObject* display;
    TQ3GroupObject* lights;
  } cases[] = {{"display group address null", nullptr, &lights_},
               {"display group null", &none, &lights_},
               {"light group address null", &scene_, nullptr},
               {"light group null", &scene_, &none},
               {"display group is a light group", &lights_, &lights_},
               {"light group is a display group", &scene_, &scene_}};
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    traverser.Traverse(c.display, c.lights);
    expected += kInternalError;
    EXPECT_EQ(Reports(), expected);
    EXPECT_EQ(Dump(), "display group, 0 objects\nlight group, 1 object\n  ambient light on brightness 1 color (1 1 1)\n");
  }
  delete root;
}

TEST_F(TraverserTest, AFailingGroupStopsTheWalkKeepingWhatWasAdded) {
  // Creations: box attribute set, box, then the Transform's display group.
  const ArmedCreationFailure failing(2, 1);
  TraverseAll({BoxShape(), Node(NodeTypeId::Transform, {}, {BoxShape()}), PointLightAt(0, 0, 0)});
  const std::string dump = Dump();
  EXPECT_EQ(dump.substr(0, dump.find(" origin")), "display group, 1 object\n  box");
  EXPECT_EQ(LightDump(), "light group, 0 objects\n");
  EXPECT_EQ(Reports(), "Insufficient memory\n");
}

TEST_F(TraverserTest, AFailingTransformIsSkippedReportedAndTheWalkGoesOn) {
  // Creations: the display group, then the translate transform.
  const ArmedCreationFailure failing(1, 1);
  TraverseAll({Node(NodeTypeId::Transform, {{"translation", Vec3(1, 0, 0)}, {"scale", Vec3(2, 2, 2)}},
                    {PointLightAt(1, 0, 0)})});
  EXPECT_EQ(DisplayDump(), "display group, 1 object\n  display group, 1 object\n    scale (2 2 2)\n");
  EXPECT_NE(LightDump().find("location (2 0 0)"), std::string::npos) << LightDump();
  EXPECT_EQ(Reports(), "Insufficient memory\n");
}

namespace {

// A node whose type query fails the way the case asks.
class FailingNode : public SFNode {
public:
  explicit FailingNode(std::function<void()> fail) : SFNode(NodeTypeId::Group), fail_(std::move(fail)) {}
  NodeTypeId GetType() const override {
    fail_();
    return NodeTypeId::Group;
  }

private:
  std::function<void()> fail_;
};

}  // namespace

TEST_F(TraverserTest, EveryExceptionIsCaughtAndReported) {
  struct {
    const char* name;
    std::function<void()> fail;
    std::string report;
  } cases[] = {
      {"out of memory", [] { throw QD3DTRAVERSE_OUTOFMEMORY_EXCEPTION(); }, kOutOfMemory},
      {"allocation failure", [] { throw std::bad_alloc(); }, kOutOfMemory},
      {"unexpected", [] { throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION(); }, kInternalError},
      {"anything else", [] { throw std::runtime_error("no"); }, kInternalError},
      {"not even an exception class", [] { throw 7; }, kInternalError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TheErrorManager().ClearReports();
    TraverseAll({BoxShape(), Node(NodeTypeId::Transform, {}, {new FailingNode(c.fail)}), SphereShape()});
    EXPECT_EQ(Reports(), c.report);
    const std::string dump = DisplayDump();
    EXPECT_EQ(dump.substr(0, dump.find(" origin")), "display group, 2 objects\n  box");
    EXPECT_NE(dump.find("  display group, 0 objects\n"), std::string::npos);
  }
}
