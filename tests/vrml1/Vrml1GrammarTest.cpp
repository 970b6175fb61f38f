// The VRML 1 grammar by its cases: where the tree's nodes go, the moments at
// which nodes open and close (which the scanner's classification depends
// on), DEF and USE, the reports of unsupported nodes, unknown fields and
// syntax errors. Each row gives a file, its result, its tree and the exact
// report text; cases that need more (a kept node's life, the parser's stack
// limit, nesting as deep as a file is long) follow the table.
#include <gtest/gtest.h>

#include <string>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "ReportTexts.h"
#include "SFNodeRef.h"
#include "Vrml1Fixture.h"

namespace {

// Look() with the appearance's texture, a reference as the tree shows it.
std::string Textured(const std::string& texture) {
  const std::string look = Look();
  return look.substr(0, look.size() - 1) + " texture=" + texture + "}";
}

const std::string k51Nines(51, '9');
// Lines and points show the default material's diffuse colour, carried as
// emissive.
const std::string kUnlitLook =
    "appearance=Appearance{material=Material{diffuseColor=Color(0.8 0.8 0.8) specularColor=Color(0 0 0) "
    "emissiveColor=Color(0.8 0.8 0.8) shininess=Float(0.2) transparency=Float(0)}}";

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Notes on the rows:
// - A shape at file level is placed as a Shape at its opening brace, and its
//   statement offers the geometry to the root as well: the geometry stays
//   owned by its Shape alone, the root gets a reference (USE#n), which the
//   traverser ignores as it ignores geometry outside a Shape.
// - The first word of a body is classified against the node that just
//   opened, the first word after a body against the node around it: the
//   opening and closing actions run before the next token is read.
// - An unknown field's report names the field and the VRML 1 type of the
//   node it stands in, at the line of the token after its value (the parser
//   needs that token to end a run of numbers).
// - A USE of an undefined name is reported at its line and places nothing
//   (a NULL node at file level, which the traverser passes over); the parse
//   goes on.
// - A braced body in an unknown field's value is read against the innermost
//   open node: its fields go to that node, its nodes are placed.
// - An unknown node inside a body is dropped at its "}"; its children go to
//   the enclosing group. At file level it joins the root after them.
const Vrml1Case kCases[] = {
    {"EmptyFile",
     "",
     0,
     "Group{}",
     ""},
    {"SeparatorIsAGroupWithItsHiddenField",
     "Separator { }",
     0,
     "Group{children=[" + kSeparator + "}]}",
     ""},
    {"NodesOpenAndCloseBeforeTheNextTokenIsRead",
     "Separator {\n  Cube { width 4 } width\n  3\n}\n",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{size=Vec3f(4 2 2)} " + Look() + "}]}]}",
     report::UnsupportedField(5, "width", "Separator")},
    {"TransformNestsWhatFollowsItUpToTheEndOfItsSeparator",
     "Separator { Transform { } Cube { } } Sphere { }",
     0,
     "Group{children=[" + kSeparator + " children=[Transform{children=[Shape{geometry=Box{} " + Look() + "}]}]} Shape{geometry=Sphere#1{} " + Look() + "} USE#1(Sphere)]}",
     ""},
    {"UsedShapeAtFileLevelIsBuiltAgain",
     "DEF A Cube { } USE A",
     0,
     "Group{children=[Shape{geometry=Box#1{} " + Look() + "} USE#1(Box) Shape{geometry=Box#2{} " + Look() + "} USE#2(Box)]}",
     ""},
    {"UseInsideABodyBuildsTheGroupAgain",
     "Separator { DEF S Separator { Sphere { } } USE S }",
     0,
     "Group{children=[" + kSeparator + " children=[" + kSeparator + " children=[Shape{geometry=Sphere{} " + Look() + "}]} " +
         kSeparator + " children=[Shape{geometry=Sphere{} " + Look() + "}]}]}]}",
     ""},
    {"UseAtFileLevelGoesUnderTheTransformsInForce",
     "DEF S Separator { } Translation { } USE S",
     0,
     "Group{children=[" + kSeparator + "} Transform{children=[" + kSeparator + "}]}]}",
     ""},
    {"UsedUnknownNodeBuildsNothing",
     "Separator { DEF X Foo { } } USE X",
     0,
     "Group{children=[" + kSeparator + "} Unsupported{}]}",
     report::UnsupportedNode(2, "Foo")},
    {"UsedUnknownNodeBuildsItsChildrenWithoutAReport",
     "DEF X Foo { Sphere { } } Separator { USE X }",
     0,
     "Group{children=[Shape{geometry=Sphere{} " + Look() + "} Unsupported{} " + kSeparator + " children=[Shape{geometry=Sphere{} " + Look() + "}]}]}",
     report::UnsupportedNode(2, "Foo")},
    {"UnknownNodeAtFileLevelJoinsTheRootAfterItsChildren",
     "Foo { Cube { } }",
     0,
     "Group{children=[Shape{geometry=Box{} " + Look() + "} Unsupported{}]}",
     report::UnsupportedNode(2, "Foo")},
    {"RedefinedNameReachesTheLaterNode",
     "Separator { DEF A Sphere { } } DEF A Separator { } USE A",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Sphere{} " + Look() + "}]} " + kSeparator + "} " + kSeparator + "}]}",
     ""},
    {"UnsupportedNodeReportedWithTheLineOfItsBody",
     "Separator {\n  Foo {\n    Cube { }\n  }\n}",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{} " + Look() + "}]}]}",
     report::UnsupportedNode(3, "Foo")},
    {"UnsupportedNodeInsideOneReportedOnce",
     "Foo { Bar { } }",
     0,
     "Group{children=[Unsupported{}]}",
     report::UnsupportedNode(2, "Foo")},
    {"InfoHidesTheUnknownNodesInItACameraDoesNot",
     "PerspectiveCamera { Foo { } } Info { Bar { } }",
     0,
     "Group{children=[PerspectiveCamera{} Unsupported{}]}",
     report::UnsupportedNode(2, "Foo")},
    {"TwoUnsupportedNodesTwoReports",
     "Foo { } Bar { }",
     0,
     "Group{children=[Unsupported{} Unsupported{}]}",
     report::UnsupportedNode(2, "Foo") + report::UnsupportedNode(2, "Bar")},
    {"ChildrenOfAnUnknownNodeGoToTheEnclosingGroup",
     "Separator { Foo { Cube { } } }",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{} " + Look() + "}]}]}",
     report::UnsupportedNode(2, "Foo")},
    {"UnknownFieldOfAKnownNode",
     "Separator { Cube { color 1 0 0 } }",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{} " + Look() + "}]}]}",
     report::UnsupportedField(2, "color", "Cube")},
    {"UnknownFieldOfGroupNamesItsType",
     "Group { bogus 1 }",
     0,
     "Group{children=[Group{}]}",
     report::UnsupportedField(2, "bogus", "Group")},
    {"UnknownFieldOfTransformSeparatorNamesItsType",
     "TransformSeparator { bogus 1 }",
     0,
     "Group{children=[Group{ParserBlackBox_bTransformOnly=Bool(TRUE)}]}",
     report::UnsupportedField(2, "bogus", "TransformSeparator")},
    {"UnknownFieldOfTranslationNamesItsType",
     "Translation { bogus 1 }",
     0,
     "Group{children=[Transform{}]}",
     report::UnsupportedField(2, "bogus", "Translation")},
    {"UnknownFieldOfRotationNamesItsType",
     "Rotation { bogus 1 }",
     0,
     "Group{children=[Transform{}]}",
     report::UnsupportedField(2, "bogus", "Rotation")},
    {"UnknownFieldOfScaleNamesItsType",
     "Scale { bogus 1 }",
     0,
     "Group{children=[Transform{}]}",
     report::UnsupportedField(2, "bogus", "Scale")},
    {"UnknownFieldOfWWWAnchorNamesItsType",
     "WWWAnchor { bogus 1 }",
     0,
     "Group{children=[Anchor{ParserBlackBox_bTransformOnly=Bool(FALSE)}]}",
     report::UnsupportedField(2, "bogus", "WWWAnchor")},
    {"UnknownFieldOfWWWInlineNamesItsType",
     "WWWInline { bogus 1 }",
     0,
     "Group{children=[Inline{}]}",
     report::UnsupportedField(2, "bogus", "WWWInline")},
    {"UnknownFieldOfIndexedLineSetNamesItsType",
     "IndexedLineSet { bogus 1 }",
     0,
     "Group{children=[Shape{geometry=IndexedLineSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]}} " + kUnlitLook + "} USE#1(IndexedLineSet)]}",
     report::UnsupportedField(2, "bogus", "IndexedLineSet")},
    {"UnknownFieldOfPointSetNamesItsType",
     "PointSet { bogus 1 }",
     0,
     "Group{children=[Shape{geometry=PointSet#1{coord=Coordinate{point=MFVec3f[(0 0 0)]}} " + kUnlitLook + "} USE#1(PointSet)]}",
     report::UnsupportedField(2, "bogus", "PointSet")},
    {"UnknownFieldsNameTheInnermostOpenType",
     "Group { Translation { a 1 } b 1 Separator { Rotation { c 1 } } }",
     0,
     "Group{children=[Group{} Transform{children=[" + kSeparator + " children=[Transform{}]}]}]}",
     report::UnsupportedField(2, "a", "Translation") + report::UnsupportedField(2, "b", "Group") + report::UnsupportedField(2, "c", "Rotation")},
    {"FieldsOfInfoAreSilentACameraKeepsItsOwn",
     "Info { string \"made by hand\" } PerspectiveCamera { position 0 0 10 nearDistance 1 }",
     0,
     "Group{children=[Unsupported{} PerspectiveCamera{position=Vec3f(0 0 10)}]}",
     report::UnsupportedField(2, "nearDistance", "PerspectiveCamera")},
    {"FieldsOfAnUnknownNodeAreSilent",
     "Foo { bar 1 baz [ 1 2 3 4 5 \"x\" TRUE ( A | B ) w ] }",
     0,
     "Group{children=[Unsupported{}]}",
     report::UnsupportedNode(2, "Foo")},
    {"UnknownFieldBracketedNumbers",
     "Separator { x [ 1 2 3 4 5 ] }",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(2, "x", "Separator")},
    {"UnknownFieldsOfEveryValueShape",
     "Separator { x ( ) y SIDES|BOTTOM z \"s\" w FALSE }",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(2, "x", "Separator") + report::UnsupportedField(2, "y", "Separator") + report::UnsupportedField(2, "z", "Separator") + report::UnsupportedField(2, "w", "Separator")},
    {"UnknownFieldReportedAfterNumbers",
     "Separator {\n  x 1 2\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterString",
     "Separator {\n  x \"s\"\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterBoolean",
     "Separator {\n  x TRUE\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterList",
     "Separator {\n  x [ 1 ]\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterEmptyList",
     "Separator {\n  x [ ]\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterBits",
     "Separator {\n  x ( A | B )\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterEmptyBits",
     "Separator {\n  x ( )\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterName",
     "Separator {\n  x A\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedAfterBracedBody",
     "Separator {\n  x A { }\n}",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(4, "x", "Separator")},
    {"UnknownFieldReportedBeforeTheNextTokensReports",
     std::string("Separator { x \"s\"\nFoo { } y \"t\"\n") + k51Nines + " }",
     1,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(3, "x", "Separator") + report::UnsupportedNode(3, "Foo") + report::AtLine(4, kMsgBadInteger) + report::UnsupportedField(4, "y", "Separator") + report::SyntaxError(4)},
    {"BracedValueIsReadLikeABody",
     "Separator { Cube { x y { width 5 } } other z { Sphere { } } }",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{size=Vec3f(5 2 2)} " + Look() + "} Shape{geometry=Sphere{} " + Look() + "}]}]}",
     report::UnsupportedField(2, "x", "Cube") + report::UnsupportedField(2, "other", "Separator")},
    {"FieldsDeclarationInAnUnknownNode",
     "Separator { }\nFoo { fields [ SFFloat a, MFString isA, SFNode child, SFLong fields ] a 1 isA [ \"Material\" ] }\nCube { }",
     0,
     "Group{children=[" + kSeparator + "} Unsupported{} Shape{geometry=Box#1{} " + Look() + "} USE#1(Box)]}",
     report::UnsupportedNode(3, "Foo")},
    {"IsAListsInEveryForm",
     "Separator { Foo { fields [ ] isA Material } Bar { isA [ Material \"Group\" x.y ] } isA [ ] Cube { } }",
     0,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Box{} " + Look() + "}]}]}",
     report::UnsupportedNode(2, "Foo") + report::UnsupportedNode(2, "Bar")},
    {"FieldsDeclarationInAKnownNodeNamesItsFields",
     "Cube { fields [ SFFloat width, SFFloat depth ] width 3 }",
     0,
     "Group{children=[Shape{geometry=Box#1{size=Vec3f(3 2 2)} " + Look() + "} USE#1(Box)]}",
     ""},
    {"ReservedWordAfterAFieldsDeclaration",
     "Separator { }\nFoo { fields [ SFFloat ] }",
     1,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedNode(3, "Foo") + report::SyntaxError(3)},
    {"UnquotedWordsAsStringValues",
     "Separator { Texture2 { filename ../textures/wood.jpg } WWWInline { name a.wrl } "
     "Foo { urls [ a.jpg, \"b c.jpg\", plain ] } Info { string word } Cube { } }",
     0,
     "Group{children=[" + kSeparator +
         " children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Texture2\") filename=String(\"../textures/wood.jpg\") "
         "ParserBlackBox_nodeTexture=ImageTexture#1{url=MFString[\"../textures/wood.jpg\"] repeatS=Bool(TRUE) "
         "repeatT=Bool(TRUE)}} Inline{url=MFString[\"a.wrl\"]} Unsupported{} Shape{geometry=Box{} " +
         Textured("USE#1(ImageTexture)") + "}]}]}",
     report::UnsupportedNode(2, "Foo")},
    {"Texture2IsStateThatSeparatorsRestore",
     "Separator { Texture2 { image 1 1 3 0xFF0000 wrapS CLAMP } Cube { } } Sphere { }",
     0,
     "Group{children=[" + kSeparator +
         " children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Texture2\") image=Image(1x1x3: 16711680) "
         "wrapS=String(\"CLAMP\") ParserBlackBox_nodeTexture=PixelTexture#1{image=Image(1x1x3: 16711680) "
         "repeatS=Bool(FALSE) repeatT=Bool(TRUE)}} Shape{geometry=Box{} " + Textured("USE#1(PixelTexture)") +
         "}]} Shape{geometry=Sphere#2{} " + Look() + "} USE#2(Sphere)]}",
     ""},
    {"EmptyTexture2TurnsTexturingOffAndTheCoordinatesReachFaceSets",
     "Texture2 { filename \"a.png\" } TextureCoordinate2 { point [0 0, 1 0, 0 1] }\n"
     "Separator { Texture2 { } Cube { } } IndexedFaceSet { coordIndex [0 0 0] textureCoordIndex [2 1 0] }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Texture2\") filename=String(\"a.png\") "
     "ParserBlackBox_nodeTexture=ImageTexture#1{url=MFString[\"a.png\"] repeatS=Bool(TRUE) repeatT=Bool(TRUE)}} "
     "Vrml1Property{ParserBlackBox_strVrml1Type=String(\"TextureCoordinate2\") point=MFVec2f[(0 0), (1 0), (0 1)] "
     "ParserBlackBox_nodeTexture=TextureCoordinate#2{point=MFVec2f[(0 0), (1 0), (0 1)]}} " +
         kSeparator + " children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Texture2\")} Shape{geometry=Box{} " +
         Look() +
         "}]} Shape{geometry=IndexedFaceSet#3{coordIndex=MFInt32[0, 0, 0] texCoordIndex=MFInt32[2, 1, 0] "
         "coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5) "
         "texCoord=USE#2(TextureCoordinate)} " +
         Textured("USE#1(ImageTexture)") + "} USE#3(IndexedFaceSet)]}",
     ""},
    {"SignedAndFullStopNumbers",
     "Translation { translation +3 0. -2. }\nIndexedFaceSet { coordIndex [ +0, +1, 2, -1 ] }",
     0,
     "Group{children=[Transform{translation=Vec3f(3 0 -2) children=[Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[0, 1, 2, -1] "
     "coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " + Look() + "}]} USE#1(IndexedFaceSet)]}",
     ""},
    {"EscapedQuotesInAString",
     "Info { string \"say \\\"hi\\\"\nnow\" }\nFoo { }",
     0,
     "Group{children=[Unsupported{} Unsupported{}]}",
     report::UnsupportedNode(4, "Foo")},
    {"SyntaxStopHasTheLineOfTheTokenItStoppedAt",
     "Separator {\n  Transform {\n    translation 1 2\n  }\n}",
     1,
     "Group{children=[" + kSeparator + " children=[Transform{}]}]}",
     report::SyntaxError(5)},
    {"ReservedWordAsAField",
     "Separator { SFFloat }",
     1,
     "Group{children=[" + kSeparator + "}]}",
     report::SyntaxError(2)},
    {"ReservedWordAsADefName",
     "DEF isA Separator { }",
     1,
     "Group{}",
     report::SyntaxError(2)},
    {"FiveNumbersWithoutBrackets",
     "Separator { x 1 2 3 4 5 }",
     1,
     "Group{children=[" + kSeparator + "}]}",
     report::UnsupportedField(2, "x", "Separator") + report::SyntaxError(2)},
    {"MatrixOfFifteenNumbers",
     "MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 }",
     1,
     "Group{children=[MatrixTransform{}]}",
     report::SyntaxError(2)},
    {"ColorListWithAShortColor",
     "Material { diffuseColor [ 1 0 0, 0 1 ] }",
     1,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Material\")}]}",
     report::SyntaxError(2)},
    {"TranslationOfTwoNumbers",
     "Transform { translation 1 2 }",
     1,
     "Group{children=[Transform{}]}",
     report::SyntaxError(2)},
    {"NumberForAStringAndStringForAName",
     "Info { string 1 } Separator { renderCulling \"ON\" }",
     1,
     "Group{children=[Unsupported{} " + kSeparator + "}]}",
     report::SyntaxError(2)},
    {"NodeTypeAsADefName",
     "DEF Cube Separator { }",
     1,
     "Group{}",
     report::SyntaxError(2)},
    {"NumberForPartsBits",
     "Cone { parts 1 }",
     1,
     "Group{children=[Shape{geometry=Cone{} " + Look() + "}]}",
     report::SyntaxError(2)},
    {"EndOfInputInsideNodes",
     "Separator { Separator {",
     1,
     "Group{children=[" + kSeparator + " children=[" + kSeparator + "}]}]}",
     report::SyntaxError(2)},
    {"ClosingBraceWithoutANode",
     "}",
     1,
     "Group{}",
     report::SyntaxError(2)},
    {"UseOfAnUndefinedName",
     "Sphere { }\nUSE B\nCone { }",
     0,
     "Group{children=[Shape{geometry=Sphere#1{} " + Look() + "} USE#1(Sphere) NULL{} Shape{geometry=Cone#2{} " + Look() +
         "} USE#2(Cone)]}",
     report::AtLine(3, kMsgUndefinedUse, "B")},
    {"UseOfANameInsideItsDefinition",
     "DEF A Separator { USE A }",
     0,
     "Group{children=[" + kSeparator + "}]}",
     report::AtLine(2, kMsgUndefinedUse, "A")},
    {"RejectedLiteralAtFileLevelEndsTheInput",
     std::string("Sphere { }\n") + k51Nines,
     0,
     "Group{children=[Shape{geometry=Sphere#1{} " + Look() + "} USE#1(Sphere)]}",
     report::AtLine(3, kMsgBadInteger)},
    {"RejectedLiteralInANodeIsASyntaxError",
     std::string("Separator {\nSphere { radius ") + k51Nines + " } }",
     1,
     "Group{children=[" + kSeparator + " children=[Shape{geometry=Sphere{} " + Look() + "}]}]}",
     report::AtLine(3, kMsgBadInteger) + report::SyntaxError(3)},
    {"IntegerBeyond32BitsInAField",
     "Switch {\nwhichChild 4294967297 }",
     1,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Switch\")}]}",
     report::AtLine(3, kMsgIntegerOutOfRange) + report::SyntaxError(3)},
    {"FloatBeyondSinglePrecisionInAField",
     "Sphere { radius 1e39 }",
     1,
     "Group{children=[Shape{geometry=Sphere{} " + Look() + "}]}",
     report::AtLine(2, kMsgFloatOutOfRange) + report::SyntaxError(2)},
    // A Switch is a property node that keeps the children it does not
    // build; the one it builds is placed after it, where it is drawn.
    {"SwitchKeepsTheChildrenItSkips",
     "Switch { whichChild 1 Cube { } Sphere { } }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Switch\") whichChild=Int32(1) children=[Shape{geometry=Box{} " +
         Look() + "}]} Shape{geometry=Sphere{} " + Look() + "}]}",
     ""},
    {"TransformSeparatorIsAGroupThatKeepsOnlyTheTransform",
     "TransformSeparator { Translation { } }",
     0,
     "Group{children=[Group{ParserBlackBox_bTransformOnly=Bool(TRUE) children=[Transform{}]}]}",
     ""},
    {"WWWInlineIsAnInlineOfItsName",
     "WWWInline { name \"a.wrl\" bboxSize 1 1 1 }",
     0,
     "Group{children=[Inline{url=MFString[\"a.wrl\"] bboxSize=Vec3f(1 1 1)}]}",
     ""},
    // A point set shows its material's diffuse colour, carried as emissive.
    {"PointSetTakesItsRangeOfThePoints",
     "Coordinate3 { point [ 0 0 0, 1 0 0, 2 0 0 ] } PointSet { startIndex 1 numPoints 1 }",
     0,
     "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\") point=MFVec3f[(0 0 0), (1 0 0), (2 0 0)]} "
     "Shape{geometry=PointSet#1{startIndex=Int32(1) numPoints=Int32(1) coord=Coordinate{point=MFVec3f[(1 0 0)]}} "
     "appearance=Appearance{material=Material{diffuseColor=Color(0.8 0.8 0.8) specularColor=Color(0 0 0) "
     "emissiveColor=Color(0.8 0.8 0.8) shininess=Float(0.2) transparency=Float(0)}}} USE#1(PointSet)]}",
     ""},
};

class Vrml1GrammarCases : public Vrml1Fixture, public testing::WithParamInterface<Vrml1Case> {};

TEST_P(Vrml1GrammarCases, ResultTreeAndReports) { ExpectCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Vrml1GrammarCases, testing::ValuesIn(kCases), CaseName());

using Vrml1Grammar = Vrml1Fixture;

// A DEF may have named the unknown node dropped at its "}": it stays alive
// until the read ends, so the name never refers to a destroyed node.
TEST_F(Vrml1Grammar, ADroppedUnknownNodeOutlivesItsName) {
  EXPECT_EQ(Parse("Separator { DEF X Foo { } } USE X"), 0);
  EXPECT_EQ(Nodes().discarded.Count(), 1u);
}

TEST_F(Vrml1Grammar, TheParserStackHoldsEmptySeparatorsNested3332Deep) {
  EXPECT_EQ(Parse(Repeat("Separator {\n", 3332) + Repeat("}\n", 3332)), 0);
  EXPECT_EQ(Reports(), "");
  EXPECT_EQ(Parse(Repeat("Separator {\n", 3333) + Repeat("}\n", 3333)), 2);
  EXPECT_EQ(Reports(), report::NestedTooDeeply(3334));  // the "{" that needs more room
  EXPECT_EQ(Children(Root()).size(), 1u);
}

// Each transform nests what follows it: 100,000 of them in one Separator make
// a tree 100,000 deep, read, placed and destroyed within the normal stack.
TEST_F(Vrml1Grammar, ConsecutiveTransformsNestAsDeepAsTheFileIsLong) {
  constexpr int kTransforms = 100000;
  EXPECT_EQ(Parse("Separator {\n" + Repeat("Translation { translation 1 0 0 }\n", kTransforms) +
                  "Cube { }\n}\nSphere { }\n"),
            0);
  int depth = 0;
  SFNodeBase* node = ChildAt(Root(), 0);
  for (std::vector<SFNodeBase*> children = Children(node); children.size() == 1; children = Children(node)) {
    node = children[0];
    if (node->GetType() != NodeTypeId::Transform) break;
    ++depth;
  }
  EXPECT_EQ(depth, kTransforms);
  EXPECT_EQ(node->GetType(), NodeTypeId::Shape);
  // The Separator closed all of them: the sphere is at file level.
  EXPECT_EQ(ChildAt(Root(), 1)->GetType(), NodeTypeId::Shape);
  DestroyTree();
}

}  // namespace
