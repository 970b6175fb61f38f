// Numeric lists that the scanner reads in runs hold, bit for bit, what the
// same numbers give one token at a time (a PROTO field's default is read
// without runs), and report what they reported, at the same lines; also
// runs long enough to be read ahead and converted in chunks over threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "EnvironmentVariable.h"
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
// The same without hexadecimal, which ends a run (and is read as a token).
const char* const kRunFloatForms[] = {"7",    "+3",         "0.",           "-2.",         ".5",
                                      "+.25", "-0",         "1e3",          "1.E-2",       "2.5e+1",
                                      "00012", "2147483647", "-2147483648", "1.17549435e-38", "3.4028235e38",
                                      "1e-45", "0.1234567890123", "-123456.789"};
const char* const kRunIntegerForms[] = {"7",          "+3",          "-1",        "0",         "-0",   "00012",
                                        "2147483647", "-2147483648", "999999999", "1000000000", "4294967295"};
const std::string k51Digits(51, '7');
const char* const kSeparators[] = {" ", ",", "\t", "\n", " ,\n  ", " # a comment\n", ",,", "\n\n"};
// Without comments, which end a run: one run per read of the text ahead.
const char* const kRunSeparators[] = {" ", ",", "\t", "\n", " ,\n  ", ",,", "\n\n", "  "};

// count numbers of forms, tuple numbers to a line or so; long enough to
// cross the scanner's buffer several times, cutting numbers at its end.
template <std::size_t N, std::size_t S = 8>
std::string Numbers(const char* const (&forms)[N], std::size_t count,
                    const char* const (&separators)[S] = kSeparators) {
  std::string text;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    text += forms[(state >> 8) % N];
    text += separators[(state >> 20) % S];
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

class Vrml2NumberRuns : public Vrml2Test {
public:
  using Vrml2Test::Parse;
};

// Point and index lists read in runs, with each of threads, and one token
// at a time: the same values bit for bit, and the report after them at the
// same line.
void ExpectRunsAsTokens(Vrml2NumberRuns& test, const std::string& points, const std::string& indices,
                        std::size_t pointCount, std::size_t indexCount,
                        std::initializer_list<const char*> threads) {
  const std::string inRuns = "IndexedFaceSet { coord Coordinate { point [ " + points + " ] }\ncoordIndex [ " +
                             indices + " ]\nbogus 1\n}";
  const std::string oneByOne = "PROTO F [ field MFVec3f p [ " + points + " ]\nfield MFInt32 i [ " + indices +
                               " ] ]\n{ IndexedFaceSet { coord Coordinate { point IS p } coordIndex IS i } }\nF { }";
  Lists tokens;
  const ParseOutcome tokenOutcome =
      test.Parse(Vrml2File(oneByOne), [&](SFNodeBase* root) { tokens = ListsOf(root); });
  EXPECT_EQ(tokenOutcome.result, 0);
  EXPECT_EQ(tokens.points.size(), 3 * pointCount);
  EXPECT_EQ(tokens.indices.size(), indexCount);
  const int bogusLine = 2 + LineFeeds(points) + LineFeeds(indices) + 2;
  for (const char* count : threads) {
    SCOPED_TRACE(std::string("threads ") + count);
    const EnvironmentVariable variable("TESSARO_THREADS", count);
    Lists runs;
    const ParseOutcome runOutcome = test.Parse(Vrml2File(inRuns), [&](SFNodeBase* root) { runs = ListsOf(root); });
    EXPECT_EQ(runOutcome.result, 0);
    EXPECT_TRUE(SameBits(runs.points, tokens.points));
    EXPECT_EQ(runs.indices, tokens.indices);
    EXPECT_EQ(runOutcome.reports, report::UnsupportedField(bogusLine + 1, "bogus", "IndexedFaceSet"));
  }
}

TEST_F(Vrml2NumberRuns, ListsHoldWhatTokenByTokenGives) {
  ExpectRunsAsTokens(*this, Numbers(kFloatForms, 3 * 20000), Numbers(kIntegerForms, 50000), 20000, 50000, {""});
}

// Megabytes of numbers without comments: runs read ahead of the scanner's
// buffer, past the longest text read ahead at once, cut in chunks that
// split numbers and lines between them, over one thread and several.
TEST_F(Vrml2NumberRuns, LongListsInChunksHoldWhatTokenByTokenGives) {
  ExpectRunsAsTokens(*this, Numbers(kRunFloatForms, 3 * 150000, kRunSeparators),
                     Numbers(kRunIntegerForms, 1200000, kRunSeparators), 150000, 1200000, {"1", "4", "13"});
}

// A number that ends a long run far into it, in a later chunk: reported at
// its line, as its own token reports it.
struct LateStopCase {
  const char* name;
  bool integers;     // a coordIndex list, else a point list
  std::string stop;  // written in place of one number
  MessageId report;  // 0: the syntax error alone
};

const LateStopCase kLateStops[] = {
    {"MalformedInteger", true, std::string(51, '1'), kMsgBadInteger},
    {"IntegerBeyond32Bits", true, "-4294967296", kMsgIntegerOutOfRange},
    {"FloatInIntegers", true, "2.5", MessageId(0)},
    {"FloatBeyondSinglePrecision", false, "4e38", kMsgFloatOutOfRange},
    {"Word", false, "x", MessageId(0)},
};

TEST_F(Vrml2NumberRuns, StopLateInALongRunIsReportedAtItsLine) {
  const EnvironmentVariable variable("TESSARO_THREADS", "4");
  for (const LateStopCase& c : kLateStops) {
    SCOPED_TRACE(c.name);
    std::string numbers = c.integers ? Numbers(kRunIntegerForms, 300000, kRunSeparators)
                                     : Numbers(kRunFloatForms, 3 * 100000, kRunSeparators);
    // At the start of a number some way into the last quarter.
    std::size_t at = numbers.size() * 7 / 8;
    while (numbers[at - 1] != ' ' && numbers[at - 1] != '\n' && numbers[at - 1] != '\t' && numbers[at - 1] != ',') ++at;
    numbers.insert(at, c.stop + " ");
    const std::string field = c.integers ? "IndexedFaceSet { coordIndex [ " : "Coordinate { point [ ";
    const ParseOutcome outcome = Parse(Vrml2File(field + numbers + " ] }"));
    const int line = 2 + LineFeeds(numbers.substr(0, at));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.reports, (c.report != MessageId(0) ? report::AtLine(line, c.report) : std::string()) +
                                   report::SyntaxError(line));
  }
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
