// The VRML 2 grammar by its cases: each file gives a result, a tree and the
// exact report text the host reads. Cases that need more than that (the
// identity of a USE target, nesting beyond the parser's stack) follow the table.
#include <gtest/gtest.h>

#include <string>

#include "FieldCollection.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "MemoryBudget.h"
#include "ReportTexts.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "ErrorManager.h"
#include "Vrml2Fixture.h"

namespace {

std::string SyntaxError(int line) { return report::SyntaxError(line); }
const std::string kInternalError = report::InternalError();

std::string NodeReport(int line, const std::string& type) { return report::UnsupportedNode(line, type); }
std::string FieldReport(int line, const std::string& field, const std::string& type) {
  return report::UnsupportedField(line, field, type);
}
std::string NotExpanded(int line, const std::string& proto) {
  return report::AtLineText(line, LoadFormattedMessage(kMsgProtoNotExpanded, proto));
}
std::string BadImage(int line) { return report::AtLineText(line, "Badly Formed SFIMAGE"); }
std::string BadInteger(int line) { return report::AtLine(line, kMsgBadInteger); }

const std::string k51Digits(51, '7');

const ParseCase kCases[] = {
    {"HeaderOnly", "", 0, "Group{}", ""},
    {"ShapeInTransform", "Transform { translation 1 2 3 children [ Shape { geometry Box { } } ] }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3) children=[Shape{geometry=Box{}}]}]}", ""},
    {"TooFewNumbers", "Transform { translation 1 2 }", 1, "Group{}", SyntaxError(2)},
    {"TimeSensorIsUnsupported", "Group { children [\nTimeSensor { cycleInterval 5 loop TRUE } ] }", 0,
     "Group{children=[Group{children=[Unsupported{}]}]}", NodeReport(3, "TimeSensor")},
    {"NodeInUnsupportedNodeNotReported", "Foo { children [ Bar { } ] }", 0,
     "Group{children=[Unsupported{}]}", NodeReport(2, "Foo")},
    {"ScriptInUnsupportedNodeNotReported", "Foo { s Script { } }", 0, "Group{children=[Unsupported{}]}",
     NodeReport(2, "Foo")},
    {"NodeWithoutFieldName", "Foo { Bar { } }", 1, "Group{}", NodeReport(2, "Foo") + SyntaxError(2)},
    {"UnknownField", "Transform { foo 1 2 3 }", 0, "Group{children=[Transform{}]}",
     FieldReport(2, "foo", "Transform")},
    {"UnknownFieldReportedAtTheNextToken", "Transform {\nfoo 1\n}", 0, "Group{children=[Transform{}]}",
     FieldReport(4, "foo", "Transform")},
    {"UnknownFieldFiveNumbers", "Transform { foo 1 2 3 4 5 }", 1, "Group{}",
     FieldReport(2, "foo", "Transform") + SyntaxError(2)},
    {"UnknownFieldFiveNumbersBracketed", "Transform { foo [ 1 2 3 4 5 ] }", 0,
     "Group{children=[Transform{}]}", FieldReport(2, "foo", "Transform")},
    {"UnknownFieldMixedValues", "Transform { foo [ \"a\" TRUE 1 2 NULL Box { } ] }", 0,
     "Group{children=[Transform{}]}", FieldReport(2, "foo", "Transform")},
    {"UnknownFieldIs", "Transform { foo IS bar }", 0, "Group{children=[Transform{}]}",
     FieldReport(2, "foo", "Transform")},
    // Standard fields and events that the importer does not use, mapped by a
    // PROTO body: nothing unsupported is said of them. Others still are.
    {"StandardEventsAndFieldsIs",
     "PROTO P [ eventIn MFNode add field SFVec3f size 1 1 1 eventOut SFVec3f moved ] {\n"
     "Group { addChildren IS add removeChildren IS add bboxSize IS size bboxCenter IS size }\n"
     "Transform { set_translation IS moved translation_changed IS moved }\n"
     "IndexedFaceSet { set_coordIndex IS add }\n}",
     0, "Group{}", ""},
    {"NonStandardNamesIsStillReported",
     "PROTO P [ field SFVec3f size 1 1 1 ] {\nGroup { bboxSiz IS size set_children_changed IS size }\n"
     "Box { set_size IS size }\n}",
     0, "Group{}",
     FieldReport(3, "bboxSiz", "Group") + FieldReport(3, "set_children_changed", "Group") +
         FieldReport(4, "set_size", "Box")},
    {"DefThenUse", "DEF A Transform { } USE A", 0, "Group{children=[Transform{} USE(Transform)]}", ""},
    // An undefined name places NULL, and the parse goes on.
    {"UseBeforeDef", "Shape { } USE B Shape { }", 0, "Group{children=[Shape{} NULL{} Shape{}]}",
     report::AtLine(2, kMsgUndefinedUse, "B")},
    {"UseOfItselfInsideItsDef", "DEF A Group { children [ USE A ] }", 0, "Group{children=[Group{children=[NULL{}]}]}",
     report::AtLine(2, kMsgUndefinedUse, "A")},
    {"UndefinedUseInAFieldAndOnALaterLine", "Shape {\n appearance USE Look\n geometry Box { } }", 0,
     "Group{children=[Shape{appearance=NULL{} geometry=Box{}}]}", report::AtLine(3, kMsgUndefinedUse, "Look")},
    {"DefRedefined", "DEF A Box { } DEF A Cone { } Shape { geometry USE A }", 0,
     "Group{children=[Box{} Cone{} Shape{geometry=USE(Cone)}]}", ""},
    {"DefFollowedByUse", "DEF A USE B", 1, "Group{}", SyntaxError(2)},
    {"DefNameIsFieldName", "Transform { children [ DEF translation Transform { } ] }", 1, "Group{}",
     SyntaxError(2)},
    {"DefNameIsNodeType", "DEF Box Group { }", 1, "Group{}", SyntaxError(2)},
    {"NullGeometry", "Shape { geometry NULL }", 0, "Group{children=[Shape{geometry=NULL{}}]}", ""},
    {"NullInChildren", "Group { children [ NULL ] }", 1, "Group{}", SyntaxError(2)},
    {"NullAsChildren", "Group { children NULL }", 1, "Group{}", SyntaxError(2)},
    {"PixelTexture", "PixelTexture { image 2 1 3 0xFF0000 0x00FF00 }", 0,
     "Group{children=[PixelTexture{image=Image(2x1x3: 16711680 65280)}]}", ""},
    {"ImageTooShort", "PixelTexture { image 2 1 }", 0, "Group{children=[PixelTexture{image=Image(0x0x0:)}]}",
     BadImage(2)},
    {"ImageFiveComponents", "PixelTexture { image 1 1 5 7 }", 0,
     "Group{children=[PixelTexture{image=Image(0x0x0:)}]}", BadImage(2)},
    {"ImageMissingAndExtraPixels", "PixelTexture { image 2 1 1 9 } PixelTexture { image 1 1 1 4 5 6 }", 0,
     "Group{children=[PixelTexture{image=Image(2x1x1: 9 0)} PixelTexture{image=Image(1x1x1: 4)}]}", ""},
    {"ImageOfFloats", "PixelTexture { image 1 1 1 0.5 }", 1, "Group{}", SyntaxError(2)},
    {"IntegerColour", "Material { diffuseColor 1 0 0 emissiveColor 2 -1 0.5 }", 0,
     "Group{children=[Material{diffuseColor=Color(1 0 0) emissiveColor=Color(2 -1 0.5)}]}", ""},
    {"ProtoDeclarationAndInstance",
     "PROTO Box2 [ field SFVec3f size 1 1 1 ] { Box { size IS size } }\nBox2 { }", 0,
     "Group{children=[Box{size=Vec3f(1 1 1)}]}", ""},
    {"ScriptBody",
     "Script {\nurl \"x.js\"\nfield SFBool on TRUE\neventIn SFTime start\neventOut SFBool done IS done\n}", 0,
     "Group{children=[Unsupported{}]}", NodeReport(2, "Script")},
    {"ScriptExposedField", "Script { exposedField SFBool on TRUE }", 1, "Group{}",
     NodeReport(2, "Script") + SyntaxError(2)},
    {"Route", "ROUTE A.fraction_changed TO B.set_fraction", 0, "Group{}", ""},
    {"RouteEventIsFieldName", "Transform { ROUTE A.translation TO B.x }", 1, "Group{}", SyntaxError(2)},
    {"FieldWrittenTwice", "Transform { translation 1 2 3 translation 4 5 6 }", 0,
     "Group{children=[Transform{translation=Vec3f(4 5 6)}]}", ""},
    {"SyntaxErrorAfterTwoShapes", "Shape { }\nShape { }\nShape { geometry }", 1,
     "Group{children=[Shape{} Shape{}]}", SyntaxError(4)},
    {"SyntaxStopHasTheLineOfTheTokenItStoppedAt", "Shape { }\n\nTransform { translation 1\n2\n}\n", 1,
     "Group{children=[Shape{}]}", SyntaxError(6)},
    {"SyntaxStopAfterAMultiLineString", "WorldInfo { title \"a\nb\" info 5 }", 1, "Group{}", SyntaxError(3)},
    {"SyntaxStopAtTheEndOfInput", "Group {\n\n", 1, "Group{}", SyntaxError(4)},
    {"TimingNodeOpensBeforeItsFirstField", "Transform { translation 1 2 3 }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"TimingNodeClosesBeforeTheNextWord", "Group { children Transform { } translation 1 2 3 }", 0,
     "Group{children=[Group{children=[Transform{}]}]}", FieldReport(2, "translation", "Group")},
    {"FieldClassifiedAgainstTheNodeThatIsOpen",
     "Group { children [ Transform { translation 1 2 3 } ] translation 1 2 3 }", 0,
     "Group{children=[Group{children=[Transform{translation=Vec3f(1 2 3)}]}]}",
     FieldReport(2, "translation", "Group")},
    {"RejectedLiteralInsideNode", "Transform { translation 1 2 " + k51Digits + " }", 1, "Group{}",
     BadInteger(2) + SyntaxError(2)},
    {"RejectedLiteralAfterStatements", "Group { }\n" + k51Digits + " Group { }", 0,
     "Group{children=[Group{}]}", BadInteger(3)},
    // Numbers their field cannot hold are reported on their line, as a
    // malformed one is, instead of wrapping or becoming infinite.
    {"IntegerBeyond32Bits", "Group { }\nSwitch { whichChoice\n4294967297 }", 1, "Group{children=[Group{}]}",
     report::AtLine(4, kMsgIntegerOutOfRange) + SyntaxError(4)},
    {"NegativeIntegerBeyond32Bits", "Switch { whichChoice -2147483649 }", 1, "Group{}",
     report::AtLine(2, kMsgIntegerOutOfRange) + SyntaxError(2)},
    {"HexBeyond32Bits", "Switch { whichChoice 0x100000000 }", 1, "Group{}",
     report::AtLine(2, kMsgIntegerOutOfRange) + SyntaxError(2)},
    {"IntegerBeyond32BitsInAFloatField", "Transform { translation 1 4294967296 0 }", 1, "Group{}",
     report::AtLine(2, kMsgIntegerOutOfRange) + SyntaxError(2)},
    {"FloatBeyondSinglePrecision", "Transform {\ntranslation 0 1e39 0 }", 1, "Group{}",
     report::AtLine(3, kMsgFloatOutOfRange) + SyntaxError(3)},
    {"NegativeFloatBeyondSinglePrecision", "Transform { scale -3.5e38 1 1 }", 1, "Group{}",
     report::AtLine(2, kMsgFloatOutOfRange) + SyntaxError(2)},
    {"LargestFloatAndTinyFloatsAreKept", "Transform { translation 3.4028235e38 1e-50 -1e-45 }", 0,
     "Group{children=[Transform{translation=Vec3f(3.40282e+38 0 -1.4013e-45)}]}", ""},
    // The upper half of 32 bits is a pattern of bits, as image pixels are.
    {"PixelsOfAll32Bits", "PixelTexture { image 2 1 4 0xFF0000FF 4278190335 }", 0,
     "Group{children=[PixelTexture{image=Image(2x1x4: 4278190335 4278190335)}]}", ""},
    // A PROTO's names are its instances' own: unknown outside it.
    {"UseOfDefInProtoBody", "PROTO P [ ] { DEF G Box { } }\nShape { geometry USE G }", 0,
     "Group{children=[Shape{geometry=NULL{}}]}", report::AtLine(3, kMsgUndefinedUse, "G")},
    {"UseOfDefInUnknownField", "Transform { foo DEF N Box { } }\nShape { geometry USE N }", 0,
     "Group{children=[Transform{} Shape{geometry=USE(Box)}]}", FieldReport(2, "foo", "Transform")},
    {"UseOfDefInInterfaceValue", "PROTO P [ field SFNode n DEF Q Sphere { } ] { }\nShape { geometry USE Q }",
     0, "Group{children=[Shape{geometry=NULL{}}]}", report::AtLine(3, kMsgUndefinedUse, "Q")},
    {"UseOfDefInReplacedField",
     "Group { children [ DEF S Shape { } ] children [ Box { } ] }\nTransform { children [ USE S ] }", 0,
     "Group{children=[Group{children=[Box{}]} Transform{children=[USE(Shape)]}]}", ""},
    // An EXTERNPROTO's instance waits, typed by its declaration, for the
    // driver to read its file after the parse.
    {"ExternProto",
     "EXTERNPROTO E [ field SFFloat f eventIn SFBool b exposedField SFInt32 i ] \"e.wrl\"\nE { f 2 i 3 }", 0,
     "Group{children=[Type40{f=Float(2) i=Int32(3)}]}", ""},
    {"TimingExternProtoClosesBeforeTheNextWord", "Transform { EXTERNPROTO E [ ] \"e.wrl\" translation 1 2 3 }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"TimingProtoOpensBeforeItsInterface",
     "Transform { PROTO P [ field SFVec3f translation 0 0 0 ] { } translation 1 2 3 }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"IsTargetMayBeFieldName",
     "PROTO P [ field SFVec3f translation 0 0 0 ] { Transform { translation IS translation } }", 0, "Group{}",
     ""},
    {"IsKeepsTheDefault", "PROTO P [ field SFFloat r 1 ] { Sphere { radius IS r } }", 0, "Group{}", ""},
    {"ProtoDirectlyInProtoBody", "PROTO A [ ] { PROTO B [ field SFFloat f 1 ] { Box { } } Group { } }", 0,
     "Group{}", ""},
    {"ExternProtoDirectlyInProtoBody", "PROTO A [ ] { EXTERNPROTO B [ field SFFloat f ] \"b.wrl\" }\nB { }", 0,
     "Group{children=[Unsupported{}]}", NodeReport(3, "B")},
    {"ProtosNestedThreeDeepThenNodes",
     "PROTO A [ ] { PROTO B [ ] { PROTO C [ ] { Foo { } } ROUTE x.a TO y.b } Bar { } }\nTransform { translation 1 2 3 }",
     0, "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"TimingNestedProtoClosesBeforeTheNextWord",
     "Transform { PROTO A [ ] { PROTO B [ ] { } } translation 1 2 3 }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"TimingNestedExternProtoClosesBeforeTheNextWord",
     "Transform { PROTO A [ ] { EXTERNPROTO B [ ] \"b.wrl\" } translation 1 2 3 }", 0,
     "Group{children=[Transform{translation=Vec3f(1 2 3)}]}", ""},
    {"UnclosedNestedProtoIsASyntaxError", "PROTO A [ ] { PROTO B [ ] {\n}", 1, "Group{}", SyntaxError(3)},
    {"ProtoInNodeOfProtoBody", "PROTO A [ ] { Group { PROTO B [ ] { } } }", 0, "Group{}", ""},
    {"ReportsInsideProtoBody", "PROTO P [ ] { Foo { } Group { children [ Bar { } ] } Transform { foo 1 } }", 0,
     "Group{}", NodeReport(2, "Bar") + FieldReport(2, "foo", "Transform")},
    {"SingleElementLists", "Coordinate { point 1 2 3 } IndexedFaceSet { coordIndex 7 }", 0,
     "Group{children=[Coordinate{point=MFVec3f[(1 2 3)]} IndexedFaceSet{coordIndex=MFInt32[7]}]}", ""},
    {"EmptyLists", "Coordinate { point [ ] } Group { children [ ] }", 0,
     "Group{children=[Coordinate{point=MFVec3f[]} Group{children=[]}]}", ""},
    {"Vec3fList", "Coordinate { point [ 1 2 3, 4,5,6 ] }", 0,
     "Group{children=[Coordinate{point=MFVec3f[(1 2 3), (4 5 6)]}]}", ""},
    {"ColourListWithShortElement", "Color { color [ 1 0 0, 0 1 ] }", 1, "Group{}", SyntaxError(2)},
    {"ColourList", "Color { color [ 1 0 0, 0 1 0.5 ] }", 0,
     "Group{children=[Color{color=MFColor[(1 0 0), (0 1 0.5)]}]}", ""},
    {"IndexList", "IndexedFaceSet { coordIndex [ 0 1 2 -1 ] }", 0,
     "Group{children=[IndexedFaceSet{coordIndex=MFInt32[0, 1, 2, -1]}]}", ""},
    {"IndexListWithFloat", "IndexedFaceSet { coordIndex [ 0 1.5 ] }", 1, "Group{}", SyntaxError(2)},
    {"BoolFromInteger", "Cone { side 1 }", 1, "Group{}", SyntaxError(2)},
    {"Strings", "WorldInfo { info [ \"a\" \"b\" ] title \"t\" }", 0,
     "Group{children=[WorldInfo{info=MFString[\"a\", \"b\"] title=String(\"t\")}]}", ""},
    {"StringsWithEscapes", "WorldInfo { info [ \"say \\\"hi\\\"\" \"C:\\\\dir\\\\\" ] title \"a\\b\" }\nGroup { }", 0,
     "Group{children=[WorldInfo{info=MFString[\"say \"hi\"\", \"C:\\dir\\\"] title=String(\"a\\b\")} Group{}]}", ""},
    {"EscapedQuoteInStringCountsItsLines", "WorldInfo { title \"a\\\"\nb\" }\nFoo { }", 0,
     "Group{children=[WorldInfo{title=String(\"a\"\nb\")} Unsupported{}]}", NodeReport(4, "Foo")},
    {"PlusSignedAndFullStopNumbers",
     "Transform { translation +3 0. -2. scale +1.5e2 +.5 1.e1 }\nIndexedFaceSet { coordIndex [ +0 +1 +2 -1 ] }", 0,
     "Group{children=[Transform{translation=Vec3f(3 0 -2) scale=Vec3f(150 0.5 10)} "
     "IndexedFaceSet{coordIndex=MFInt32[0, 1, 2, -1]}]}", ""},
    {"FullStopNumberWhereAnIntegerIsExpected", "IndexedFaceSet { coordIndex [ 0 1. ] }", 1, "Group{}",
     SyntaxError(2)},
    {"FloatsAndStrings", "NavigationInfo { avatarSize [ 1 2.5 ] speed 2 type \"FLY\" headlight FALSE }", 0,
     "Group{children=[NavigationInfo{avatarSize=MFFloat[1, 2.5] speed=Float(2) type=MFString[\"FLY\"] "
     "headlight=Bool(FALSE)}]}",
     ""},
    {"Rotation", "Transform { rotation 0 1 0 1.5 }", 0,
     "Group{children=[Transform{rotation=Rotation(0 1 0 1.5)}]}", ""},
    {"Vec2f", "TextureTransform { scale 2 2 } TextureCoordinate { point [ 0 0, 1 0.5 ] }", 0,
     "Group{children=[TextureTransform{scale=Vec2f(2 2)} TextureCoordinate{point=MFVec2f[(0 0), (1 0.5)]}]}",
     ""},
    {"ChildrenWithoutBrackets", "Group { children Shape { } }", 0,
     "Group{children=[Group{children=[Shape{}]}]}", ""},
    // Latin-1 letters in a file that says utf8: a string keeps its bytes, and
    // the line feed ending the comment and the closing quote still count.
    {"Latin1LettersEndNoCommentOrString",
     "# caf\xE9\nShape { geometry Box { } }\nWorldInfo { title \"caf\xE9\" }\nFoo { }", 0,
     "Group{children=[Shape{geometry=Box{}} WorldInfo{title=String(\"caf\xE9\")} Unsupported{}]}",
     NodeReport(5, "Foo")},
    {"EndOfInputInsideNode", "Group { children [ Shape {", 1, "Group{}", SyntaxError(2)},
    {"StrayClosingBrace", "Shape { } }", 1, "Group{children=[Shape{}]}", SyntaxError(2)},
};

using Vrml2Grammar = Vrml2Cases;

TEST_P(Vrml2Grammar, ResultTreeAndReports) { ExpectCase(); }

INSTANTIATE_TEST_SUITE_P(Cases, Vrml2Grammar, ::testing::ValuesIn(kCases), CaseName());

// PROTO instances: an instance is its body's first node, its IS fields
// taking the instance's value, else the interface default.
const ParseCase kProtoCases[] = {
    {"IsSFBool", "PROTO P [ field SFBool b TRUE ] { Cylinder { top IS b } }\nP { b FALSE }", 0,
     "Group{children=[Cylinder{top=Bool(FALSE)}]}", ""},
    {"IsSFColor", "PROTO P [ field SFColor c 1 0 0 ] { Material { diffuseColor IS c } }\nP { c 0 1 0 }", 0,
     "Group{children=[Material{diffuseColor=Color(0 1 0)}]}", ""},
    {"IsSFFloat", "PROTO P [ field SFFloat r 1 ] { Sphere { radius IS r } }\nP { r 2.5 }", 0,
     "Group{children=[Sphere{radius=Float(2.5)}]}", ""},
    {"IsSFInt32", "PROTO P [ field SFInt32 i -1 ] { Switch { whichChoice IS i } }\nP { i 3 }", 0,
     "Group{children=[Switch{whichChoice=Int32(3)}]}", ""},
    {"IsSFNode", "PROTO P [ field SFNode g NULL ] { Shape { geometry IS g } }\nP { g Box { } }", 0,
     "Group{children=[Shape{geometry=Box{}}]}", ""},
    {"IsMFNode", "PROTO P [ field MFNode k [ ] ] { Group { children IS k } }\nP { k [ Box { } Cone { } ] }", 0,
     "Group{children=[Group{children=[Box{} Cone{}]}]}", ""},
    {"IsSFRotation", "PROTO P [ field SFRotation r 0 0 1 0 ] { Transform { rotation IS r } }\nP { r 0 1 0 1.5 }",
     0, "Group{children=[Transform{rotation=Rotation(0 1 0 1.5)}]}", ""},
    {"IsSFString", "PROTO P [ field SFString t \"a\" ] { WorldInfo { title IS t } }\nP { t \"b\" }", 0,
     "Group{children=[WorldInfo{title=String(\"b\")}]}", ""},
    {"IsSFVec2f", "PROTO P [ field SFVec2f v 0 0 ] { TextureTransform { scale IS v } }\nP { v 2 3 }", 0,
     "Group{children=[TextureTransform{scale=Vec2f(2 3)}]}", ""},
    {"IsSFVec3f", "PROTO P [ field SFVec3f s 2 2 2 ] { Box { size IS s } }\nP { s 1 2 3 }", 0,
     "Group{children=[Box{size=Vec3f(1 2 3)}]}", ""},
    {"IsMFColor", "PROTO P [ field MFColor c [ ] ] { Color { color IS c } }\nP { c [ 1 0 0, 0 0 1 ] }", 0,
     "Group{children=[Color{color=MFColor[(1 0 0), (0 0 1)]}]}", ""},
    {"IsMFFloat", "PROTO P [ field MFFloat h [ ] ] { ElevationGrid { height IS h } }\nP { h [ 1 2 ] }", 0,
     "Group{children=[ElevationGrid{height=MFFloat[1, 2]}]}", ""},
    {"IsMFInt32", "PROTO P [ field MFInt32 i [ ] ] { IndexedFaceSet { coordIndex IS i } }\nP { i [ 0 1 2 -1 ] }",
     0, "Group{children=[IndexedFaceSet{coordIndex=MFInt32[0, 1, 2, -1]}]}", ""},
    {"IsMFString", "PROTO P [ field MFString s [ ] ] { WorldInfo { info IS s } }\nP { s [ \"x\" \"y\" ] }", 0,
     "Group{children=[WorldInfo{info=MFString[\"x\", \"y\"]}]}", ""},
    {"IsMFVec2f", "PROTO P [ field MFVec2f p [ ] ] { TextureCoordinate { point IS p } }\nP { p [ 0 0, 1 0.5 ] }",
     0, "Group{children=[TextureCoordinate{point=MFVec2f[(0 0), (1 0.5)]}]}", ""},
    {"IsMFVec3f", "PROTO P [ field MFVec3f p [ ] ] { Coordinate { point IS p } }\nP { p [ 0 0 0, 1 2 3 ] }", 0,
     "Group{children=[Coordinate{point=MFVec3f[(0 0 0), (1 2 3)]}]}", ""},
    {"IsMFRotation",
     "PROTO P [ field MFRotation o [ ] ] { Extrusion { orientation IS o } }\nP { o [ 0 1 0 1, 1 0 0 2 ] }", 0,
     "Group{children=[Extrusion{orientation=MFRotation[(0 1 0 1), (1 0 0 2)]}]}", ""},
    {"DefaultsWhereTheInstanceIsSilent",
     "PROTO P [ field SFColor c 1 0 0 exposedField MFFloat t [ 0.5 ] ] { Material { diffuseColor IS c } }\nP { }",
     0, "Group{children=[Material{diffuseColor=Color(1 0 0)}]}", ""},
    {"OneInterfaceFieldInTwoPlaces",
     "PROTO P [ field SFFloat r 1 ] { Group { children [ Sphere { radius IS r } Cylinder { radius IS r } ] } }\n"
     "P { r 2 }",
     0, "Group{children=[Group{children=[Sphere{radius=Float(2)} Cylinder{radius=Float(2)}]}]}", ""},
    {"FurtherBodyNodesAreNotDrawn", "PROTO P [ ] { Box { } Sphere { } }\nP { }", 0, "Group{children=[Box{}]}", ""},
    {"EmptyBodyIsNothing", "PROTO P [ ] { }\nP { }", 0, "Group{children=[Unsupported{}]}", ""},
    {"FieldOutsideTheInterfaceIsReported", "PROTO P [ ] { Box { } }\nP { size 1 1 1 }", 0,
     "Group{children=[Box{}]}", FieldReport(3, "size", "P")},
    {"NestedInstanceTakesTheOuterValue",
     "PROTO In [ field SFFloat r 1 ] { Sphere { radius IS r } }\n"
     "PROTO Out [ field SFFloat size 3 ] { Transform { children In { r IS size } } }\nOut { size 4 }\nOut { }",
     0, "Group{children=[Transform{children=[Sphere{radius=Float(4)}]} Transform{children=[Sphere{radius=Float(3)}]}]}",
     ""},
    {"NestedDeclarationIsTheBodysOwn",
     "PROTO Out [ ] { PROTO In [ ] { Cone { } } Group { children In { } } }\nOut { }\nIn { }", 0,
     "Group{children=[Group{children=[Cone{}]} Unsupported{}]}", NodeReport(4, "In")},
    {"UseInsideTheBodyNamesTheInstancesCopy",
     "PROTO P [ field SFFloat r 1 ] { Group { children [ DEF S Shape { geometry Sphere { radius IS r } } USE S ] } }\n"
     "P { r 2 }\nP { r 3 }",
     0,
     "Group{children=[Group{children=[Shape{geometry=Sphere{radius=Float(2)}} USE(Shape)]} "
     "Group{children=[Shape{geometry=Sphere{radius=Float(3)}} USE(Shape)]}]}",
     ""},
    {"InstanceUsedThroughUse", "PROTO P [ ] { Box { size 1 2 3 } }\nDEF A P { }\nUSE A", 0,
     "Group{children=[Box{size=Vec3f(1 2 3)} USE(Box)]}", ""},
    {"PassedNodeKeepsItsName",
     "PROTO P [ field SFNode g NULL ] { Shape { geometry IS g } }\nP { g DEF B Box { } }\nShape { geometry USE B }",
     0, "Group{children=[Shape{geometry=Box{}} Shape{geometry=USE(Box)}]}", ""},
    {"SelfInstanceStops", "PROTO P [ ] { Group { children P { } } }\nP { }", 0,
     "Group{children=[Group{children=[Unsupported{}]}]}", NotExpanded(2, "P")},
    {"UnknownTypeInBodyIsReportedOnce", "PROTO P [ ] { Group { children Foo { } } }\nP { }\nP { }", 0,
     "Group{children=[Group{children=[Unsupported{}]} Group{children=[Unsupported{}]}]}", NodeReport(2, "Foo")},
};

INSTANTIATE_TEST_SUITE_P(Protos, Vrml2Grammar, ::testing::ValuesIn(kProtoCases), CaseName());

using Vrml2Statements = Vrml2Test;

TEST_F(Vrml2Statements, EmptyFileWithoutHeader) {
  const ParseOutcome outcome = Parse("");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.tree, "Group{}");
}

TEST_F(Vrml2Statements, UseRefersToTheDefinedNode) {
  Parse(Vrml2File("DEF A Transform { } USE A"), [](SFNodeBase* root) {
    MFNode* children = nullptr;
    ASSERT_TRUE(root->GetFields()->GetField("children", children));
    ASSERT_EQ(children->Count(), 2u);
    ASSERT_EQ(children->Get(1)->GetValueClass(), ValueClass::SFNodeRef);
    EXPECT_EQ(static_cast<SFNodeRef*>(children->Get(1))->GetTarget(), children->Get(0));
  });
}

// Each file's PROTOs are its own: a file parsed while another's are still
// kept (an inline file read in the middle of its parent's read) knows none of
// them, and leaves the other's as they were.
TEST_F(Vrml2Statements, FilesParsedSideBySideKeepTheirProtosApart) {
  FileNodes parent;
  EXPECT_EQ(Parse(parent, Vrml2File("PROTO P [ ] { Box { } }\nP { }")).tree, "Group{children=[Box{}]}");
  FileNodes inlined;
  const ParseOutcome outcome = Parse(inlined, Vrml2File("P { }"));
  EXPECT_EQ(outcome.tree, "Group{children=[Unsupported{}]}");
  EXPECT_EQ(outcome.reports, NodeReport(2, "P"));
  EXPECT_NE(parent.protos.TopLevel("P"), nullptr);
  EXPECT_EQ(inlined.protos.TopLevel("P"), nullptr);
}

// Each open node takes three entries of the parser's stacks (its type token,
// its brace, the opened node) and each enclosing children list three more.
std::string NestedGroups(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "Group { children [\n";
  for (int i = 0; i < depth; ++i) text += "] }\n";
  return text;
}

TEST_F(Vrml2Statements, NestingBeyondTheParserStackStopsWithResult2) {
  const ParseOutcome outcome = Parse(Vrml2File("Shape { }\n" + NestedGroups(5000) + "Shape { }\n"));
  EXPECT_EQ(outcome.result, 2);
  EXPECT_EQ(outcome.tree, "Group{children=[Shape{}]}");
  EXPECT_EQ(outcome.reports, report::NestedTooDeeply(1669));  // the line at which the stacks ran out
}

TEST_F(Vrml2Statements, DeepNestingWithinTheStackIsRead) {
  std::size_t depth = 0;
  const ParseOutcome outcome = Parse(Vrml2File(NestedGroups(1600)), [&depth](SFNodeBase* node) {
    MFNode* children = nullptr;
    while (node->GetFields()->GetField("children", children) && children->Count() == 1) {
      node = children->Get(0);
      ++depth;
    }
  });
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(depth, 1600u);
  EXPECT_EQ(outcome.reports, "");
}

// A dropped node whose address stayed in the PlacedNodeMap would make the
// allocator's next node of that size "already placed": lost and leaked.
TEST_F(Vrml2Statements, NodesAfterProtoBodyWithDefAllReachTheTree) {
  std::string body = "PROTO Part [ ] { Group { children [ DEF Piece Shape { } Shape { } Shape { } ] } }\n";
  constexpr int kGroups = 300;
  for (int i = 0; i < kGroups; ++i) body += "Group { children [ Shape { } ] }\n";
  Parse(Vrml2File(body), [](SFNodeBase* root) {
    MFNode* children = nullptr;
    ASSERT_TRUE(root->GetFields()->GetField("children", children));
    ASSERT_EQ(children->Count(), static_cast<std::uint32_t>(kGroups));
    for (std::uint32_t i = 0; i < children->Count(); ++i) {
      MFNode* shapes = nullptr;
      ASSERT_TRUE(children->Get(i)->GetFields()->GetField("children", shapes));
      EXPECT_EQ(shapes->Count(), 1u) << "group " << i;
    }
  });
}

TEST_F(Vrml2Statements, NodesAfterDroppedFieldValueAllReachTheTree) {
  std::string body = "Transform { foo [ Group { children [ Shape { } Shape { } ] } ] }\n";
  constexpr int kGroups = 300;
  for (int i = 0; i < kGroups; ++i) body += "Group { children [ Shape { } ] }\n";
  const ParseOutcome outcome = Parse(Vrml2File(body), [](SFNodeBase* root) {
    MFNode* children = nullptr;
    ASSERT_TRUE(root->GetFields()->GetField("children", children));
    ASSERT_EQ(children->Count(), static_cast<std::uint32_t>(kGroups + 1));
    for (std::uint32_t i = 1; i < children->Count(); ++i) {
      MFNode* shapes = nullptr;
      ASSERT_TRUE(children->Get(i)->GetFields()->GetField("children", shapes));
      EXPECT_EQ(shapes->Count(), 1u) << "group " << i;
    }
  });
  EXPECT_EQ(outcome.reports, FieldReport(2, "foo", "Transform"));
}

// Each node an instance copies from its PROTO's body counts as built: its
// object and its field entries (the instance node itself is the one
// written). Here each instance copies two Transforms, one with a field.
TEST_F(Vrml2Statements, NodesCopiedForAnInstanceCountAsBuilt) {
  const std::string proto = "PROTO P [ ] { Group { children [ Transform { translation 1 2 3 } Transform { } ] } }\n";
  const auto built = [&](int instances) {
    std::string body = proto;
    for (int i = 0; i < instances; ++i) body += "P { }\n";
    const std::uint64_t before = TheMemoryBudget().Built();
    EXPECT_EQ(Parse(Vrml2File(body)).reports, "");
    return TheMemoryBudget().Built() - before;
  };
  const std::uint64_t perInstance = 2 * sizeof(SFNode) + FieldCollection::EntryBytes();
  EXPECT_EQ(built(1), perInstance);
  EXPECT_EQ(built(3), 3 * perInstance);
}

}  // namespace
