// The VRML 1 grammar: where the tree's nodes go, the moments at which nodes
// open and close (which the scanner's classification depends on), DEF and
// USE, the reports of unsupported nodes, unknown fields and syntax errors,
// the parser's stack limit, and nesting as deep as a file is long.
#include <gtest/gtest.h>

#include <string>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "ParseStack.h"
#include "SFNodeRef.h"
#include "Vrml1Fixture.h"

namespace {

std::string Line(int line, const std::string& text) { return "Line " + std::to_string(line) + ":  " + text + "\n"; }
std::string Unsupported(int line, const std::string& type) {
  return Line(line, LoadFormattedMessage(kMsgUnsupportedNode, type));
}
// An unknown field's report: the host sees only its line.
std::string UnknownField(int line) { return Line(line, ""); }
std::string SyntaxError() { return LoadMessage(kMsgInvalidVrml) + "\n"; }
std::string InternalError() { return LoadMessage(kMsgInternalError) + "\n"; }

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

bool IsReference(SFNodeBase* node) { return node != nullptr && node->GetValueClass() == ValueClass::SFNodeRef; }

using Vrml1Grammar = Vrml1Fixture;

TEST_F(Vrml1Grammar, AnEmptyFileGivesARootGroupWithoutChildren) {
  EXPECT_EQ(Parse(""), 0);
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Root()->GetType(), NodeTypeId::Group);
  EXPECT_TRUE(Children(Root()).empty());
  EXPECT_EQ(Reports(), "");
}

TEST_F(Vrml1Grammar, ASeparatorIsAGroupWithItsHiddenField) {
  EXPECT_EQ(Parse("Separator { }"), 0);
  ASSERT_EQ(Children(Root()).size(), 1u);
  SFNodeBase* group = ChildAt(Root(), 0);
  EXPECT_EQ(group->GetType(), NodeTypeId::Group);
  ASSERT_NE(OwnField<SFBool>(group, "ParserBlackBox_bTransformOnly"), nullptr);
  EXPECT_EQ(OwnField<SFBool>(group, "ParserBlackBox_bTransformOnly")->Get(), 0);
  EXPECT_TRUE(Children(group).empty());
}

// The first word of a body is classified against the node that just opened,
// the first word after a body against the node around it: the opening and
// closing actions run before the next token is read.
TEST_F(Vrml1Grammar, NodesOpenAndCloseBeforeTheNextTokenIsRead) {
  EXPECT_EQ(Parse("Separator {\n"
                  "  Cube { width 4 } width\n"
                  "  3\n"
                  "}\n"),
            0);
  SFNodeBase* shape = ChildAt(ChildAt(Root(), 0), 0);
  EXPECT_EQ(Components(OwnField<SFVec3f>(NodeField(shape, "geometry"), "size")), (std::vector<float>{4, 2, 2}));
  // The second width is the Separator's unknown field, reported with the
  // line being read when the field ends.
  EXPECT_EQ(Reports(), UnknownField(5));
}

TEST_F(Vrml1Grammar, ATransformNestsWhatFollowsItUpToTheEndOfItsSeparator) {
  EXPECT_EQ(Parse("Separator { Transform { } Cube { } } Sphere { }"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);  // the Separator, the sphere's Shape and its geometry's reference
  SFNodeBase* transform = ChildAt(top[0], 0);
  EXPECT_EQ(transform->GetType(), NodeTypeId::Transform);
  EXPECT_EQ(ChildAt(transform, 0)->GetType(), NodeTypeId::Shape);
  EXPECT_EQ(top[1]->GetType(), NodeTypeId::Shape);
  EXPECT_EQ(NodeField(top[1], "geometry")->GetType(), NodeTypeId::Sphere);
}

// A shape at file level: its Shape is placed at its opening brace, and its
// statement offers the geometry to the root as well. The geometry stays
// owned by its Shape alone; the root gets a reference, which the traverser
// ignores as it ignores geometry outside a Shape.
TEST_F(Vrml1Grammar, AShapeAtFileLevelIsOwnedOnce) {
  EXPECT_EQ(Parse("DEF A Cube { } USE A"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);
  SFNodeBase* box = NodeField(top[0], "geometry");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetType(), NodeTypeId::Box);
  ASSERT_TRUE(IsReference(top[1]));
  EXPECT_EQ(static_cast<SFNodeRef*>(top[1])->GetTarget(), box);
  ASSERT_TRUE(IsReference(top[2]));
  EXPECT_EQ(static_cast<SFNodeRef*>(top[2])->GetTarget(), box);
}

TEST_F(Vrml1Grammar, AUseInsideABodyPlacesNothing) {
  EXPECT_EQ(Parse("Separator { DEF S Separator { Sphere { } } USE S }"), 0);
  SFNodeBase* outer = ChildAt(Root(), 0);
  ASSERT_EQ(Children(outer).size(), 1u);
  EXPECT_FALSE(IsReference(ChildAt(outer, 0)));
  EXPECT_EQ(Children(ChildAt(outer, 0)).size(), 1u);
}

TEST_F(Vrml1Grammar, AUseAtFileLevelFollowsTheNodesPlacedSoFarOutsideFileLevelTransforms) {
  EXPECT_EQ(Parse("DEF S Separator { } Translation { } USE S"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[1]->GetType(), NodeTypeId::Transform);
  ASSERT_TRUE(IsReference(top[2]));
  EXPECT_EQ(static_cast<SFNodeRef*>(top[2])->GetTarget(), top[0]);
}

// An unknown node inside a body is dropped at its "}", but a DEF may have
// named it: it stays alive until the read ends, so the later USE refers to
// a live node.
TEST_F(Vrml1Grammar, ADroppedUnknownNodeOutlivesItsUse) {
  EXPECT_EQ(Parse("Separator { DEF X Foo { } } USE X"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 2u);
  ASSERT_TRUE(IsReference(top[1]));
  EXPECT_EQ(top[1]->GetType(), NodeTypeId::Unsupported);
  EXPECT_TRUE(Children(top[1]).empty());
  EXPECT_EQ(DiscardedNodes::Instance().Count(), 1u);
  EXPECT_EQ(Reports(), Unsupported(2, "Foo"));
}

TEST_F(Vrml1Grammar, AnUnknownNodeAtFileLevelJoinsTheRoot) {
  EXPECT_EQ(Parse("Foo { Cube { } }"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 2u);  // the cube's Shape, placed at its "{", then Foo at its "}"
  EXPECT_EQ(top[0]->GetType(), NodeTypeId::Shape);
  EXPECT_EQ(top[1]->GetType(), NodeTypeId::Unsupported);
  EXPECT_FALSE(IsReference(top[1]));
}

TEST_F(Vrml1Grammar, ARedefinedNameReachesTheLaterNode) {
  EXPECT_EQ(Parse("Separator { DEF A Sphere { } } DEF A Separator { } USE A"), 0);
  const std::vector<SFNodeBase*> top = Children(Root());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(static_cast<SFNodeRef*>(top[2])->GetTarget(), top[1]);
}

TEST_F(Vrml1Grammar, UnsupportedNodesAreReportedOncePerNode) {
  struct Case {
    const char* body;
    std::string reports;
  };
  const Case cases[] = {
      {"Separator {\n  Foo {\n    Cube { }\n  }\n}", Unsupported(3, "Foo")},
      {"Foo { Bar { } }", Unsupported(2, "Foo")},
      {"PerspectiveCamera { Foo { } } Info { Bar { } }", ""},
      {"Foo { } Bar { }", Unsupported(2, "Foo") + Unsupported(2, "Bar")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.body), 0) << c.body;
    EXPECT_EQ(Reports(), c.reports) << c.body;
    TheErrorManager().ClearReports();
  }
}

TEST_F(Vrml1Grammar, TheChildrenOfAnUnknownNodeGoToTheEnclosingGroup) {
  EXPECT_EQ(Parse("Separator { Foo { Cube { } } }"), 0);
  SFNodeBase* group = ChildAt(Root(), 0);
  ASSERT_EQ(Children(group).size(), 1u);
  EXPECT_EQ(ChildAt(group, 0)->GetType(), NodeTypeId::Shape);
}

TEST_F(Vrml1Grammar, UnknownFieldsAreDroppedAndReportedForKnownNodesOnly) {
  struct Case {
    const char* body;
    std::string reports;
  };
  const Case cases[] = {
      {"Separator { Cube { color 1 0 0 } }", UnknownField(2)},
      {"Info { string \"made by hand\" } PerspectiveCamera { position 0 0 10 }", ""},
      {"Foo { bar 1 baz [ 1 2 3 4 5 \"x\" TRUE ( A | B ) w ] }", Unsupported(2, "Foo")},
      {"Separator { x [ 1 2 3 4 5 ] }", UnknownField(2)},
      {"Separator { x ( ) y SIDES|BOTTOM z \"s\" w FALSE }", Repeat(UnknownField(2), 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.body), 0) << c.body;
    EXPECT_EQ(Reports(), c.reports) << c.body;
    TheErrorManager().ClearReports();
  }
}

// Whatever the value ends with, the report names the line of the token that
// follows it, here the "}" on the next line (the parser needs that token to
// end a run of numbers, but not to end a string or a bracketed list).
TEST_F(Vrml1Grammar, AnUnknownFieldIsReportedWithTheLineOfTheTokenAfterItsValue) {
  const char* const values[] = {"1 2", "\"s\"", "TRUE", "[ 1 ]", "[ ]", "( A | B )", "( )", "A", "A { }"};
  for (const char* value : values) {
    const std::string body = std::string("Separator {\n  x ") + value + "\n}";
    EXPECT_EQ(Parse(body), 0) << body;
    EXPECT_EQ(Reports(), UnknownField(4)) << body;
    TheErrorManager().ClearReports();
  }
  // The report comes before those that the next token itself brings.
  EXPECT_EQ(Parse("Separator { x \"s\"\nFoo { } y \"t\"\n" + std::string(51, '9') + " }"), 1);
  EXPECT_EQ(Reports(), UnknownField(3) + Unsupported(3, "Foo") + Line(4, LoadMessage(kMsgBadInteger)) +
                           UnknownField(4) + SyntaxError());
}

// A braced body in an unknown field's value is read against the innermost
// open node: its fields go to that node, its nodes are placed.
TEST_F(Vrml1Grammar, ABracedValueIsReadLikeABody) {
  EXPECT_EQ(Parse("Separator { Cube { x y { width 5 } } other z { Sphere { } } }"), 0);
  SFNodeBase* group = ChildAt(Root(), 0);
  ASSERT_EQ(Children(group).size(), 2u);
  EXPECT_EQ(Components(OwnField<SFVec3f>(NodeField(ChildAt(group, 0), "geometry"), "size")),
            (std::vector<float>{5, 2, 2}));
  EXPECT_EQ(NodeField(ChildAt(group, 1), "geometry")->GetType(), NodeTypeId::Sphere);
  EXPECT_EQ(Reports(), UnknownField(2) + UnknownField(2));
}

TEST_F(Vrml1Grammar, SyntaxErrorsStopTheParseAndKeepWhatWasPlaced) {
  struct Case {
    const char* body;
    std::string reports;
    std::size_t rootChildren;
  };
  const Case cases[] = {
      // The reserved words are accepted nowhere.
      {"Separator { }\nFoo { fields [ SFFloat a ] a 1 }", Unsupported(3, "Foo") + SyntaxError(), 1},
      {"Separator { SFFloat }", SyntaxError(), 1},
      {"DEF isA Separator { }", SyntaxError(), 0},
      // At most four numbers without brackets.
      {"Separator { x 1 2 3 4 5 }", UnknownField(2) + SyntaxError(), 1},
      // A field value of the wrong shape or length.
      {"MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 }", SyntaxError(), 1},
      {"Material { diffuseColor [ 1 0 0, 0 1 ] }", SyntaxError(), 1},
      {"Transform { translation 1 2 }", SyntaxError(), 1},
      {"Info { string 1 } Separator { renderCulling \"ON\" }", SyntaxError(), 2},
      // A name that the scanner classified as something else.
      {"DEF Cube Separator { }", SyntaxError(), 0},
      {"Cone { parts 1 }", SyntaxError(), 1},
      // The end of input inside a node.
      {"Separator { Separator {", SyntaxError(), 1},
      {"}", SyntaxError(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.body), 1) << c.body;
    EXPECT_EQ(Reports(), c.reports) << c.body;
    EXPECT_EQ(Children(Root()).size(), c.rootChildren) << c.body;
    EXPECT_EQ(NodeStack().Size(), 0u);
    EXPECT_EQ(GroupStack().Size(), 0u);
    TheErrorManager().ClearReports();
  }
}

TEST_F(Vrml1Grammar, AUseOfAnUndefinedNameIsAnInternalError) {
  EXPECT_EQ(Parse("Sphere { }\nUSE B\nCone { }"), 1);
  EXPECT_EQ(Reports(), InternalError());
  EXPECT_EQ(Children(Root()).size(), 2u);  // the sphere's Shape and its geometry's reference
  EXPECT_EQ(Parse("DEF A Separator { USE A }"), 1);
}

TEST_F(Vrml1Grammar, ARejectedLiteralEndsTheInput) {
  const std::string digits51(51, '9');
  EXPECT_EQ(Parse("Sphere { }\n" + digits51), 0);
  EXPECT_EQ(Reports(), Line(3, LoadMessage(kMsgBadInteger)));
  TheErrorManager().ClearReports();
  EXPECT_EQ(Parse("Separator {\nSphere { radius " + digits51 + " } }"), 1);
  EXPECT_EQ(Reports(), Line(3, LoadMessage(kMsgBadInteger)) + SyntaxError());
}

TEST_F(Vrml1Grammar, TheParserStackHoldsEmptySeparatorsNested3332Deep) {
  EXPECT_EQ(Parse(Repeat("Separator {\n", 3332) + Repeat("}\n", 3332)), 0);
  EXPECT_EQ(Reports(), "");
  EXPECT_EQ(Parse(Repeat("Separator {\n", 3333) + Repeat("}\n", 3333)), 2);
  EXPECT_EQ(Reports(), SyntaxError());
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
