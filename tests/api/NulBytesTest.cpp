// Whole reads of files that hold a million NUL bytes in one place: inside a
// comment, inside a string, and between tokens, in both versions. The host
// gets the objects and the reports (lines included) of the same file without
// the NULs. CTest gives each case a few seconds (tests/api/CMakeLists.txt):
// a cost that grows with the square of the NULs in one token takes minutes.
#include <QD3D.h>
#include <Tessaro.h>
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "HostFixture.h"
#include "ReportTexts.h"
#include "SceneDump.h"
#include "ScratchDir.h"

namespace {

constexpr std::size_t kNuls = 1000000;

// A file whose NULs stand where "@" stands in text; its unsupported node
// Foo is on line 4 in every case.
struct NulCase {
  const char* name;
  const char* text;
};

void PrintTo(const NulCase& c, std::ostream* out) { *out << c.name; }

const NulCase kCases[] = {
    {"Vrml2Comment", "#VRML V2.0 utf8\n# a comment @ with NULs\nShape { geometry Box { } }\nFoo { }\n"},
    {"Vrml2String", "#VRML V2.0 utf8\nWorldInfo { title \"@\" }\nShape { geometry Box { } }\nFoo { }\n"},
    {"Vrml2BetweenTokens", "#VRML V2.0 utf8\nShape { geometry @ Box { } }\n\nFoo { }\n"},
    {"Vrml1Comment", "#VRML V1.0 ascii\n# a comment @ with NULs\nCube { }\nFoo { }\n"},
    {"Vrml1String", "#VRML V1.0 ascii\nInfo { string \"@\" }\nCube { }\nFoo { }\n"},
    {"Vrml1BetweenTokens", "#VRML V1.0 ascii\nSeparator { @ Cube { } }\n\nFoo { }\n"},
};

class NulBytes : public HostFixture, public testing::WithParamInterface<NulCase> {
protected:
  // The objects of a read of text, and its reports.
  std::string Read(const std::string& text, std::string& reports) {
    TempFile file(text);
    VRMLRead(file.Path().c_str(), scene_, lights_);
    reports = ReportText();
    return DumpSceneText(scene_, lights_);
  }
};

TEST_P(NulBytes, ReadAsTheSameFileWithoutThem) {
  std::string text = GetParam().text;
  const std::size_t at = text.find('@');
  std::string withoutNuls = text;
  withoutNuls.erase(at, 1);
  text.replace(at, 1, std::string(kNuls, '\0'));

  std::string expectedReports;
  const std::string expected = Read(withoutNuls, expectedReports);
  ASSERT_EQ(expectedReports, report::UnsupportedNode(4, "Foo"));
  ASSERT_NE(expected.find("box origin"), std::string::npos) << expected;
  std::string reports;
  EXPECT_EQ(Read(text, reports), expected);
  EXPECT_EQ(reports, expectedReports);
}

INSTANTIATE_TEST_SUITE_P(Cases, NulBytes, testing::ValuesIn(kCases), CaseName());

}  // namespace
