// VRML 1 numeric lists that the scanner reads in runs hold, bit for bit,
// what the same numbers give one token at a time (a comment after every
// number leaves no run of a whole point), and report what they reported,
// at the same lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "EnvironmentVariable.h"
#include "MFBaseValue.h"
#include "ReportCapture.h"
#include "ReportTexts.h"
#include "Vrml1Fixture.h"

namespace {

const char* const kFloatForms[] = {"7", "+3", "0.", "-2.", ".5", "+.25", "-0", "1e3", "1.E-2", "2.5e+1",
                                   "010", "0x1F", "-0x10", "2147483647", "-2147483648", "1.17549435e-38",
                                   "3.4028235e38", "1e-45", "0.1234567890123", "-123456.789"};
const char* const kSeparators[] = {" ", ",", "\t", "\n", " ,\n  ", " # a comment\n", ",,", "\n\n"};
// Without comments and hexadecimal, which end a run: long runs, read ahead
// and in chunks.
const char* const kRunSeparators[] = {" ", ",", "\t", "\n", " ,\n  ", ",,", "\n\n", "  "};
const char* const kRunFloatForms[] = {"7",          "+3",          "0.",        "-2.",    ".5",
                                      "+.25",       "-0",          "1e3",       "1.E-2",  "2.5e+1",
                                      "010",        "2147483647",  "-2147483648", "1.17549435e-38",
                                      "3.4028235e38", "1e-45",     "0.1234567890123", "-123456.789"};

enum class Between { Separators, RunSeparators, Comments };

// count numbers, of the forms without hexadecimal when plain, each followed
// by one of the separators, or by a comment and a line feed.
std::string Numbers(std::size_t count, Between between, bool plain) {
  std::string text;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    if (plain) {
      text += kRunFloatForms[(state >> 8) % (sizeof kRunFloatForms / sizeof kRunFloatForms[0])];
    } else {
      text += kFloatForms[(state >> 8) % (sizeof kFloatForms / sizeof kFloatForms[0])];
    }
    const std::size_t separator = (state >> 20) % 8;
    text += between == Between::Comments        ? " # one by one\n"
            : between == Between::RunSeparators ? kRunSeparators[separator]
                                                : kSeparators[separator];
  }
  return text;
}

int LineFeeds(const std::string& text) {
  int count = 0;
  for (const char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

class Vrml1NumberRuns : public Vrml1Fixture {
public:
  // The points of the face set of body's first shape, and the reports.
  std::vector<float> PointsOf(const std::string& body, std::string& reports) {
    EXPECT_EQ(Parse(body), 0);
    reports = TakeReports();
    for (SFNodeBase* child : Children(Root())) {
      SFNodeBase* faces = NodeField(child, "geometry");
      const MFVec3f* point = faces != nullptr ? OwnField<MFVec3f>(NodeField(faces, "coord"), "point") : nullptr;
      if (point != nullptr) return Points(point);
    }
    return std::vector<float>();
  }
};

// points numbers read in runs over each of threads, and one token at a
// time: the same values bit for bit, and the report after them at its line.
void ExpectRunsAsTokens(Vrml1NumberRuns& test, std::size_t points, Between between, bool plain,
                        std::initializer_list<const char*> threads) {
  const std::string inRuns = Numbers(3 * points, between, plain);
  const std::string oneByOne = Numbers(3 * points, Between::Comments, plain);
  const auto body = [](const std::string& numbers) {
    return "Coordinate3 { point [ " + numbers + " ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2, -1 ]\nbogus 1\n}";
  };
  std::string tokenReports;
  const std::vector<float> tokens = test.PointsOf(body(oneByOne), tokenReports);
  ASSERT_EQ(tokens.size(), 3 * points);
  for (const char* count : threads) {
    SCOPED_TRACE(std::string("threads ") + count);
    const EnvironmentVariable variable("TESSARO_THREADS", count);
    std::string runReports;
    const std::vector<float> runs = test.PointsOf(body(inRuns), runReports);
    ASSERT_EQ(runs.size(), tokens.size());
    EXPECT_EQ(std::memcmp(runs.data(), tokens.data(), runs.size() * sizeof(float)), 0);
    EXPECT_EQ(runReports, report::UnsupportedField(2 + LineFeeds(inRuns) + 3, "bogus", "IndexedFaceSet"));
  }
}

TEST_F(Vrml1NumberRuns, PointsHoldWhatTokenByTokenGives) {
  ExpectRunsAsTokens(*this, 20000, Between::Separators, false, {""});
}

TEST_F(Vrml1NumberRuns, LongPointListsInChunksHoldWhatTokenByTokenGives) {
  ExpectRunsAsTokens(*this, 400000, Between::RunSeparators, true, {"1", "4", "13"});
}

const std::string kCoordinate3 = "Group{children=[Vrml1Property{ParserBlackBox_strVrml1Type=String(\"Coordinate3\")}]}";

const Vrml1Case kRunCases[] = {
    {"IntegersOctalHexAndSigned", "IndexedFaceSet { coordIndex [ 010, +3, 0x1F, -1, 0, 017 -1 ] }", 0,
     "Group{children=[Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[8, 3, 31, -1, 0, 15, -1] "
     "coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " +
         Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
    {"TupleLeftShortBeforeTheBracket", "Coordinate3 { point [ 1 2 3\n4 5 6\n7 8\n] }", 1, kCoordinate3,
     report::SyntaxError(5)},
    {"FloatAfterAnIntegerRun", "IndexedFaceSet { coordIndex [ 0 1 2\n3 4.5 ] }", 1,
     "Group{children=[Shape{geometry=IndexedFaceSet{} " + Look() + "}]}",
     report::SyntaxError(3)},
    {"ListAtTheEndOfInputWithoutLineFeed", "Coordinate3 { point [ 1 2 3 4 5 6", 1, kCoordinate3,
     report::SyntaxError(2)},
    // Numbers their field cannot hold are reported on their line.
    {"IntegerBeyond32BitsIsReported", "IndexedFaceSet { coordIndex [ 0 1 2\n3 4294967298 ] }", 1,
     "Group{children=[Shape{geometry=IndexedFaceSet{} " + Look() + "}]}",
     report::AtLine(3, kMsgIntegerOutOfRange) + report::SyntaxError(3)},
    {"OctalBeyond32BitsIsReported", "IndexedFaceSet { coordIndex [ 0\n040000000000 ] }", 1,
     "Group{children=[Shape{geometry=IndexedFaceSet{} " + Look() + "}]}",
     report::AtLine(3, kMsgIntegerOutOfRange) + report::SyntaxError(3)},
    {"FloatBeyondSinglePrecisionIsReported", "Coordinate3 { point [ 1 2 3\n4 -1e39 6 ] }", 1, kCoordinate3,
     report::AtLine(3, kMsgFloatOutOfRange) + report::SyntaxError(3)},
    {"IntegersOfAll32Bits", "IndexedFaceSet { coordIndex [ 037777777777, 0xFFFFFFFF, 4294967295, -2147483648 ] }", 0,
     "Group{children=[Shape{geometry=IndexedFaceSet#1{coordIndex=MFInt32[-1, -1, -1, -2147483648] "
     "coord=Coordinate{point=MFVec3f[(0 0 0)]} solid=Bool(FALSE) convex=Bool(TRUE) creaseAngle=Float(0.5)} " +
         Look() + "} USE#1(IndexedFaceSet)]}",
     ""},
};

class Vrml1RunCases : public Vrml1Fixture, public testing::WithParamInterface<Vrml1Case> {};

TEST_P(Vrml1RunCases, ResultTreeAndReports) { ExpectCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Vrml1RunCases, testing::ValuesIn(kRunCases), CaseName());

}  // namespace
