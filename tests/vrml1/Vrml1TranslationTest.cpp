// The translation of VRML 1 nodes as the traverser receives them: each type's
// node and fields, shapes wrapped with the current material, face sets with
// the current coordinates and hints, and the scoping of the property state.
#include <gtest/gtest.h>

#include <string>

#include "ErrorManager.h"
#include "SFNodeRef.h"
#include "Vrml1Fixture.h"

namespace {

class Vrml1Translation : public Vrml1Fixture {
protected:
  // The node a one-node file translates to (the Shape for a shape).
  SFNodeBase* Only(const std::string& body) {
    EXPECT_EQ(Parse(body), 0) << body;
    EXPECT_EQ(Reports(), "") << body;
    return ChildAt(Root(), 0);
  }
  // The geometry of a one-shape file.
  SFNodeBase* Geometry(const std::string& body) { return NodeField(Only(body), "geometry"); }

  // The shapes of the tree in file order, with the transforms on the way.
  std::vector<SFNodeBase*> Shapes() {
    std::vector<SFNodeBase*> shapes;
    std::vector<SFNodeBase*> pending = {Root()};
    while (!pending.empty()) {
      SFNodeBase* node = pending.back();
      pending.pop_back();
      if (node->GetType() == NodeTypeId::Shape) shapes.push_back(node);
      const std::vector<SFNodeBase*> children = Children(node);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return shapes;
  }
};

std::vector<float> Diffuse(SFNodeBase* shape) { return Components(OwnField<SFColor>(MaterialOf(shape), "diffuseColor")); }

std::vector<float> CoordinatesOf(SFNodeBase* shape) {
  SFNodeBase* coordinate = NodeField(NodeField(shape, "geometry"), "coord");
  return Points(OwnField<MFBaseValue<SFVec3f>>(coordinate, "point"));
}

TEST_F(Vrml1Translation, CubeSizesReplaceComponentsOfTheBoxDefault) {
  struct Case {
    const char* body;
    std::vector<float> size;
  };
  const Case cases[] = {
      {"Cube { width 4 }", {4, 2, 2}},
      {"Cube { depth 3 width 4 }", {4, 2, 3}},
      {"Cube { height 0.5 height 7 }", {2, 7, 2}},
  };
  for (const Case& c : cases) {
    SFNodeBase* box = Geometry(c.body);
    EXPECT_EQ(box->GetType(), NodeTypeId::Box);
    EXPECT_EQ(Components(OwnField<SFVec3f>(box, "size")), c.size) << c.body;
  }
  EXPECT_EQ(OwnField<SFVec3f>(Geometry("Cube { }"), "size"), nullptr);
}

TEST_F(Vrml1Translation, PartsBecomeTheFlagsOfConesAndCylinders) {
  struct Case {
    const char* body;
    std::vector<std::string> names;
    std::vector<std::int32_t> flags;
  };
  const Case cases[] = {
      {"Cone { parts BOTTOM }", {"side", "bottom"}, {0, 1}},
      {"Cone { parts (SIDES | TOP) }", {"side", "bottom"}, {1, 0}},
      {"Cone { parts ALL }", {"side", "bottom"}, {1, 1}},
      {"Cylinder { parts ALL }", {"side", "bottom", "top"}, {1, 1, 1}},
      {"Cylinder { parts ( ) }", {"side", "bottom", "top"}, {0, 0, 0}},
      {"Cylinder { parts ( SIDES | TOP ) }", {"side", "bottom", "top"}, {1, 0, 1}},
      {"Cylinder { parts SIDES|TOP }", {"side", "bottom", "top"}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SFNodeBase* geometry = Geometry(c.body);
    std::vector<std::int32_t> flags;
    for (const std::string& name : c.names) {
      SFBool* flag = OwnField<SFBool>(geometry, name);
      flags.push_back(flag ? flag->Get() : -1);
    }
    EXPECT_EQ(flags, c.flags) << c.body;
    EXPECT_EQ(OwnField<MFBaseValue<SFString>>(geometry, "parts"), nullptr) << c.body;
  }
  SFNodeBase* cone = Geometry("Cone { bottomRadius 3 height 4 }");
  EXPECT_EQ(OwnField<SFBool>(cone, "side"), nullptr);
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(cone, "bottomRadius")->Get(), 3);
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(cone, "height")->Get(), 4);
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(Geometry("Cylinder { radius 2 }"), "radius")->Get(), 2);
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(Geometry("Sphere { radius 5 }"), "radius")->Get(), 5);
}

TEST_F(Vrml1Translation, TranslationRotationAndScaleAreTransforms) {
  SFNodeBase* translation = Only("Translation { translation 1 2 3 rotation 0 1 0 1.5 }");
  EXPECT_EQ(translation->GetType(), NodeTypeId::Transform);
  EXPECT_EQ(Components(OwnField<SFVec3f>(translation, "translation")), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Components(OwnField<SFRotation>(translation, "rotation")), (std::vector<float>{0, 1, 0, 1.5f}));

  SFNodeBase* scale = Only("Scale { scaleFactor 2 2 2 }");
  EXPECT_EQ(scale->GetType(), NodeTypeId::Transform);
  EXPECT_EQ(Components(OwnField<SFVec3f>(scale, "scale")), (std::vector<float>{2, 2, 2}));
  EXPECT_EQ(OwnField<SFVec3f>(scale, "scaleFactor"), nullptr);

  SFNodeBase* transform =
      Only("Transform { scaleOrientation 1 0 0 0.5 center 1 1 1 } Rotation { rotation 0 0 1 2 }");
  EXPECT_EQ(Components(OwnField<SFRotation>(transform, "scaleOrientation")), (std::vector<float>{1, 0, 0, 0.5f}));
  EXPECT_EQ(Components(OwnField<SFVec3f>(transform, "center")), (std::vector<float>{1, 1, 1}));
  SFNodeBase* rotation = ChildAt(transform, 0);
  EXPECT_EQ(rotation->GetType(), NodeTypeId::Transform);
  EXPECT_EQ(Components(OwnField<SFRotation>(rotation, "rotation")), (std::vector<float>{0, 0, 1, 2}));

  SFNodeBase* matrix = Only("MatrixTransform { matrix 1 0 0 0 0 2 0 0 0 0 3 0 4 5 6 1 }");
  EXPECT_EQ(matrix->GetType(), NodeTypeId::MatrixTransform);
  MFBaseValue<SFFloat>* values = OwnField<MFBaseValue<SFFloat>>(matrix, "matrix");
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->Count(), 16u);
  EXPECT_FLOAT_EQ(values->Get(5).Get(), 2);
  EXPECT_FLOAT_EQ(values->Get(12).Get(), 4);
}

TEST_F(Vrml1Translation, TheSeparatorAndTranslationExampleNestsAsVrml1Requires) {
  EXPECT_EQ(Parse("Separator {\n"
                  "  Translation { translation 1 0 0 }\n"
                  "  Cube { }\n"
                  "  Translation { translation 0 1 0 }\n"
                  "  Sphere { }\n"
                  "}\n"
                  "Cone { }\n"),
            0);
  SFNodeBase* group = ChildAt(Root(), 0);
  ASSERT_EQ(Children(group).size(), 1u);
  SFNodeBase* first = ChildAt(group, 0);
  EXPECT_EQ(Components(OwnField<SFVec3f>(first, "translation")), (std::vector<float>{1, 0, 0}));
  ASSERT_EQ(Children(first).size(), 2u);
  EXPECT_EQ(NodeField(ChildAt(first, 0), "geometry")->GetType(), NodeTypeId::Box);
  SFNodeBase* second = ChildAt(first, 1);
  EXPECT_EQ(Components(OwnField<SFVec3f>(second, "translation")), (std::vector<float>{0, 1, 0}));
  ASSERT_EQ(Children(second).size(), 1u);
  EXPECT_EQ(NodeField(ChildAt(second, 0), "geometry")->GetType(), NodeTypeId::Sphere);
  EXPECT_EQ(NodeField(ChildAt(Root(), 1), "geometry")->GetType(), NodeTypeId::Cone);
}

TEST_F(Vrml1Translation, LightsKeepTheirFieldsAndTheSpotLightDropsItsDropOffRate) {
  SFNodeBase* spot = Only("SpotLight { dropOffRate 0.5 cutOffAngle 0.3 on FALSE location 1 2 3 }");
  EXPECT_EQ(spot->GetType(), NodeTypeId::SpotLight);
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(spot, "cutOffAngle")->Get(), 0.3f);
  EXPECT_EQ(OwnField<SFFloat>(spot, "dropOffRate"), nullptr);
  EXPECT_EQ(OwnField<SFBool>(spot, "on")->Get(), 0);

  SFNodeBase* point = Only("PointLight { on 0 intensity 0.5 color 1 0 0 }");
  EXPECT_EQ(point->GetType(), NodeTypeId::PointLight);
  EXPECT_EQ(OwnField<SFBool>(point, "on")->Get(), 0);
  EXPECT_EQ(Components(OwnField<SFColor>(point, "color")), (std::vector<float>{1, 0, 0}));
  // Not written: the VRML 1 default of the prototype.
  EXPECT_EQ(Components(FieldOrDefault<SFVec3f>(point, "location")), (std::vector<float>{0, 0, 1}));

  SFNodeBase* directional = Only("DirectionalLight { on 2 direction 0 -1 0 }");
  EXPECT_EQ(OwnField<SFBool>(directional, "on")->Get(), 1);
  EXPECT_EQ(Components(OwnField<SFVec3f>(directional, "direction")), (std::vector<float>{0, -1, 0}));
}

TEST_F(Vrml1Translation, AFaceSetRenamesItsIndicesAndTakesTheCurrentCoordinates) {
  EXPECT_EQ(Parse("Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
                  "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] materialIndex [ 0 ] "
                  "textureCoordIndex [ 0, 1, 2, -1 ] normalIndex 3 }"),
            0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);  // the property node, the Shape, the geometry's reference
  EXPECT_EQ(top[0]->GetType(), NodeTypeId::Vrml1Property);
  SFNodeBase* faces = NodeField(top[1], "geometry");
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(Integers(OwnField<MFBaseValue<SFInt32>>(faces, "coordIndex")), (std::vector<std::int32_t>{0, 1, 2, -1}));
  EXPECT_EQ(Integers(OwnField<MFBaseValue<SFInt32>>(faces, "texCoordIndex")),
            (std::vector<std::int32_t>{0, 1, 2, -1}));
  EXPECT_EQ(Integers(OwnField<MFBaseValue<SFInt32>>(faces, "normalIndex")), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(OwnField<MFBaseValue<SFInt32>>(faces, "materialIndex"), nullptr);
  EXPECT_EQ(OwnField<MFBaseValue<SFInt32>>(faces, "textureCoordIndex"), nullptr);
  EXPECT_EQ(CoordinatesOf(top[1]), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0}));
}

TEST_F(Vrml1Translation, AFaceSetBeforeAnyCoordinatesGetsTheOrigin) {
  EXPECT_EQ(Parse("IndexedFaceSet { coordIndex [ 0 1 2 -1, 2 3 0 -1 ] }"), 0);
  EXPECT_EQ(CoordinatesOf(ChildAt(Root(), 0)), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(Integers(OwnField<MFBaseValue<SFInt32>>(NodeField(ChildAt(Root(), 0), "geometry"), "coordIndex")).size(),
            8u);
}

// Face sets that see the same points share one Coordinate node: the points
// are copied once, however many face sets use them.
TEST_F(Vrml1Translation, FaceSetsSeeingTheSamePointsShareOneCoordinateNode) {
  EXPECT_EQ(Parse("Coordinate3 { point [ 1 2 3 ] }\n"
                  "IndexedFaceSet { }\n"
                  "Separator { IndexedFaceSet { } }\n"
                  "Separator { Coordinate3 { point 4 5 6 } IndexedFaceSet { } }\n"
                  "IndexedFaceSet { }\n"),
            0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 4u);
  SFNodeBase* first = OwnField<SFNodeBase>(NodeField(shapes[0], "geometry"), "coord");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->GetValueClass() == ValueClass::SFNodeRef);
  for (std::size_t i : {1u, 3u}) {
    SFNodeBase* coord = OwnField<SFNodeBase>(NodeField(shapes[i], "geometry"), "coord");
    ASSERT_EQ(coord->GetValueClass(), ValueClass::SFNodeRef);
    EXPECT_EQ(static_cast<SFNodeRef*>(coord)->GetTarget(), first);
    EXPECT_EQ(CoordinatesOf(shapes[i]), (std::vector<float>{1, 2, 3}));
  }
  EXPECT_EQ(CoordinatesOf(shapes[2]), (std::vector<float>{4, 5, 6}));
}

TEST_F(Vrml1Translation, ShapeHintsBecomeTheFaceSetsFlags) {
  struct Case {
    const char* hints;
    std::int32_t ccw;  // -1: no field
    std::int32_t solid;
    std::int32_t convex;
    float creaseAngle;  // -1: no field
  };
  const Case cases[] = {
      {"", -1, 0, 1, 0.5f},
      {"ShapeHints { vertexOrdering COUNTERCLOCKWISE shapeType SOLID faceType UNKNOWN_FACE_TYPE creaseAngle 0 }",
       1, 1, 0, -1},
      {"ShapeHints { vertexOrdering CLOCKWISE }", 0, 0, 1, 0.5f},
      {"ShapeHints { shapeType SOLID } ShapeHints { creaseAngle 1 }", -1, 0, 1, 1},
      {"ShapeHints { vertexOrdering SIDEWAYS faceType convex }", -1, 0, 0, 0.5f},
  };
  for (const Case& c : cases) {
    const std::string body = std::string(c.hints) + " IndexedFaceSet { }";
    EXPECT_EQ(Parse(body), 0) << body;
    SFNodeBase* faces = NodeField(Shapes().at(0), "geometry");
    SFBool* ccw = OwnField<SFBool>(faces, "ccw");
    SFFloat* crease = OwnField<SFFloat>(faces, "creaseAngle");
    EXPECT_EQ(ccw ? ccw->Get() : -1, c.ccw) << body;
    EXPECT_EQ(OwnField<SFBool>(faces, "solid")->Get(), c.solid) << body;
    EXPECT_EQ(OwnField<SFBool>(faces, "convex")->Get(), c.convex) << body;
    EXPECT_EQ(crease ? crease->Get() : -1, c.creaseAngle) << body;
  }
}

TEST_F(Vrml1Translation, AShapeWearsTheFirstValuesOfTheCurrentMaterial) {
  EXPECT_EQ(Parse("Sphere { }\n"
                  "Material { diffuseColor [ 1 0 0, 0 1 0 ] shininess [ 0.7 0.1 ] ambientColor 1 1 1 }\n"
                  "Cone { }\n"
                  "Material { ambientColor 1 1 1 }\n"
                  "Cube { }\n"),
            0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 3u);
  for (SFNodeBase* shape : shapes) {
    SFNodeBase* appearance = OwnField<SFNodeBase>(shape, "appearance");
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->GetType(), NodeTypeId::Appearance);
    SFNodeBase* material = OwnField<SFNodeBase>(appearance, "material");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetType(), NodeTypeId::Material);
    EXPECT_EQ(OwnField<SFColor>(material, "ambientColor"), nullptr);
    EXPECT_EQ(OwnField<SFFloat>(material, "ambientIntensity"), nullptr);
    EXPECT_EQ(Components(OwnField<SFColor>(material, "specularColor")), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Components(OwnField<SFColor>(material, "emissiveColor")), (std::vector<float>{0, 0, 0}));
    EXPECT_FLOAT_EQ(OwnField<SFFloat>(material, "transparency")->Get(), 0);
  }
  EXPECT_EQ(Diffuse(shapes[0]), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(MaterialOf(shapes[0]), "shininess")->Get(), 0.2f);
  EXPECT_EQ(Diffuse(shapes[1]), (std::vector<float>{1, 0, 0}));
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(MaterialOf(shapes[1]), "shininess")->Get(), 0.7f);
  // A material that gives only some fields is completed with the defaults,
  // not with the fields of the material before it.
  EXPECT_EQ(Diffuse(shapes[2]), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_FLOAT_EQ(OwnField<SFFloat>(MaterialOf(shapes[2]), "shininess")->Get(), 0.2f);
}

TEST_F(Vrml1Translation, PropertiesTakeEffectAtTheirClosingBrace) {
  // The sphere inside the Material's body is translated before the Material
  // has ended, with the material current at that point.
  EXPECT_EQ(Parse("Material { diffuseColor 1 0 0 Sphere { } } Cube { }"), 0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(Diffuse(shapes[0]), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(Diffuse(shapes[1]), (std::vector<float>{1, 0, 0}));

  // A face set takes its material at its "{", but its coordinates and hints
  // at its "}": a Coordinate3 and a ShapeHints that end inside it count.
  EXPECT_EQ(Parse("IndexedFaceSet { Material { diffuseColor 0 0 1 } Coordinate3 { point 7 7 7 } "
                  "ShapeHints { shapeType SOLID } }"),
            0);
  SFNodeBase* faceSet = Shapes().at(0);
  EXPECT_EQ(Diffuse(faceSet), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(CoordinatesOf(faceSet), (std::vector<float>{7, 7, 7}));
  EXPECT_EQ(OwnField<SFBool>(NodeField(faceSet, "geometry"), "solid")->Get(), 1);
}

TEST_F(Vrml1Translation, SeparatorsScopeTheProperties) {
  EXPECT_EQ(Parse("Material { diffuseColor 1 0 0 }\n"                                     // M1
                  "Separator {\n"
                  "  Material { diffuseColor 0 1 0 } Sphere { }\n"                         // M2: A
                  "  Material { diffuseColor 0 0 1 } Cone { }\n"                           // second in the same
                  "  Transform { } Material { diffuseColor 1 1 0 } Cylinder { }\n"
                  "  Separator { Cube { } }\n"                                             // nested: inherits
                  "}\n"
                  "Cube { }\n"                                                             // B: M1 again
                  "Separator { } Separator { Sphere { } }\n"),
            0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_EQ(Diffuse(shapes[0]), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(Diffuse(shapes[1]), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(Diffuse(shapes[2]), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(Diffuse(shapes[3]), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(Diffuse(shapes[4]), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(Diffuse(shapes[5]), (std::vector<float>{1, 0, 0}));
}

TEST_F(Vrml1Translation, TenNestedSeparatorsEachUseTheirOwnCoordinates) {
  std::string body;
  for (int depth = 1; depth <= 10; ++depth) {
    body += "Separator { Coordinate3 { point " + std::to_string(depth) + " 0 0 } IndexedFaceSet { }\n";
  }
  for (int depth = 10; depth >= 1; --depth) body += "IndexedFaceSet { } }\n";
  EXPECT_EQ(Parse(body), 0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 20u);
  // In tree order: the first face set of each depth going in, then the
  // second of each depth coming out, after its nested Separator ended.
  std::vector<float> seen;
  for (SFNodeBase* shape : shapes) seen.push_back(CoordinatesOf(shape).at(0));
  std::vector<float> expected;
  for (int depth = 1; depth <= 10; ++depth) expected.push_back(static_cast<float>(depth));
  for (int depth = 10; depth >= 1; --depth) expected.push_back(static_cast<float>(depth));
  EXPECT_EQ(seen, expected);
}

TEST_F(Vrml1Translation, ASecondReadStartsFromTheDefaults) {
  EXPECT_EQ(Parse("Material { diffuseColor 1 0 0 } Coordinate3 { point 5 5 5 } ShapeHints { shapeType SOLID }"),
            0);
  EXPECT_EQ(Parse("Sphere { } IndexedFaceSet { }"), 0);
  const std::vector<SFNodeBase*> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(Diffuse(shapes[0]), (std::vector<float>{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(CoordinatesOf(shapes[1]), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(OwnField<SFBool>(NodeField(shapes[1], "geometry"), "solid")->Get(), 0);
}

TEST_F(Vrml1Translation, PropertyNodesStayInTheTreeWithTheirFields) {
  EXPECT_EQ(Parse("MaterialBinding { value PER_FACE } Material { diffuseColor [ 1 0 0, 0 1 0 ] } "
                  "Separator { renderCulling ON }"),
            0);
  EXPECT_EQ(Reports(), "");
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->GetType(), NodeTypeId::Vrml1Property);
  EXPECT_EQ(OwnField<SFString>(top[0], "ParserBlackBox_strVrml1Type")->GetText(), "MaterialBinding");
  EXPECT_EQ(OwnField<SFString>(top[0], "value")->GetText(), "PER_FACE");
  EXPECT_EQ(OwnField<SFString>(top[1], "ParserBlackBox_strVrml1Type")->GetText(), "Material");
  EXPECT_EQ(OwnField<MFBaseValue<SFColor>>(top[1], "diffuseColor")->Count(), 2u);
  EXPECT_EQ(OwnField<SFString>(top[2], "renderCulling"), nullptr);
}

TEST_F(Vrml1Translation, CamerasAndInfoAreSilentUnsupportedNodes) {
  EXPECT_EQ(Parse("OrthographicCamera { position 0 0 10 } PerspectiveCamera { heightAngle 0.7 } "
                  "Info { string \"hello\" }"),
            0);
  EXPECT_EQ(Reports(), "");
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);
  for (SFNodeBase* node : top) {
    EXPECT_EQ(node->GetType(), NodeTypeId::Unsupported);
    EXPECT_TRUE(node->GetFields()->IsEmpty());
  }
}

}  // namespace
