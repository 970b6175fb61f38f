// Inputs meant to break the VRML 2 reader: every prefix of a rich file, the
// file with each token replaced, deep nesting of every kind, huge tokens and
// long lists. Each must end cleanly (the sanitizer build sees leaks and stray
// accesses), leave no node open, and keep what was complete.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "SFNode.h"
#include "ReportTexts.h"
#include "Vrml2Fixture.h"

namespace {

const char kRichScene[] = R"(#VRML V2.0 utf8
# One of nearly every construct.
PROTO Part [ field SFVec3f size 1 1 1 exposedField SFNode n DEF InProto Box { } eventIn SFBool go ] {
  Group { children [ DEF Piece Shape { geometry Box { size IS size } } ] }
  ROUTE A.x TO B.y
}
EXTERNPROTO Far [ field SFFloat f eventOut SFTime t ] [ "far.wrl#Far" "other.wrl" ]
DEF Root Transform {
  translation 1 2 3 rotation 0 1 0 1.5 scale 1 1 1
  children [
    Shape {
      appearance Appearance {
        material Material { diffuseColor 1 0 0 transparency 0.5 }
        texture PixelTexture { image 2 1 3 0xFF0000 0x00FF00 }
      }
      geometry IndexedFaceSet {
        coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] }
        coordIndex [ 0 1 2 -1 ] creaseAngle 0.5 solid FALSE
        texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1 ] }
      }
    }
    Script { url "s.js" field SFBool on TRUE eventOut SFTime t }
    TimeSensor { cycleInterval 2 loop TRUE }
    Foo { bar [ 1 2 3 4 "s" TRUE NULL Sphere { } ] }
    DEF InScene Box { } USE InScene
    Part { size 2 2 2 }
    WorldInfo { info [ "a" "b" ] title "t" }
    NavigationInfo { type "EXAMINE" avatarSize [ 0.25 1.6 0.75 ] }
    Transform { foo 1 2 children Shape { geometry NULL } }
  ]
}
USE Root
ROUTE Root.translation_changed TO X.set_translation
)";

// The words of text outside comment lines.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    for (std::string word; in >> word && word[0] != '#';) words.push_back(word);
  }
  return words;
}

std::string Join(const std::vector<std::string>& words) {
  std::string text = "#VRML V2.0 utf8\n";
  for (const std::string& word : words) text += word + " ";
  return text;
}

using Vrml2Robustness = Vrml2Test;

TEST_F(Vrml2Robustness, WholeRichSceneReads) {
  const ParseOutcome outcome = Parse(kRichScene);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_NE(outcome.tree.find("USE(Box)"), std::string::npos) << outcome.tree;
  EXPECT_NE(outcome.tree.find("Image(2x1x3: 16711680 65280)"), std::string::npos);
}

TEST_F(Vrml2Robustness, EveryPrefixEndsCleanly) {
  const std::string scene = kRichScene;
  for (std::size_t length = 0; length <= scene.size(); ++length) {
    const ParseOutcome outcome = Parse(scene.substr(0, length));
    ASSERT_TRUE(outcome.result == 0 || outcome.result == 1) << "prefix of " << length;
    ASSERT_EQ(outcome.tree.rfind("Group{", 0), 0u) << "prefix of " << length;
  }
}

TEST_F(Vrml2Robustness, EveryTokenReplacedEndsCleanly) {
  const std::vector<std::string> words = Words(kRichScene);
  const char* const replacements[] = {"{",  "}",     "[",   "]", "DEF", "USE", "NULL", "IS", "PROTO",
                                      "\"s\"", "7", "1.5", "x", "Box", "children", "Script", "TO"};
  for (std::size_t at = 0; at < words.size(); ++at) {
    std::vector<std::string> dropped = words;
    dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(at));
    ASSERT_NE(Parse(Join(dropped)).result, -1);
    for (const char* replacement : replacements) {
      std::vector<std::string> mutated = words;
      mutated[at] = replacement;
      const ParseOutcome outcome = Parse(Join(mutated));
      ASSERT_TRUE(outcome.result == 0 || outcome.result == 1) << at << " -> " << replacement;
    }
  }
}

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

struct DeepCase {
  const char* name;
  std::string open;
  std::string close;
  std::string reports = "";  // before the stop, which is on line 3 with the nesting
};

void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }

const DeepCase kDeepCases[] = {
    {"Groups", "Group { children [ ", "] } "},
    {"Shapes", "Shape { geometry ", "} "},
    {"UnsupportedNodes", "Foo { bar ", "} ", report::UnsupportedNode(3, "Foo")},
    {"UnknownFieldsOfKnownNodes", "Group { foo ", "} "},
    {"ProtoBodies", "PROTO P [ ] { Group { ", "} } "},
    {"DefNames", "DEF N Group { children ", "} "},
    {"Scripts", "Script { f ", "} ", report::UnsupportedNode(3, "Script")},
};

class Vrml2DeepInput : public Vrml2Test, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(Vrml2DeepInput, BeyondTheParserStackEndsWithResult2) {
  const DeepCase& c = GetParam();
  const ParseOutcome outcome =
      Parse(Vrml2File("Shape { }\n" + Repeat(c.open, 6000) + "Box { } " + Repeat(c.close, 6000)));
  EXPECT_EQ(outcome.result, 2);
  EXPECT_EQ(outcome.tree, "Group{children=[Shape{}]}");
  EXPECT_EQ(outcome.reports, c.reports + report::NestedTooDeeply(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, Vrml2DeepInput, ::testing::ValuesIn(kDeepCases), CaseName());

TEST_F(Vrml2Robustness, HugeNumberIsRejected) {
  const ParseOutcome outcome =
      Parse(Vrml2File("Coordinate { point [ 1 2 " + std::string(1 << 20, '9') + " ] }"));
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.reports.rfind(report::AtLine(2, kMsgBadInteger), 0), 0u);
}

TEST_F(Vrml2Robustness, HugeIdentifierIsOneName) {
  const std::string name(1 << 20, 'n');
  const ParseOutcome outcome = Parse(Vrml2File("DEF " + name + " Box { } Shape { geometry USE " + name + " }"));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.tree, "Group{children=[Box{} Shape{geometry=USE(Box)}]}");
}

TEST_F(Vrml2Robustness, LongListsKeepEveryElementInOrder) {
  constexpr int kPoints = 200000;
  std::string points;
  for (int i = 0; i < kPoints; ++i) points += std::to_string(i) + " 0.5 -" + std::to_string(i) + ",\n";
  std::string indices;
  for (int i = 0; i < kPoints; ++i) indices += std::to_string(i) + " ";
  const std::string text = "IndexedFaceSet { coord Coordinate { point [ " + points + " ] } coordIndex [ " +
                           indices + " ] }";
  const ParseOutcome outcome = Parse(Vrml2File(text), [](SFNodeBase* root) {
    MFNode* children = nullptr;
    ASSERT_TRUE(root->GetFields()->GetField("children", children));
    SFNodeBase* faces = children->Get(0);
    MFInt32* coordIndex = nullptr;
    SFNodeBase* coord = nullptr;
    ASSERT_TRUE(faces->GetFields()->GetField("coordIndex", coordIndex));
    ASSERT_TRUE(faces->GetFields()->GetField("coord", coord));
    MFVec3f* point = nullptr;
    ASSERT_TRUE(coord->GetFields()->GetField("point", point));
    ASSERT_EQ(point->Count(), static_cast<std::uint32_t>(kPoints));
    ASSERT_EQ(coordIndex->Count(), static_cast<std::uint32_t>(kPoints));
    EXPECT_EQ(point->At(kPoints - 1), SFVec3f(kPoints - 1, 0.5f, -(kPoints - 1)));
    EXPECT_EQ(coordIndex->At(12345).Get(), 12345);
  });
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.reports, "");
}

}  // namespace
