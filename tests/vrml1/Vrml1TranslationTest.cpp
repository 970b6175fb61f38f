// The translation of VRML 1 nodes as the traverser receives them: each type's
// node and fields, shapes wrapped with the current material, face sets with
// the current coordinates and hints, and the scoping of the property state.
// Each row gives a file, its result, its tree and the exact report text;
// cases built from many nodes or from two reads follow the table.
#include <gtest/gtest.h>

#include <string>

#include "ReportTexts.h"
#include "SFNodeRef.h"
#include "Vrml1Fixture.h"

namespace {

// Notes on the rows:
// - Cube sizes replace components of the Box default (2 2 2); parts become
//   the flags of cones and cylinders and the "parts" field goes.
// - Face sets that see the same points share one Coordinate node (USE#n):
//   the points are copied once, however many face sets use them.
// - A property takes effect at its closing brace: a shape inside a
//   Material's body wears the material before it. A face set takes its
//   material at its "{", but its coordinates and hints at its "}".
// - A material that gives only some fields is completed with the defaults,
//   not with the fields of the material before it.
const Vrml1Case kCases[] = {
    {"CubeWidthReplacesOneComponentOfTheSize",
     "Cube { width 4 }",
     0,
     "Group{children=[Shape{geometry=Box#1{size=Vec3f(4 2 2)} " + Look() + "} USE#1(Box)]}",
     ""},
    {"CubeDepthAndWidth",
     "Cube { depth 3 width 4 }",
     0,
     "Group{children=[Shape{geometry=Box#1{size=Vec3f(4 2 3)} " + Look() + "} USE#1(Box)]}",
     ""},
    {"CubeLaterHeightWins",
     "Cube { height 0.5 height 7 }",
     0,
     "Group{children=[Shape{geometry=Box#1{size=Vec3f(2 7 2)} " + Look() + "} USE#1(Box)]}",
     ""},
    {"CubeWithoutSizesHasNoSizeField",
     "Cube { }",
     0,
     "Group{children=[Shape{geometry=Box#1{} " + Look() + "} USE#1(Box)]}",
     ""},
    {"ConePartsBottom",
     "Cone { parts BOTTOM }",
     0,
     "Group{children=[Shape{geometry=Cone#1{side=Bool(FALSE) bottom=Bool(TRUE)} " + Look() + "} USE#1(Cone)]}",
     ""},
    {"ConePartsSidesAndTopWhichConesHaveNot",
     "Cone { parts (SIDES | TOP) }",
     0,
     "Group{children=[Shape{geometry=Cone#1{side=Bool(TRUE) bottom=Bool(FALSE)} " + Look() + "} USE#1(Cone)]}",
     report::UnknownWord(2, "TOP", "parts", "Cone")},
    {"ConePartsWithoutBlanks",
     "Cone { parts (SIDES|BOTTOM) }",
     0,
     "Group{children=[Shape{geometry=Cone#1{side=Bool(TRUE) bottom=Bool(TRUE)} " + Look() + "} USE#1(Cone)]}",
     ""},
    {"ConePartsAll",
     "Cone { parts ALL }",
     0,
     "Group{children=[Shape{geometry=Cone#1{side=Bool(TRUE) bottom=Bool(TRUE)} " + Look() + "} USE#1(Cone)]}",
     ""},
    {"CylinderPartsAll",
     "Cylinder { parts ALL }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(TRUE) bottom=Bool(TRUE) top=Bool(TRUE)} " + Look() + "} USE#1(Cylinder)]}",
     ""},
    {"CylinderPartsNone",
     "Cylinder { parts ( ) }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(FALSE) bottom=Bool(FALSE) top=Bool(FALSE)} " + Look() + "} USE#1(Cylinder)]}",
     ""},
    {"CylinderPartsSidesAndTop",
     "Cylinder { parts ( SIDES | TOP ) }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(TRUE) bottom=Bool(FALSE) top=Bool(TRUE)} " + Look() + "} USE#1(Cylinder)]}",
     ""},
    {"CylinderPartsWithoutParenthesesAndBlanks",
     "Cylinder { parts SIDES|TOP }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(TRUE) bottom=Bool(FALSE) top=Bool(TRUE)} " + Look() + "} USE#1(Cylinder)]}",
     ""},
    {"CylinderPartsInParenthesesWithoutBlanks",
     "Cylinder { parts (TOP|BOTTOM) }\nCylinder { parts ( SIDES | TOP|BOTTOM ) }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(FALSE) bottom=Bool(TRUE) top=Bool(TRUE)} " + Look() + "} USE#1(Cylinder) Shape{geometry=Cylinder#2{side=Bool(TRUE) bottom=Bool(TRUE) top=Bool(TRUE)} " + Look() + "} USE#2(Cylinder)]}",
     ""},
    // An unknown word is reported with the line of the value's end and
    // ignored; the words known beside it count.
    {"CylinderPartsUnknownWords",
     "Cylinder { parts BOGUS }\nCylinder { parts ( TOP | Bottom|SIDES ) }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{side=Bool(FALSE) bottom=Bool(FALSE) top=Bool(FALSE)} " + Look() + "} USE#1(Cylinder) Shape{geometry=Cylinder#2{side=Bool(TRUE) bottom=Bool(FALSE) top=Bool(TRUE)} " + Look() + "} USE#2(Cylinder)]}",
     report::UnknownWord(2, "BOGUS", "parts", "Cylinder") + report::UnknownWord(3, "Bottom", "parts", "Cylinder")},
    {"ConeWithoutPartsHasNoFlags",
     "Cone { bottomRadius 3 height 4 }",
     0,
     "Group{children=[Shape{geometry=Cone#1{bottomRadius=Float(3) height=Float(4)} " + Look() + "} USE#1(Cone)]}",
     ""},
    {"CylinderRadius",
     "Cylinder { radius 2 }",
     0,
     "Group{children=[Shape{geometry=Cylinder#1{radius=Float(2)} " + Look() + "} USE#1(Cylinder)]}",
     ""},
    {"SphereRadius",
     "Sphere { radius 5 }",
     0,
     "Group{children=[Shape{geometry=Sphere#1{radius=Float(5)} " + Look() + "} USE#1(Sphere)]}",
     ""},
    {"TranslationIsATransform",
     "Translation { translation 1 2 3 rotation 0 1 0 1.5 }",
     0,
     "Group{children=[Transform{translation=Vec3f(1 2 3) rotation=Rotation(0 1 0 1.5)}]}",
     ""},
    {"ScaleFactorBecomesScale",
     "Scale { scaleFactor 2 2 2 }",
     0,
     "Group{children=[Transform{scale=Vec3f(2 2 2)}]}",
     ""},
    {"TransformThenRotationNested",
     "Transform { scaleOrientation 1 0 0 0.5 center 1 1 1 } Rotation { rotation 0 0 1 2 }",
     0,
     "Group{children=[Transform{scaleOrientation=Rotation(1 0 0 0.5) center=Vec3f(1 1 1) children=[Transform{rotation=Rotation(0 0 1 2)}]}]}",
     ""},
    {"MatrixTransformKeepsItsSixteenNumbers",
     "MatrixTransform { matrix 1 0 0 0 0 2 0 0 0 0 3 0 4 5 6 1 }",
     0,
     "Group{children=[MatrixTransform{matrix=MFFloat[1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1]}]}",
     ""},
    {"SeparatorAndTranslationsNestAsVrml1Requires",
     "Separator {\n  Translation { translation 1 0 0 }\n  Cube { }\n  Translation { translation 0 1 0 }\n  Sphere { }\n}\nCone { }\n",
     0,
     "Group{children=[" + kSeparator + " children=[Transform{translation=Vec3f(1 0 0) children=[Shape{geometry=Box{} " + Look() + "} Transform{translation=Vec3f(0 1 0) children=[Shape{geometry=Sphere{} " + Look() + "}]}]}]} Shape{geometry=Cone#1{} " + Look() + "} USE#1(Cone)]}",
     ""},
    {"SpotLightDropsItsDropOffRate",
     "SpotLight { dropOffRate 0.5 cutOffAngle 0.3 on FALSE location 1 2 3 }",
     0,
     "Group{children=[SpotLight{location=Vec3f(1 2 3) cutOffAngle=Float(0.3) on=Bool(FALSE)}]}",
     ""},
    {"PointLightOnAsANumber",
     "PointLight { on 0 intensity 0.5 color 1 0 0 }",
     0,
     "Group{children=[PointLight{location=Vec3f(0 0 1) on=Bool(FALSE) intensity=Float(0.5) color=Color(1 0 0)}]}",
     ""},
    {"DirectionalLightOnAsANumber",
     "DirectionalLight { on 2 direction 0 -1 0 }",
     0,
     "Group{children=[DirectionalLight{on=Bool(TRUE) direction=Vec3f(0 -1 0)}]}",
     ""},
    {"FaceSetRenamesItsIndicesAndTakesTheCurrentCoordinates",
     "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] materialIndex [ 0 ] textureCoordIndex [ 0, 1, 2, -1 ] normalIndex 3 }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\") point=MFVec3f[(0 0 0), (1 0 0), (1 1 0)]} Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[0, 1, 2, -1] ParserBlackBox_mfMaterialIndex=MFInt32[0] texCoordIndex=MFInt32[0, 1, 2, -1] normalIndex=MFInt32[3] coord=Coordinate{point=MFVec3f[(0 0 0), (1 0 0), (1 1 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"FaceSetBeforeAnyCoordinatesGetsTheOrigin",
     "IndexedFaceSet { coordIndex [ 0 1 2 -1, 2 3 0 -1 ] }",
     0,
     "Group{children=[Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[0, 1, 2, -1, 2, 3, 0, -1] coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"FaceSetsSeeingTheSamePointsShareOneCoordinateNode",
     "Coordinate3 { point [ 1 2 3 ] }\nIndexedFaceSet { }\nSeparator { IndexedFaceSet { } }\nSeparator { Coordinate3 { point 4 5 6 } IndexedFaceSet { } }\nIndexedFaceSet { }\n",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\") point=MFVec3f[(1 2 3)]} Shape{geometry=IndexedFaceSet#1{coord=Coordinate#2{point=MFVec3f[(1 2 3)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet) " + kSeparator + " children=[Shape{geometry=IndexedFaceSet{coord=USE#2(Coordinate) solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "}]} " + kSeparator + " children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\") point=MFVec3f[(4 5 6)]} Shape{geometry=IndexedFaceSet{coord=Coordinate{point=MFVec3f[(4 5 6)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "}]} Shape{geometry=IndexedFaceSet#3{coord=USE#2(Coordinate) solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#3(IndexedFaceSet)]}",
     ""},
    {"FaceSetWithoutShapeHints",
     " IndexedFaceSet { }",
     0,
     "Group{children=[Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"ShapeHintsAllGiven",
     "ShapeHints { vertexOrdering COUNTERCLOCKWISE shapeType SOLID faceType UNKNOWN_FACE_TYPE creaseAngle 0 } IndexedFaceSet { }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\") vertexOrdering=String(\"COUNTERCLOCKWISE\") shapeType=String(\"SOLID\") faceType=String(\"UNKNOWN_FACE_TYPE\") creaseAngle=Float(0)} Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]} ccw=Bool(TRUE) solid=Bool(TRUE) convex=Bool(FALSE)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"ShapeHintsClockwise",
     "ShapeHints { vertexOrdering CLOCKWISE } IndexedFaceSet { }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\") vertexOrdering=String(\"CLOCKWISE\")} Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]} ccw=Bool(FALSE) solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"ShapeHintsEachReplacesTheLast",
     "ShapeHints { shapeType SOLID } ShapeHints { creaseAngle 1 } IndexedFaceSet { }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\") shapeType=String(\"SOLID\")} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\") creaseAngle=Float(1)} Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(1)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    // An enum's unknown word is reported and leaves the field's default.
    {"ShapeHintsUnknownWords",
     "ShapeHints { vertexOrdering SIDEWAYS faceType convex\nshapeType SOLID|CONVEX } IndexedFaceSet { }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\")} Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} USE#1(IndexedFaceSet)]}",
     report::UnknownWord(2, "SIDEWAYS", "vertexOrdering", "ShapeHints") +
         report::UnknownWord(2, "convex", "faceType", "ShapeHints") +
         report::UnknownWord(3, "SOLID|CONVEX", "shapeType", "ShapeHints")},
    // A USE builds the node again without the word: reported once.
    {"UnknownWordOfANamedNode",
     "DEF H ShapeHints { faceType X }\nUSE H",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\")} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\")}]}",
     report::UnknownWord(2, "X", "faceType", "ShapeHints")},
    {"BindingsAndCullingUnknownWords",
     "MaterialBinding { value PER_POLYGON }\nNormalBinding { value NONE }\nSeparator { renderCulling MAYBE }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"MaterialBinding\")} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"NormalBinding\")} " + kSeparator + "}]}",
     report::UnknownWord(2, "PER_POLYGON", "value", "MaterialBinding") +
         report::UnknownWord(3, "NONE", "value", "NormalBinding") +
         report::UnknownWord(4, "MAYBE", "renderCulling", "Separator")},
    {"CullingUnknownWordsNameTheGroupingType",
     "Group { renderCulling MAYBE }\nTransformSeparator { renderCulling SOMETIMES }",
     0,
     "Group{children=[Group{} Group{ParserBlackBox_bTransformOnly=Bool(TRUE)}]}",
     report::UnknownWord(2, "MAYBE", "renderCulling", "Group") +
         report::UnknownWord(3, "SOMETIMES", "renderCulling", "TransformSeparator")},
    {"ShapeWearsTheFirstValuesOfTheCurrentMaterial",
     "Sphere { }\nMaterial { diffuseColor [ 1 0 0, 0 1 0 ] shininess [ 0.7 0.1 ] ambientColor 1 1 1 }\nCone { }\nMaterial { ambientColor 1 1 1 }\nCube { }\n",
     0,
     "Group{children=[Shape{geometry=Sphere#1{} " + Look() + "} USE#1(Sphere) Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0), (0 1 0)] shininess=MFFloat[0.7, 0.1] ambientColor=MFColor[(1 1 1)]} Shape{geometry=Cone#2{} " + Look("1 0 0", "0.7") + "} USE#2(Cone) Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") ambientColor=MFColor[(1 1 1)]} Shape{geometry=Box#3{} " + Look() + "} USE#3(Box)]}",
     ""},
    {"MaterialTakesEffectAtItsClosingBrace",
     "Material { diffuseColor 1 0 0 Sphere { } } Cube { }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0)]} Shape{geometry=Sphere{} " + Look() + "} Shape{geometry=Box#1{} " + Look("1 0 0") + "} USE#1(Box)]}",
     ""},
    {"FaceSetTakesCoordinatesAndHintsAtItsClosingBrace",
     "IndexedFaceSet { Material { diffuseColor 0 0 1 } Coordinate3 { point 7 7 7 } ShapeHints { shapeType SOLID } }",
     0,
     "Group{children=[Shape{geometry=IndexedFaceSet#1{coord=Coordinate{point=MFVec3f[(7 7 7)]} solid=Bool(TRUE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(0 0 1)]} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\") point=MFVec3f[(7 7 7)]} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"ShapeHints\") shapeType=String(\"SOLID\")} USE#1(IndexedFaceSet)]}",
     ""},
    {"SeparatorsScopeTheProperties",
     "Material { diffuseColor 1 0 0 }\nSeparator {\n  Material { diffuseColor 0 1 0 } Sphere { }\n  Material { diffuseColor 0 0 1 } Cone { }\n  Transform { } Material { diffuseColor 1 1 0 } Cylinder { }\n  Separator { Cube { } }\n}\nCube { }\nSeparator { } Separator { Sphere { } }\n",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0)]} " + kSeparator + " children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(0 1 0)]} Shape{geometry=Sphere{} " + Look("0 1 0") + "} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(0 0 1)]} Shape{geometry=Cone{} " + Look("0 0 1") + "} Transform{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 1 0)]} Shape{geometry=Cylinder{} " + Look("1 1 0") + "} " + kSeparator + " children=[Shape{geometry=Box{} " + Look("1 1 0") + "}]}]}]} Shape{geometry=Box#1{} " + Look("1 0 0") + "} USE#1(Box) " + kSeparator + "} " + kSeparator + " children=[Shape{geometry=Sphere{} " + Look("1 0 0") + "}]}]}",
     ""},
    {"PropertyNodesStayInTheTreeWithTheirFields",
     "MaterialBinding { value PER_FACE } Material { diffuseColor [ 1 0 0, 0 1 0 ] } Separator { renderCulling ON }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"MaterialBinding\") value=String(\"PER_FACE\")} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0), (0 1 0)]} " + kSeparator + "}]}",
     ""},
    // Bound values go with the face sets; the second refers to the nodes
    // the first owns. A lone -1 is VRML 1's absent index list.
    {"FaceSetsCarryBoundMaterialsAndNormals",
     "Material { diffuseColor [ 1 0 0, 0 1 0 ] shininess 0.5 } MaterialBinding { value PER_FACE } Normal { vector 0 0 1 } NormalBinding { value OVERALL }\nIndexedFaceSet { coordIndex 0 materialIndex 1 } IndexedFaceSet { materialIndex -1 normalIndex -1 }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0), (0 1 0)] shininess=MFFloat[0.5]} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"MaterialBinding\") value=String(\"PER_FACE\")} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Normal\") vector=MFVec3f[(0 0 1)]} Vrml1Property{ParserBlackBox_strVrml1Type=String(\"NormalBinding\") value=String(\"OVERALL\")} Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[0] ParserBlackBox_mfMaterialIndex=MFInt32[1] coord=Coordinate#2{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5) ParserBlackBox_nodeMaterialValues=Vrml1Property#3{ParserBlackBox_strVrml1Type=String(\"Material\") diffuseColor=MFColor[(1 0 0), (0 1 0)]} ParserBlackBox_strMaterialBinding=String(\"PER_FACE\") normal=Normal#4{vector=MFVec3f[(0 0 1)]} ParserBlackBox_strNormalBinding=String(\"OVERALL\")} " + Look("1 0 0", "0.5") + "} USE#1(IndexedFaceSet) Shape{geometry=IndexedFaceSet#5{coord=USE#2(Coordinate) solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5) ParserBlackBox_nodeMaterialValues=USE#3(Vrml1Property) ParserBlackBox_strMaterialBinding=String(\"PER_FACE\") normal=USE#4(Normal) ParserBlackBox_strNormalBinding=String(\"OVERALL\")} " + Look("1 0 0", "0.5") + "} USE#5(IndexedFaceSet)]}",
     ""},
    {"CamerasKeepTheirFieldsInfoIsASilentUnsupportedNode",
     "OrthographicCamera { position 0 0 10 orientation 0 1 0 1.5 focalDistance 3 height 4 } "
     "PerspectiveCamera { heightAngle 0.7 } Info { string \"hello\" }",
     0,
     "Group{children=[OrthographicCamera{position=Vec3f(0 0 10) orientation=Rotation(0 1 0 1.5) "
     "focalDistance=Float(3) height=Float(4)} PerspectiveCamera{heightAngle=Float(0.7)} Unsupported{}]}",
     ""},};

class Vrml1TranslationCases : public Vrml1Fixture, public testing::WithParamInterface<Vrml1Case> {};

TEST_P(Vrml1TranslationCases, ResultTreeAndReports) { ExpectCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Vrml1TranslationCases, testing::ValuesIn(kCases), CaseName());

class Vrml1Translation : public Vrml1Fixture {
protected:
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

std::vector<float> CoordinatesOf(SFNodeBase* shape) {
  SFNodeBase* coordinate = NodeField(NodeField(shape, "geometry"), "coord");
  return Points(OwnField<MFBaseValue<SFVec3f>>(coordinate, "point"));
}

// Not written in the file: VRML 1's default, which the translation gives.
TEST_F(Vrml1Translation, ALightWithoutALocationHasTheVrml1Default) {
  EXPECT_EQ(Parse("PointLight { on 0 }"), 0);
  EXPECT_EQ(Components(FieldOrDefault<SFVec3f>(ChildAt(Root(), 0), "location")), (std::vector<float>{0, 0, 1}));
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
  EXPECT_EQ(Read("Material { diffuseColor 1 0 0 } Coordinate3 { point 5 5 5 } ShapeHints { shapeType SOLID }").result,
            0);
  const Vrml1Outcome second = Read("Sphere { } IndexedFaceSet { }");
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(second.tree,
            "Group{children=[Shape{geometry=Sphere#1{} " + Look() +
                "} USE#1(Sphere) Shape{geometry=IndexedFaceSet#2{coord=Coordinate{point=MFVec3f[(0 0 0)]} "
                "solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " +
                Look() + "} USE#2(IndexedFaceSet)]}");
  EXPECT_EQ(second.reports, "");
}

}  // namespace
