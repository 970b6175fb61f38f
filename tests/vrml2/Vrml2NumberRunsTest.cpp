// Numeric lists that the scanner reads in runs hold, bit for bit, what the
// same numbers give one token at a time (a PROTO field's default is read
// without runs), and report what they reported, at the same lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "ReportTexts.h"
#include "SFNode.h"
#include "Vrml2Fixture.h"

namespace {

// Every written form of a number, and the separators between them.
const char* const kFloatForms[] = {"7", "+3", "0.", "-2.", ".5", "+.25", "-0", "1e3", "1.E-2", "2.5e+1",
                                   "00012", "0x1F", "-0x10", "2147483647", "-2147483648", "1.17549435e-38",
                                   "3.4028235e38", "1e-45", "0.1234567890123", "-123456.789"};
const char* const kIntegerForms[] = {"7", "+3", "-1", "0", "-0", "00012", "0x1F", "0XfF", "-0x10",
                                     "2147483647", "-2147483648", "999999999", "1000000000"};
const std::string k51Digits(51, '7');
const char* const kSeparators[] = {" ", ",", "\t", "\n", " ,\n  ", " # a comment\n", ",,", "\n\n"};

// count numbers of forms, tuple numbers to a line or so; long enough to
// cross the scanner's buffer several times, cutting numbers at its end.
template <std::size_t N>
std::string Numbers(const char* const (&forms)[N], std::size_t count) {
  std::string text;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    text += forms[(state >> 8) % N];
    text += kSeparators[(state >> 20) % (sizeof kSeparators / sizeof kSeparators[0])];
  }
  return text;
}

int LineFeeds(const std::string& text) {
  int count = 0;
  for (const char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

struct Lists {
  std::vector<float> points;
  std::vector<std::int32_t> indices;
};

Lists ListsOf(SFNodeBase* root) {
  Lists lists;
  MFNode* children = nullptr;
  if (!root->GetFields()->GetField("children", children) || children->Count() == 0) return lists;
  SFNodeBase* faces = children->Get(0);
  MFInt32* coordIndex = nullptr;
  SFNodeBase* coord = nullptr;
  MFVec3f* point = nullptr;
  if (faces->GetFields()->GetField("coordIndex", coordIndex)) {
    for (std::uint32_t i = 0; i < coordIndex->Count(); ++i) lists.indices.push_back(coordIndex->At(i).Get());
  }
  if (faces->GetFields()->GetField("coord", coord) && coord->GetFields()->GetField("point", point)) {
    for (std::uint32_t i = 0; i < point->Count(); ++i) {
      for (int k = 0; k < 3; ++k) lists.points.push_back(point->At(i).GetComponent(k));
    }
  }
  return lists;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

class Vrml2NumberRuns : public Vrml2Test {};

TEST_F(Vrml2NumberRuns, ListsHoldWhatTokenByTokenGives) {
  const std::string points = Numbers(kFloatForms, 3 * 20000);
  const std::string indices = Numbers(kIntegerForms, 50000);
  const std::string inRuns = "IndexedFaceSet { coord Coordinate { point [ " + points + " ] }\ncoordIndex [ " +
                             indices + " ]\nbogus 1\n}";
  const std::string oneByOne = "PROTO F [ field MFVec3f p [ " + points + " ]\nfield MFInt32 i [ " + indices +
                               " ] ]\n{ IndexedFaceSet { coord Coordinate { point IS p } coordIndex IS i } }\nF { }";
  Lists runs;
  Lists tokens;
  const ParseOutcome runOutcome = Parse(Vrml2File(inRuns), [&](SFNodeBase* root) { runs = ListsOf(root); });
  const ParseOutcome tokenOutcome = Parse(Vrml2File(oneByOne), [&](SFNodeBase* root) { tokens = ListsOf(root); });
  EXPECT_EQ(runOutcome.result, 0);
  EXPECT_EQ(tokenOutcome.result, 0);
  EXPECT_EQ(tokens.points.size(), 3u * 20000u);
  EXPECT_EQ(tokens.indices.size(), 50000u);
  EXPECT_TRUE(SameBits(runs.points, tokens.points));
  EXPECT_EQ(runs.indices, tokens.indices);
  const int bogusLine = 2 + LineFeeds(points) + LineFeeds(indices) + 2;
  EXPECT_EQ(runOutcome.reports, report::UnsupportedField(bogusLine + 1, "bogus", "IndexedFaceSet"));
}

const ParseCase kRunCases[] = {
    {"CommentInsideATuple", "Coordinate { point [ 1 2 # c\n 3 4 5 6, 7 8 9 ] }", 0,
     "Group{children=[Coordinate{point=MFVec3f[(1 2 3), (4 5 6), (7 8 9)]}]}", ""},
    {"TupleLeftShortBeforeTheBracket", "Coordinate { point [ 1 2 3\n4 5 6\n7 8\n] }", 1, "Group{}",
     report::SyntaxError(5)},
    {"WordAfterARun", "Coordinate { point [ 1 2 3\n4 5 6 x\n] }", 1, "Group{}", report::SyntaxError(3)},
    {"IntegerBeyond32BitsIsReported", "IndexedFaceSet { coordIndex [ 0 1 2\n3 4294967298 5 ] }", 1, "Group{}",
     report::AtLine(3, kMsgIntegerOutOfRange) + report::SyntaxError(3)},
    {"IntegerBeyond32BitsInAFloatRun", "Coordinate { point [ 1 2 3\n4 5 4294967296 ] }", 1, "Group{}",
     report::AtLine(3, kMsgIntegerOutOfRange) + report::SyntaxError(3)},
    {"FloatBeyondSinglePrecisionIsReported", "Coordinate { point [ 1 2 3\n4\n1e39 6 ] }", 1, "Group{}",
     report::AtLine(4, kMsgFloatOutOfRange) + report::SyntaxError(4)},
    {"IntegersOfAll32Bits", "IndexedFaceSet { coordIndex [ 0xFFFFFFFF 4294967295 -2147483648 0x80000000 ] }", 0,
     "Group{children=[IndexedFaceSet{coordIndex=MFInt32[-1, -1, -2147483648, -2147483648]}]}", ""},
    {"RejectedIntegerAfterARun", "IndexedFaceSet { coordIndex [ 0 1 2\n3\n" + k51Digits + " 5 ] }", 1, "Group{}",
     report::AtLine(4, kMsgBadInteger) + report::SyntaxError(4)},
    {"RejectedIntegerInAFloatRun", "Coordinate { point [ 1 2 3\n4 5 " + k51Digits + " ] }", 1, "Group{}",
     report::AtLine(3, kMsgBadInteger) + report::SyntaxError(3)},
    {"FloatAfterAnIntegerRun", "IndexedFaceSet { coordIndex [ 0 1 2\n3 4.5 ] }", 1, "Group{}",
     report::SyntaxError(3)},
    {"NumberGluedToAWord", "Coordinate { point [ 1 2 3 4 5 6a ] }", 1, "Group{}", report::SyntaxError(2)},
    {"LinesAfterARunCount", "Group { }\nCoordinate { point [ 1 2 3,\n4 5 6,\n7 8 9 ]\n}\n}", 1,
     "Group{children=[Group{} Coordinate{point=MFVec3f[(1 2 3), (4 5 6), (7 8 9)]}]}", report::SyntaxError(7)},
    {"ListAtTheEndOfInputWithoutLineFeed", "Coordinate { point [ 1 2 3 4 5 6", 1, "Group{}",
     report::SyntaxError(2)},
    {"EveryListKind",
     "Extrusion { orientation [ 0 1 0 1.5, 1 0 0 -1 ] crossSection [ 0 0 1 .5 ] }\n"
     "ElevationGrid { height [ 1 2.5, -3 ] } Color { color [ 1 0 0 0 1 0 ] }",
     0,
     "Group{children=[Extrusion{orientation=MFRotation[(0 1 0 1.5), (1 0 0 -1)] "
     "crossSection=MFVec2f[(0 0), (1 0.5)]} ElevationGrid{height=MFFloat[1, 2.5, -3]} "
     "Color{color=MFColor[(1 0 0), (0 1 0)]}]}",
     ""},
    {"FieldNameThenBracketOutsideAValue", "Transform { children IS translation [ 1 2 3 ] }", 1, "Group{}",
     report::SyntaxError(2)},
};

using Vrml2RunCases = Vrml2Cases;

TEST_P(Vrml2RunCases, ResultTreeAndReports) { ExpectCase(); }

INSTANTIATE_TEST_SUITE_P(Cases, Vrml2RunCases, ::testing::ValuesIn(kRunCases), CaseName());

}  // namespace
