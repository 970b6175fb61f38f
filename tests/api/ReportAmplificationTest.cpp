// Report amplification through the exports: an Inline of the file itself,
// instanced 2^17 - 1 times by a chain of DEF/USE doublings, is refused, and
// reported, at each instance. The list keeps what its bounds allow (a
// thousand reports, a megabyte of text), counts the rest, and says so at its
// end. An url that does not open, fanned out alike, fails once.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "HostFixture.h"
#include "ScratchDir.h"

namespace {

constexpr int kDoublings = 16;
constexpr long kInstances = (1L << (kDoublings + 1)) - 1;  // L0 once, then each level twice over
constexpr std::size_t kStoredBytes = std::size_t{1} << 20;

std::string DoublingInlines(const std::string& url) {
  std::string file = "#VRML V2.0 utf8\nDEF L0 Group { children [ Inline { url \"" + url + "\" } ] }\n";
  for (int n = 1; n <= kDoublings; ++n) {
    const std::string previous = "L" + std::to_string(n - 1);
    file += "DEF L" + std::to_string(n) + " Group { children [ USE " + previous + " USE " + previous + " ] }\n";
  }
  return file;
}

std::string NotOpened(const std::string& url) {
  return "Could not open inline '" + url + "'.  It has been ignored.\n";
}

std::string IncludesItself(const std::string& url) {
  return "Inline '" + url + "' includes itself, or nests more than 32 inline files deep, and has been ignored.\n";
}

std::string Repeated(const std::string& line, long times) {
  std::string text;
  for (long i = 0; i < times; ++i) text += line;
  return text;
}

struct AmplificationCase {
  const char* name;
  std::size_t leadingSlashes;  // make the url long, not the path it names
};

class ReportAmplification : public HostFixture, public testing::WithParamInterface<AmplificationCase> {};

TEST_P(ReportAmplification, StaysWithinTheListsBoundsAndSaysHowManyWereLeftOut) {
  const std::string url = std::string(GetParam().leadingSlashes, '/') + "doubling.wrl";
  const std::string line = IncludesItself(url);
  const std::size_t byBytes = kStoredBytes / (line.size() - 1);  // stored without the line feed
  const long stored = static_cast<long>(byBytes < 1000 ? byBytes : 1000);
  ScratchDir dir;
  VRMLRead(dir.Write("doubling.wrl", DoublingInlines(url)).c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetNumErrors(), stored);
  EXPECT_EQ(ReportText(), Repeated(line, stored) + "Too many reports.  Reports left out: " +
                              std::to_string(kInstances - stored) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Urls, ReportAmplification,
                         testing::Values(AmplificationCase{"ShortUrlsStopAtAThousandReports", 0},
                                         AmplificationCase{"LongUrlsStopAtAMegabyteOfText", 1200}),
                         CaseName());

// Each instance would otherwise join and try the long url again, and say so again.
TEST_F(HostFixture, AnUrlThatDoesNotOpenFailsOnceForEveryInstance) {
  const std::string url = "missing-" + std::string(10000, 'u') + ".wrl";
  ScratchDir dir;
  VRMLRead(dir.Write("doubling.wrl", DoublingInlines(url)).c_str(), scene_, lights_);
  EXPECT_EQ(ReportText(), NotOpened(url));
}

}  // namespace
