// The prototype table: every type's fields in order with their defaults, one
// table for the process and for every thread, and the two-step typed lookup
// consumers use.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>

#include "DiscardedNodes.h"
#include "FieldValues.h"
#include "MFBaseRef.h"
#include "PrototypeTable.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "TreeDump.h"

namespace {

struct TypeCase {
  NodeTypeId type;
  const char* fields;
};

// ORDER: NodeTypeId, one row for each id (the ids without a type of their
// own have no fields).
const TypeCase kTypes[] = {
    {NodeTypeId::Unsupported, ""},
    {NodeTypeId::Null, ""},
    {NodeTypeId::Transform,
     "children=[] translation=Vec3f(0 0 0) rotation=Rotation(0 0 1 0) scale=Vec3f(1 1 1) scaleOrientation=Rotation(0 0 1 0) bboxCenter=Vec3f(0 0 0) bboxSize=Vec3f(-1 -1 -1) center=Vec3f(0 0 0)"},
    {NodeTypeId::PointLight,
     "on=Bool(TRUE) location=Vec3f(0 0 0) radius=Float(100) intensity=Float(1) ambientIntensity=Float(0) color=Color(1 1 1) attenuation=Vec3f(1 0 0)"},
    {NodeTypeId::DirectionalLight,
     "on=Bool(TRUE) intensity=Float(1) ambientIntensity=Float(0) color=Color(1 1 1) direction=Vec3f(0 0 -1)"},
    {NodeTypeId::SpotLight,
     "on=Bool(TRUE) location=Vec3f(0 0 0) direction=Vec3f(0 0 -1) radius=Float(100) intensity=Float(1) ambientIntensity=Float(0) color=Color(1 1 1) attenuation=Vec3f(1 0 0) beamWidth=Float(1.5708) cutOffAngle=Float(0.785398)"},
    {NodeTypeId::Shape, "appearance=Appearance{} geometry=Unsupported{}"},
    {NodeTypeId::Cone, "bottomRadius=Float(1) height=Float(2) side=Bool(TRUE) bottom=Bool(TRUE)"},
    {NodeTypeId::Box, "size=Vec3f(2 2 2)"},
    {NodeTypeId::Cylinder, "radius=Float(1) height=Float(2) side=Bool(TRUE) top=Bool(TRUE) bottom=Bool(TRUE)"},
    {static_cast<NodeTypeId>(10), ""},
    {static_cast<NodeTypeId>(11), ""},
    {NodeTypeId::IndexedFaceSet,
     "coord=NULL{} coordIndex=MFInt32[] texCoord=NULL{} texCoordIndex=MFInt32[] color=NULL{} colorIndex=MFInt32[] colorPerVertex=Bool(TRUE) normal=NULL{} normalIndex=MFInt32[] normalPerVertex=Bool(TRUE) ccw=Bool(TRUE) convex=Bool(TRUE) solid=Bool(TRUE) creaseAngle=Float(0)"},
    {NodeTypeId::IndexedLineSet,
     "coord=NULL{} color=NULL{} colorPerVertex=Bool(TRUE) coordIndex=MFInt32[] colorIndex=MFInt32[]"},
    {NodeTypeId::PointSet, "coord=NULL{} color=NULL{}"},
    {NodeTypeId::Sphere, "radius=Float(1)"},
    {static_cast<NodeTypeId>(16), ""},
    {NodeTypeId::Appearance, "material=Material{} texture=NULL{} textureTransform=NULL{}"},
    {NodeTypeId::Group, "children=[]"},
    {NodeTypeId::Material,
     "ambientIntensity=Float(0.2) diffuseColor=Color(0.8 0.8 0.8) emissiveColor=Color(0 0 0) shininess=Float(0.2) transparency=Float(0) specularColor=Color(0 0 0)"},
    {NodeTypeId::ImageTexture, "url=MFString[] repeatS=Bool(TRUE) repeatT=Bool(TRUE)"},
    {NodeTypeId::PixelTexture, "image=Image(0x0x0:) repeatS=Bool(TRUE) repeatT=Bool(TRUE)"},
    {NodeTypeId::MovieTexture,
     "url=MFString[] loop=Bool(FALSE) speed=Float(1) startTime=Float(0) stopTime=Float(0) repeatS=Bool(TRUE) repeatT=Bool(TRUE)"},
    {NodeTypeId::TextureTransform, "translation=Vec2f(0 0) rotation=Float(0) scale=Vec2f(1 1) center=Vec2f(0 0)"},
    {NodeTypeId::TextureCoordinate, "point=MFVec2f[]"},
    {NodeTypeId::NavigationInfo,
     "type=MFString[\"WALK\"] speed=Float(1) avatarSize=MFFloat[0.25, 1.6, 0.75] headlight=Bool(TRUE) visibilityLimit=Float(0)"},
    {NodeTypeId::WorldInfo, "title=String(\"\") info=MFString[]"},
    {NodeTypeId::Coordinate, "point=MFVec3f[]"},
    {NodeTypeId::Color, "color=MFColor[]"},
    {NodeTypeId::Collision,
     "children=[] bboxCenter=Vec3f(0 0 0) bboxSize=Vec3f(-1 -1 -1) collide=Bool(TRUE) proxy=NULL{}"},
    {NodeTypeId::Normal, "vector=MFVec3f[]"},
    {NodeTypeId::Inline, "url=MFString[] bboxCenter=Vec3f(0 0 0) bboxSize=Vec3f(-1 -1 -1)"},
    {NodeTypeId::Vrml1Property, ""},
    {NodeTypeId::MatrixTransform, "children=[] matrix=MFFloat[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]"},
    {NodeTypeId::Switch, "choice=[] whichChoice=Int32(-1) children=[]"},
    {NodeTypeId::LOD, "level=[] center=Vec3f(0 0 0) range=MFFloat[] children=[]"},
    {NodeTypeId::Billboard, "axisOfRotation=Vec3f(0 1 0) children=[] bboxCenter=Vec3f(0 0 0) bboxSize=Vec3f(-1 -1 -1)"},
    {NodeTypeId::Anchor,
     "children=[] description=String(\"\") parameter=MFString[] url=MFString[] bboxCenter=Vec3f(0 0 0) bboxSize=Vec3f(-1 -1 -1)"},
    {NodeTypeId::ElevationGrid,
     "color=NULL{} normal=NULL{} texCoord=NULL{} height=MFFloat[] ccw=Bool(TRUE) colorPerVertex=Bool(TRUE) creaseAngle=Float(0) normalPerVertex=Bool(TRUE) solid=Bool(TRUE) xDimension=Int32(0) xSpacing=Float(1) zDimension=Int32(0) zSpacing=Float(1)"},
    {NodeTypeId::Extrusion,
     "beginCap=Bool(TRUE) ccw=Bool(TRUE) convex=Bool(TRUE) creaseAngle=Float(0) crossSection=MFVec2f[(1 1), (1 -1), (-1 -1), (-1 1), (1 1)] endCap=Bool(TRUE) orientation=MFRotation[(0 0 1 0)] scale=MFVec2f[(1 1)] solid=Bool(TRUE) spine=MFVec3f[(0 0 0), (0 1 0)]"},
    {NodeTypeId::ProtoInstance, ""},
    {NodeTypeId::Viewpoint,
     "fieldOfView=Float(0.785398) jump=Bool(TRUE) orientation=Rotation(0 0 1 0) position=Vec3f(0 0 10) description=String(\"\")"},
    {NodeTypeId::Background,
     "groundAngle=MFFloat[] groundColor=MFColor[] backUrl=MFString[] bottomUrl=MFString[] frontUrl=MFString[] leftUrl=MFString[] rightUrl=MFString[] topUrl=MFString[] skyAngle=MFFloat[] skyColor=MFColor[(0 0 0)]"},
    {NodeTypeId::PerspectiveCamera,
     "position=Vec3f(0 0 1) orientation=Rotation(0 0 1 0) focalDistance=Float(5) heightAngle=Float(0.785398)"},
    {NodeTypeId::OrthographicCamera,
     "position=Vec3f(0 0 1) orientation=Rotation(0 0 1 0) focalDistance=Float(5) height=Float(2)"},
    {NodeTypeId::Text, "string=MFString[] fontStyle=NULL{} length=MFFloat[] maxExtent=Float(0)"},
    {NodeTypeId::FontStyle,
     "family=MFString[\"SERIF\"] horizontal=Bool(TRUE) justify=MFString[\"BEGIN\"] language=String(\"\") leftToRight=Bool(TRUE) size=Float(1) spacing=Float(1) style=String(\"PLAIN\") topToBottom=Bool(TRUE)"},
};

TEST(PrototypeTableTest, EveryTypeHasItsFieldsInOrderWithTheirDefaults) {
  ASSERT_EQ(std::size(kTypes), static_cast<std::size_t>(kNodeTypeCount));
  for (const TypeCase& c : kTypes) {
    ASSERT_EQ(static_cast<std::size_t>(c.type), static_cast<std::size_t>(&c - kTypes));
    const FieldCollection* prototype = GetPrototype(c.type);
    ASSERT_NE(prototype, nullptr) << static_cast<int>(c.type);
    EXPECT_EQ(DumpFields(*prototype), c.fields) << static_cast<int>(c.type);
  }
  EXPECT_EQ(GetPrototype(static_cast<NodeTypeId>(kNodeTypeCount)), nullptr);
  EXPECT_EQ(GetPrototype(static_cast<NodeTypeId>(-1)), nullptr);
}

// Built once: every call, on any thread, answers from the same collections.
TEST(PrototypeTableTest, OneTableForTheProcessAndEveryThread) {
  const PrototypeTable* seen[2] = {};
  const FieldCollection* transforms[2] = {};
  std::thread first([&] {
    seen[0] = &Prototypes();
    transforms[0] = GetPrototype(NodeTypeId::Transform);
  });
  std::thread second([&] {
    seen[1] = &Prototypes();
    transforms[1] = GetPrototype(NodeTypeId::Transform);
  });
  first.join();
  second.join();
  EXPECT_EQ(seen[0], &Prototypes());
  EXPECT_EQ(seen[1], &Prototypes());
  EXPECT_EQ(&Prototypes(), &Prototypes());
  EXPECT_EQ(transforms[0], Prototypes().Find(NodeTypeId::Transform));
  EXPECT_EQ(transforms[1], Prototypes().Find(NodeTypeId::Transform));
}

TEST(PrototypeTableTest, ShapeDefaultsLeadToTheDefaultMaterial) {
  SFNode shape(NodeTypeId::Shape);
  SFNodeBase* appearance = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(&shape, "appearance", appearance));
  EXPECT_EQ(NodeTypeId::Appearance, appearance->GetType());
  EXPECT_TRUE(appearance->GetFields()->IsEmpty());
  SFNodeBase* material = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(appearance, "material", material));
  EXPECT_EQ(NodeTypeId::Material, material->GetType());
  SFColor* diffuse = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(material, "diffuseColor", diffuse));
  EXPECT_TRUE(*diffuse == SFColor(0.8f, 0.8f, 0.8f));
  SFFloat* ambient = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(material, "ambientIntensity", ambient));
  EXPECT_FLOAT_EQ(0.2f, ambient->Get());
  SFNodeBase* geometry = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(&shape, "geometry", geometry));
  EXPECT_EQ(NodeTypeId::Unsupported, geometry->GetType());
  SFNodeBase* texture = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(appearance, "texture", texture));
  EXPECT_EQ(NodeTypeId::Null, texture->GetType());
}

TEST(PrototypeTableTest, OwnFieldThenDefaultThroughReferences) {
  SFNode sphere(NodeTypeId::Sphere);
  SFNodeRef use(&sphere);
  SFFloat* radius = nullptr;
  ASSERT_EQ(1, GetFieldOrDefault(&use, "radius", radius));
  EXPECT_EQ(1.0f, radius->Get());
  DiscardedNodes discarded;
  sphere.AddField("radius", new SFFloat(3), discarded);
  ASSERT_EQ(1, GetFieldOrDefault(&use, "radius", radius));
  EXPECT_EQ(3.0f, radius->Get());

  // A field of the wrong class in the node falls back to the default.
  sphere.AddField("radius", new SFInt32(5), discarded);
  ASSERT_EQ(1, GetFieldOrDefault(&use, "radius", radius));
  EXPECT_EQ(1.0f, radius->Get());

  SFNodeRef empty;
  EXPECT_EQ(0, GetFieldOrDefault(&empty, "radius", radius));
  EXPECT_EQ(0, GetFieldOrDefault(static_cast<SFNodeBase*>(nullptr), "radius", radius));
  SFVec3f* size = nullptr;
  EXPECT_EQ(0, GetFieldOrDefault(&use, "size", size));
}

}  // namespace
