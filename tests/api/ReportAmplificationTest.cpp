// Report amplification through the exports: a node instanced 2^17 - 1 times
// by a chain of DEF/USE doublings. A badly formed node is reported at each
// instance: the list keeps a thousand reports, counts the rest, and says so at
// its end. An Inline that reads no file (its url does not open, it includes
// itself, it is not VRML 2) is tried once and reported once, however often
// it is instanced.
#include <gtest/gtest.h>

#include <string>

#include "HostFixture.h"
#include "ReportTexts.h"
#include "ScratchDir.h"

namespace {

constexpr int kDoublings = 16;
constexpr long kInstances = (1L << (kDoublings + 1)) - 1;  // L0 once, then each level twice over

std::string Doubling(const std::string& node) {
  std::string file = "#VRML V2.0 utf8\nDEF L0 Group { children [ " + node + " ] }\n";
  for (int n = 1; n <= kDoublings; ++n) {
    const std::string previous = "L" + std::to_string(n - 1);
    file += "DEF L" + std::to_string(n) + " Group { children [ USE " + previous + " USE " + previous + " ] }\n";
  }
  return file;
}

std::string Repeated(const std::string& line, long times) {
  std::string text;
  for (long i = 0; i < times; ++i) text += line;
  return text;
}

TEST_F(HostFixture, AReportOfEveryInstanceStopsAtAThousandAndSaysHowManyWereLeftOut) {
  ScratchDir dir;
  const std::string grid = "Shape { geometry ElevationGrid { xDimension 2 zDimension 2 height [ 0 ] } }";
  VRMLRead(dir.Write("doubling.wrl", Doubling(grid)).c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetNumErrors(), 1000);
  EXPECT_EQ(ReportText(), Repeated(report::Plain(kMsgBadlyFormedNode, "ElevationGrid"), 1000) +
                              "Too many reports.  Reports left out: " + std::to_string(kInstances - 1000) + "\n");
}

// Each instance would otherwise join and try the long url again, and say so again.
TEST_F(HostFixture, AnInlineThatReadsNoFileFailsOnceForEveryInstance) {
  const std::string missing = "missing-" + std::string(10000, 'u') + ".wrl";
  const std::string itself = std::string(10000, '/') + "doubling.wrl";  // a long url, a short path
  const struct {
    std::string url;
    std::string report;
  } cases[] = {
      {missing, report::Plain(kMsgInlineNotOpened, missing)},
      {itself, report::Plain(kMsgInlineIncludesItself, itself)},
      {"notes.txt", report::Plain(kMsgInlineNotVrml, "notes.txt")},
      {"old.wrl", report::Plain(kMsgInlineOtherVersion, "old.wrl")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 20));
    ScratchDir dir;
    dir.Write("notes.txt", "notes\n");
    dir.Write("old.wrl", "#VRML V1.0 ascii\nCube {}\n");
    VRMLRead(dir.Write("doubling.wrl", Doubling("Inline { url \"" + c.url + "\" }")).c_str(), scene_, lights_);
    EXPECT_EQ(ReportText(), c.report);
  }
}

}  // namespace
