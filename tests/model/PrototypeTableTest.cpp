// The prototype table: the two fillings, their distinguishing defaults, the
// empty collections, and the two-step typed lookup consumers use.
#include <gtest/gtest.h>

#include "DiscardedNodes.h"
#include "FieldValues.h"
#include "MFBaseRef.h"
#include "PrototypeTable.h"
#include "SFNode.h"
#include "SFNodeRef.h"

namespace {

class PrototypeTableTest : public testing::Test {
protected:
  void TearDown() override { ClearPrototypes(); }

  static SFVec3f DefaultVec3f(NodeTypeId type, const char* name) {
    SFVec3f* value = nullptr;
    EXPECT_EQ(1, GetPrototype(type)->GetField(name, value)) << name;
    return value != nullptr ? *value : SFVec3f(99, 99, 99);
  }
};

TEST_F(PrototypeTableTest, FillingsDifferInLightLocationsOnly) {
  FillVrml1Prototypes();
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::PointLight, "location") == SFVec3f(0, 0, 1));
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::SpotLight, "location") == SFVec3f(0, 0, 1));
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::DirectionalLight, "direction") == SFVec3f(0, 0, -1));
  std::size_t vrml1Fields = 0;
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    vrml1Fields += GetPrototype(static_cast<NodeTypeId>(id))->Count();
  }
  ClearPrototypes();

  FillVrml2Prototypes();
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::PointLight, "location") == SFVec3f(0, 0, 0));
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::SpotLight, "location") == SFVec3f(0, 0, 0));
  EXPECT_TRUE(DefaultVec3f(NodeTypeId::DirectionalLight, "direction") == SFVec3f(0, 0, -1));
  std::size_t vrml2Fields = 0;
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    vrml2Fields += GetPrototype(static_cast<NodeTypeId>(id))->Count();
  }
  EXPECT_EQ(vrml1Fields, vrml2Fields);
  EXPECT_EQ(8u, GetPrototype(NodeTypeId::Transform)->Count());
  EXPECT_EQ(14u, GetPrototype(NodeTypeId::IndexedFaceSet)->Count());
  EXPECT_EQ(10u, GetPrototype(NodeTypeId::SpotLight)->Count());
}

TEST_F(PrototypeTableTest, TypesWithoutFieldsAndIdsOutsideTheTable) {
  FillVrml2Prototypes();
  for (std::int32_t id : {0, 1, 10, 11, 16, 32}) {
    ASSERT_NE(nullptr, GetPrototype(static_cast<NodeTypeId>(id))) << id;
    EXPECT_TRUE(GetPrototype(static_cast<NodeTypeId>(id))->IsEmpty()) << id;
  }
  EXPECT_EQ(nullptr, GetPrototype(static_cast<NodeTypeId>(kNodeTypeCount)));
  EXPECT_EQ(nullptr, GetPrototype(static_cast<NodeTypeId>(-1)));
  ClearPrototypes();
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    EXPECT_TRUE(GetPrototype(static_cast<NodeTypeId>(id))->IsEmpty()) << id;
  }
}

TEST_F(PrototypeTableTest, ListDefaults) {
  FillVrml2Prototypes();
  MFFloat* matrix = nullptr;
  ASSERT_EQ(1, GetPrototype(NodeTypeId::MatrixTransform)->GetField("matrix", matrix));
  ASSERT_EQ(16u, matrix->Count());
  EXPECT_EQ(1.0f, matrix->Get(5).Get());
  EXPECT_EQ(0.0f, matrix->Get(4).Get());
  EXPECT_EQ(1.0f, matrix->Get(15).Get());

  MFString* type = nullptr;
  ASSERT_EQ(1, GetPrototype(NodeTypeId::NavigationInfo)->GetField("type", type));
  ASSERT_EQ(1u, type->Count());
  EXPECT_EQ("WALK", type->Get(0).Get());

  MFNode* children = nullptr;
  ASSERT_EQ(1, GetPrototype(NodeTypeId::Collision)->GetField("children", children));
  EXPECT_EQ(0u, children->Count());
  MFInt32* coordIndex = nullptr;
  EXPECT_EQ(1, GetPrototype(NodeTypeId::IndexedFaceSet)->GetField("coordIndex", coordIndex));
  SFImage* image = nullptr;
  ASSERT_EQ(1, GetPrototype(NodeTypeId::PixelTexture)->GetField("image", image));
  EXPECT_EQ(0u, image->GetPixelCount());
  SFFloat* stopTime = nullptr;
  EXPECT_EQ(1, GetPrototype(NodeTypeId::MovieTexture)->GetField("stopTime", stopTime));
  SFBool* loop = nullptr;
  ASSERT_EQ(1, GetPrototype(NodeTypeId::MovieTexture)->GetField("loop", loop));
  EXPECT_EQ(0, loop->Get());
}

TEST_F(PrototypeTableTest, ShapeDefaultsLeadToTheDefaultMaterial) {
  FillVrml2Prototypes();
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

TEST_F(PrototypeTableTest, OwnFieldThenDefaultThroughReferences) {
  FillVrml2Prototypes();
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
