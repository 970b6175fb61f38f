// VRMLGetViewHints as a host uses it: the camera, clear colour, backdrop and
// headlight that each kind of file gives, and what the hints describe
// before any read, after a failed one and across reads.
#include <QD3D.h>
#include <Tessaro.h>
#include <gtest/gtest.h>

#include "ArmedCreationFailure.h"

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "HostFixture.h"
#include "ScratchDir.h"

namespace {

// Asked in a process of its own, which has made no read whatever order the
// other tests run in: the binary started again for this test alone.
TEST(ViewHintsBeforeAnyRead, AreNull) {
#if GTEST_HAS_DEATH_TEST
  // The threadsafe style runs the binary anew for the child instead of only forking it. A forked
  // child would inherit the state of reads that earlier tests had made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child, so its answer travels back as the exit code: 0 for a null
  // result, 1 for hints.
  EXPECT_EXIT(std::exit(VRMLGetViewHints() == nullptr ? 0 : 1), testing::ExitedWithCode(0), "");
#else
  EXPECT_EQ(VRMLGetViewHints(), nullptr);
#endif
}

// An absolute tolerance for values that pass through rotations. The cases write a quarter turn as
// 1.5707963, so a component expected to be 0 may come out as a tiny remainder.
constexpr float kTolerance = 1e-5f;
constexpr const char* kVrml2 = "#VRML V2.0 utf8\n";
constexpr const char* kVrml1 = "#VRML V1.0 ascii\n";

struct Vector {
  float x, y, z;
};

struct ExpectedCamera {
  TQ3ObjectType type;
  Vector location;
  // The camera's location plus its view direction times a distance. A VRML 2 Viewpoint in the
  // cases gets 10, lengthened by the transforms' scale; a VRML 1 camera gets its focalDistance, 5
  // where the file gives none.
  Vector pointOfInterest;
  Vector up;
  float size;  // fov (view angle aspect) or top (orthographic)
};

struct ExpectedBackground {
  TQ3ColorRGB clear;
  TQ3Uns32 skyColors, groundColors;  // of the backdrop; 0 and 0: none
  // One entry fewer than skyColors, because the first sky colour has no angle of its own.
  std::vector<float> skyAngles;
};

// An empty optional is a demand, not a gap: the helpers then check that the camera or background
// is absent. When hints is false the test returns early and the three optionals are not looked at.
struct ViewCase {
  const char* name;
  std::string file;
  bool hints;
  std::optional<ExpectedCamera> camera;
  std::optional<ExpectedBackground> background;
  std::optional<Vector> headlight;  // its direction; none: an empty light group
};

void ExpectVector(const char* what, const TQ3Point3D& got, const Vector& want) {
  EXPECT_NEAR(got.x, want.x, kTolerance) << what;
  EXPECT_NEAR(got.y, want.y, kTolerance) << what;
  EXPECT_NEAR(got.z, want.z, kTolerance) << what;
}

// QD3D has separate types for points and vectors, so a vector is copied into a point to share the
// comparison above.
void ExpectVector(const char* what, const TQ3Vector3D& got, const Vector& want) {
  ExpectVector(what, TQ3Point3D{got.x, got.y, got.z}, want);
}

// An ASSERT in this helper, as in the two below, leaves the helper alone; the calling test carries
// on with its next check.
void ExpectCamera(TQ3ViewHintsObject hints, const std::optional<ExpectedCamera>& want) {
  TQ3CameraObject camera = nullptr;
  // A file without a camera is no error here: the call must succeed and hand back null.
  ASSERT_EQ(Q3ViewHints_GetCamera(hints, &camera), kQ3Success);
  if (!want) {
    EXPECT_EQ(camera, nullptr);
    return;
  }
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Q3Camera_GetType(camera), want->type);
  TQ3CameraData data{};
  // Location, range and viewport are common to the camera types, so they are read once here. What
  // depends on the type is read in the branches below.
  ASSERT_EQ(Q3Camera_GetData(camera, &data), kQ3Success);
  ExpectVector("location", data.placement.cameraLocation, want->location);
  ExpectVector("point of interest", data.placement.pointOfInterest, want->pointOfInterest);
  ExpectVector("up", data.placement.upVector, want->up);
  // The near plane is the same 0.125 in each case, even where the Viewpoint sits under a scale of
  // 2.
  EXPECT_FLOAT_EQ(data.range.hither, 0.125f);
  EXPECT_FLOAT_EQ(data.viewPort.width, 2.0f);
  if (want->type == kQ3CameraTypeViewAngleAspect) {
    TQ3ViewAngleAspectCameraData perspective{};
    ASSERT_EQ(Q3ViewAngleAspectCamera_GetData(camera, &perspective), kQ3Success);
    EXPECT_NEAR(perspective.fov, want->size, kTolerance);
    EXPECT_FLOAT_EQ(perspective.aspectRatioXToY, 1.0f);
  } else {
    TQ3OrthographicCameraData ortho{};
    ASSERT_EQ(Q3OrthographicCamera_GetData(camera, &ortho), kQ3Success);
    // The view window is a square centred on the axis and size is half its side: a height of 6
    // gives top 3, bottom -3, left -3 and right 3.
    EXPECT_NEAR(ortho.top, want->size, kTolerance);
    EXPECT_NEAR(ortho.bottom, -want->size, kTolerance);
    EXPECT_NEAR(ortho.left, -want->size, kTolerance);
    EXPECT_NEAR(ortho.right, want->size, kTolerance);
  }
  // The getter handed out a reference of our own. Keeping it would leave the camera alive after
  // the hints are gone, and the fixture counts what is left.
  Q3Object_Dispose(camera);
}

void ExpectBackground(TQ3ViewHintsObject hints, const std::optional<ExpectedBackground>& want) {
  TQ3DrawContextClearImageMethod method = kQ3ClearMethodNone;
  TQ3ColorARGB clear{};
  ASSERT_EQ(Q3ViewHints_GetClearImageMethod(hints, &method), kQ3Success);
  ASSERT_EQ(Q3ViewHints_GetClearImageColor(hints, &clear), kQ3Success);
  TQ3ViewHintsBackdropData backdrop{};
  ASSERT_EQ(Q3ViewHints_GetBackdrop(hints, &backdrop), kQ3Success);
  if (!want) {
    EXPECT_EQ(method, kQ3ClearMethodNone);
    // Both counts are unsigned, so a sum of zero means that neither sky nor ground has colours.
    EXPECT_EQ(backdrop.numSkyColors + backdrop.numGroundColors, 0u);
    return;
  }
  EXPECT_EQ(method, kQ3ClearMethodWithColor);
  // VRML colours carry no alpha, so the clear colour is expected to be opaque.
  EXPECT_FLOAT_EQ(clear.a, 1.0f);
  EXPECT_FLOAT_EQ(clear.r, want->clear.r);
  EXPECT_FLOAT_EQ(clear.g, want->clear.g);
  EXPECT_FLOAT_EQ(clear.b, want->clear.b);
  EXPECT_EQ(backdrop.numSkyColors, want->skyColors);
  EXPECT_EQ(backdrop.numGroundColors, want->groundColors);
  // This must stop the helper before the loop indexes skyAngles, whose length follows from the
  // colour count. With no colours the count is not reduced by one, since 0 - 1 would wrap round to
  // a huge unsigned number.
  ASSERT_EQ(want->skyAngles.size(), backdrop.numSkyColors > 0 ? backdrop.numSkyColors - 1 : 0);
  for (std::size_t i = 0; i < want->skyAngles.size(); ++i) {
    EXPECT_FLOAT_EQ(backdrop.skyAngles[i], want->skyAngles[i]);
  }
}

void ExpectHeadlight(TQ3ViewHintsObject hints, const std::optional<Vector>& want) {
  TQ3GroupObject lights = nullptr;
  ASSERT_EQ(Q3ViewHints_GetLightGroup(hints, &lights), kQ3Success);
  ASSERT_NE(lights, nullptr) << "hints always have a light group";
  EXPECT_EQ(Q3Group_GetType(lights), kQ3GroupTypeLight);
  TQ3Uns32 count = 0;
  Q3Group_CountObjects(lights, &count);
  // What follows reads the first position without checking it, so the count has to be right before
  // going on.
  ASSERT_EQ(count, want ? 1u : 0u);
  if (want) {
    TQ3GroupPosition position = nullptr;
    Q3Group_GetFirstPosition(lights, &position);
    TQ3Object light = nullptr;
    Q3Group_GetPositionObject(lights, position, &light);
    TQ3DirectionalLightData data{};
    ASSERT_EQ(Q3DirectionalLight_GetData(light, &data), kQ3Success);
    EXPECT_EQ(data.lightData.isOn, kQ3True);
    EXPECT_FLOAT_EQ(data.lightData.brightness, 1.0f);
    // Three channels of at most 1 add up to 3 only when the light is white.
    EXPECT_FLOAT_EQ(data.lightData.color.r + data.lightData.color.g + data.lightData.color.b, 3.0f);
    EXPECT_EQ(data.castsShadows, kQ3False);
    ExpectVector("headlight", data.direction, *want);
    Q3Object_Dispose(light);
  }
  Q3Object_Dispose(lights);
}

// An empty Viewpoint stands at 0 0 10 and looks down -z, so its point of interest, 10 ahead, is
// the origin. Defined before the table because namespace-scope objects are initialised in order
// and the table copies it.
const ExpectedCamera kDefaultViewpoint{kQ3CameraTypeViewAngleAspect, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.785398f};

// Two cases worked through. ViewpointUnderTransforms: 0 0 5 scaled by 2 is 0 0 10, half a turn
// about y makes it 0 0 -10, and the translation gives 10 0 -10; the distance of 10 doubles too, so
// the point of interest is 20 further along +z. BackgroundColoursBeyondTheirAnglesAreDropped: one
// angle serves two colours, so the third goes. A single sky colour without angles needs no
// backdrop: it becomes the clear colour and the counts stay 0.
const ViewCase kViewCases[] = {
    {"NoViewNodes", std::string(kVrml2) + "Shape { geometry Box { } } WorldInfo { title \"t\" }", false, {}, {}, {}},
    {"Vrml1WithoutCamera", std::string(kVrml1) + "Separator { Cube { } }", false, {}, {}, {}},
    {"DefaultViewpoint", std::string(kVrml2) + "Viewpoint { }", true, kDefaultViewpoint, {}, Vector{0, 0, -1}},
    {"ViewpointTurnedAboutY",
     std::string(kVrml2) + "Viewpoint { position 1 2 3 orientation 0 1 0 1.5707963 fieldOfView 0.5 }", true,
     ExpectedCamera{kQ3CameraTypeViewAngleAspect, {1, 2, 3}, {-9, 2, 3}, {0, 1, 0}, 0.5f}, {}, Vector{-1, 0, 0}},
    {"ViewpointUnderTransforms",
     std::string(kVrml2) +
         "Transform { translation 10 0 0 rotation 0 1 0 3.14159265 children "
         "Transform { scale 2 2 2 children Viewpoint { position 0 0 5 } } }",
     true, ExpectedCamera{kQ3CameraTypeViewAngleAspect, {10, 0, -10}, {10, 0, 10}, {0, 1, 0}, 0.785398f}, {},
     Vector{0, 0, 1}},
    {"FirstViewpointBinds",
     std::string(kVrml2) + "Group { children Viewpoint { fieldOfView 0.3 } } Viewpoint { fieldOfView 0.9 }", true,
     ExpectedCamera{kQ3CameraTypeViewAngleAspect, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.3f}, {}, Vector{0, 0, -1}},
    {"Vrml1PerspectiveCamera",
     std::string(kVrml1) + "PerspectiveCamera { position 0 1 5 heightAngle 0.6 focalDistance 4 } Cube { }", true,
     ExpectedCamera{kQ3CameraTypeViewAngleAspect, {0, 1, 5}, {0, 1, 1}, {0, 1, 0}, 0.6f}, {}, Vector{0, 0, -1}},
    {"Vrml1OrthographicCameraAfterATranslation",
     std::string(kVrml1) +
         "Separator { Translation { translation 0 0 2 } OrthographicCamera { height 6 orientation 1 0 0 -1.5707963 } }",
     true, ExpectedCamera{kQ3CameraTypeOrthographic, {0, 0, 3}, {0, -5, 3}, {0, 0, -1}, 3.0f}, {}, Vector{0, -1, 0}},
    {"BackgroundWithoutAngles", std::string(kVrml2) + "Background { skyColor 0.2 0.4 0.6 }", true, {},
     ExpectedBackground{{0.2f, 0.4f, 0.6f}, 0, 0, {}}, Vector{0, 0, -1}},
    {"BackgroundWithAngles",
     std::string(kVrml2) +
         "Background { skyColor [ 0 0 1, 1 1 1 ] skyAngle 1.2 groundColor 0.3 0.2 0.1 frontUrl \"sky.png\" }",
     true,
     {}, ExpectedBackground{{0, 0, 1}, 2, 1, {1.2f}}, Vector{0, 0, -1}},
    {"BackgroundColoursBeyondTheirAnglesAreDropped",
     std::string(kVrml2) + "Background { skyColor [ 0 0 1, 0 1 1, 1 1 1 ] skyAngle [ 0.5 ] }", true, {},
     ExpectedBackground{{0, 0, 1}, 2, 0, {0.5f}}, Vector{0, 0, -1}},
    {"DefaultBackgroundIsBlack", std::string(kVrml2) + "Background { }", true, {},
     ExpectedBackground{{0, 0, 0}, 0, 0, {}}, Vector{0, 0, -1}},
    {"HeadlightOff", std::string(kVrml2) + "NavigationInfo { headlight FALSE } Viewpoint { }", true,
     kDefaultViewpoint, {}, {}},
    {"HeadlightOnWithoutACamera", std::string(kVrml2) + "NavigationInfo { headlight TRUE }", true, {}, {},
     Vector{0, 0, -1}},
    {"FirstNavigationInfoCounts",
     std::string(kVrml2) + "NavigationInfo { } NavigationInfo { headlight FALSE }", true, {}, {}, Vector{0, 0, -1}},
};

class ViewHintsOfAFile : public HostFixture, public testing::WithParamInterface<ViewCase> {};

TEST_P(ViewHintsOfAFile, SayWhatTheFileAsks) {
  const ViewCase& c = GetParam();
  const TempFile file(c.file);
  VRMLRead(file.Path().c_str(), scene_, lights_);
  // This holds for the whole table, including the background whose surplus colour is dropped: that
  // happens without a report.
  EXPECT_EQ(ReportText(), "");
  TQ3ViewHintsObject hints = VRMLGetViewHints();
  if (!c.hints) {
    EXPECT_EQ(hints, nullptr);
    return;
  }
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(Q3Object_GetLeafType(hints), kQ3SharedTypeViewHints);
  ExpectCamera(hints, c.camera);
  ExpectBackground(hints, c.background);
  ExpectHeadlight(hints, c.headlight);
  Q3Object_Dispose(hints);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewHintsOfAFile, testing::ValuesIn(kViewCases), CaseName());

using ViewHintsAcrossReads = HostFixture;

const std::string kViewpointFile = std::string(kVrml2) + "Viewpoint { position 0 0 3 }\n";

TEST_F(ViewHintsAcrossReads, EachCallIsANewObjectOfTheHosts) {
  const TempFile file(kViewpointFile);
  VRMLRead(file.Path().c_str(), scene_, lights_);
  TQ3ViewHintsObject first = VRMLGetViewHints();
  TQ3ViewHintsObject second = VRMLGetViewHints();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(Q3Debug_GetReferenceCount(first), 1u) << "the library keeps no reference";
  TQ3CameraObject camera = nullptr;
  ASSERT_EQ(Q3ViewHints_GetCamera(first, &camera), kQ3Success);
  EXPECT_EQ(Q3Debug_GetReferenceCount(camera), 2u) << "the hints' and ours";
  // Given up before the hints, so that theirs is the last reference and the camera goes with them.
  Q3Object_Dispose(camera);
  // Disposing of the hints takes their camera and light group with them
  // (the fixture counts the objects left).
  Q3Object_Dispose(first);
  Q3Object_Dispose(second);
}

TEST_F(ViewHintsAcrossReads, ObjectsThatCannotBeMadeGiveNullAndLeaveNothing) {
  // The Background is there to show that a backdrop adds no creation to the four counted below.
  const TempFile file(std::string(kVrml2) + "Viewpoint { } Background { skyColor [ 0 0 1, 1 1 1 ] skyAngle 1 }\n");
  VRMLRead(file.Path().c_str(), scene_, lights_);
  // Hints, camera, light group, headlight: each creation fails in turn.
  for (unsigned long skip = 0; skip < 4; ++skip) {
    SCOPED_TRACE(skip);
    // Lets skip creations through and fails the next one: 0 stops the hints themselves, 3 the
    // headlight. The guard ends with each pass, and the file is not read again, so a failed call
    // must leave the kept view usable.
    const ArmedCreationFailure failing(skip, 1);
    EXPECT_EQ(VRMLGetViewHints(), nullptr);
  }
  // Declared outside the block so that the hints outlive the guard.
  TQ3ViewHintsObject hints = nullptr;
  {
    // Here the fifth creation would fail. Getting hints all the same proves that no fifth one is
    // asked for.
    const ArmedCreationFailure failing(4, 1);
    hints = VRMLGetViewHints();
  }
  EXPECT_NE(hints, nullptr) << "four creations make the hints";
  Q3Object_Dispose(hints);
}

TEST_F(ViewHintsAcrossReads, FollowTheLastReadThatGotPastItsChecks) {
  ScratchDir dir;
  const std::string viewed = dir.Write("viewed.wrl", kViewpointFile);
  const std::string plain = dir.Write("plain.wrl", std::string(kVrml2) + "Shape { geometry Box { } }\n");
  VRMLRead(viewed.c_str(), scene_, lights_);
  VRMLClearErrors();
  TQ3ViewHintsObject hints = VRMLGetViewHints();
  EXPECT_NE(hints, nullptr) << "clearing the reports keeps the view";
  Q3Object_Dispose(hints);

  VRMLRead(viewed.c_str(), nullptr, lights_);  // refused: no new read
  hints = VRMLGetViewHints();
  EXPECT_NE(hints, nullptr) << "a read refused at its checks leaves the view";
  Q3Object_Dispose(hints);

  VRMLRead(plain.c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetViewHints(), nullptr) << "a file without view nodes";

  // A good read puts a view back first. Without it the null after the failing read could be left
  // over from the plain file and would prove nothing.
  VRMLRead(viewed.c_str(), scene_, lights_);
  VRMLRead((dir.Path() / "missing.wrl").string().c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetViewHints(), nullptr) << "a read that failed";
  VRMLRead(viewed.c_str(), scene_, lights_);
  VRMLRead(dir.Write("notes.txt", "plain text\n").c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetViewHints(), nullptr) << "a file that is not VRML";
}

// The hints wait for a read in progress: they never show one half done (its
// predecessor's view forgotten, its own not yet kept).
TEST_F(ViewHintsAcrossReads, DescribeAWholeReadWhileAnotherThreadReads) {
  ScratchDir dir;
  const std::string narrow = dir.Write("narrow.wrl", std::string(kVrml2) + "Viewpoint { fieldOfView 0.3 }\n");
  const std::string wide = dir.Write("wide.wrl", std::string(kVrml2) + "Viewpoint { fieldOfView 0.6 }\n");
  // Read before the thread starts, so that even the first call in the loop below has a view to
  // describe.
  VRMLRead(narrow.c_str(), scene_, lights_);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    TQ3GroupObject scene = Q3DisplayGroup_New();
    TQ3GroupObject lights = Q3LightGroup_New();
    // The files alternate, starting with the wide one, so each read replaces the view with a
    // different one. The thread reads into groups of its own.
    for (int i = 0; i < 40; ++i) VRMLRead((i % 2 == 0 ? wide : narrow).c_str(), scene, lights);
    Q3Object_Dispose(scene);
    Q3Object_Dispose(lights);
    done = true;
  });
  int seen = 0;
  // Asking for at least one look keeps the test from passing empty when the reader finishes before
  // the loop begins.
  while (!done || seen == 0) {
    TQ3ViewHintsObject hints = VRMLGetViewHints();
    // EXPECT rather than ASSERT: returning from here would destroy a thread not yet joined, which
    // ends the process.
    EXPECT_NE(hints, nullptr);
    TQ3CameraObject camera = nullptr;
    Q3ViewHints_GetCamera(hints, &camera);
    // Starts at a value neither file gives, so a getter that writes nothing fails the check below.
    TQ3Float32 fov = 0.0f;
    Q3ViewAngleAspectCamera_GetFOV(camera, &fov);
    EXPECT_TRUE(fov == 0.3f || fov == 0.6f) << fov;
    Q3Object_Dispose(camera);
    Q3Object_Dispose(hints);
    ++seen;
  }
  reader.join();
}

TEST_F(ViewHintsAcrossReads, InlineFilesBindNothing) {
  ScratchDir dir;
  dir.Write("part.wrl", std::string(kVrml2) +
                            "Viewpoint { position 5 5 5 } Background { skyColor 1 0 0 } "
                            "NavigationInfo { headlight FALSE }\n");
  const std::string main = dir.Write("main.wrl", std::string(kVrml2) + "Inline { url \"part.wrl\" }\n");
  VRMLRead(main.c_str(), scene_, lights_);
  EXPECT_EQ(ReportText(), "");
  EXPECT_EQ(VRMLGetViewHints(), nullptr);

  // The Inline comes first, so its Viewpoint at 5 5 5 would bind if included files counted. The
  // file's own at 0 0 2 must win, looking at 0 0 -8, 10 ahead.
  const std::string both =
      dir.Write("both.wrl", std::string(kVrml2) + "Inline { url \"part.wrl\" } Viewpoint { position 0 0 2 }\n");
  VRMLRead(both.c_str(), scene_, lights_);
  TQ3ViewHintsObject hints = VRMLGetViewHints();
  ASSERT_NE(hints, nullptr);
  ExpectCamera(hints, ExpectedCamera{kQ3CameraTypeViewAngleAspect, {0, 0, 2}, {0, 0, -8}, {0, 1, 0}, 0.785398f});
  ExpectBackground(hints, std::nullopt);
  // The included NavigationInfo turns the headlight off. A light here shows that it was ignored,
  // as the red background was.
  ExpectHeadlight(hints, Vector{0, 0, -1});
  Q3Object_Dispose(hints);
}

}  // namespace
