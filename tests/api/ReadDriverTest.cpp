// The read driver and VRMLRead's sequence seen from inside, through the
// observer each test hands to its reads: the current directory and the read
// mode during a read, the inline chain, inline files parsed once per read,
// reads kept apart by their contexts, and reads from several threads taking
// turns.
#include "ReadDriver.h"

#include <QD3D.h>
#include <SceneGuard.h>
#include <gtest/gtest.h>

#include <optional>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "HostGroups.h"
#include "ParseStack.h"
#include "PlacedNodeMap.h"
#include "ReadChain.h"
#include "ReadContext.h"
#include "ScratchDir.h"
#include "VrmlDetection.h"
#include "VrmlRead.h"

namespace {

namespace fs = std::filesystem;

// What the observer saw at the start of each ReadAndBuild.
struct Seen {
  const ReadContext* context = nullptr;
  std::string path;
  std::optional<VrmlVersion> version;
  ReadMode mode;
  fs::path directory;
  std::size_t chainDepth = 0;
  bool mayReadItself = true;
};

std::mutex seenLock;
std::vector<Seen> seen;

void Record(ReadContext& context, const std::string& path, VrmlVersion version) {
  Seen s;
  s.context = &context;
  s.path = path;
  s.version = version;
  s.mode = context.GetReadMode();
  s.directory = fs::current_path();
  s.chainDepth = context.chain.Depth();
  s.mayReadItself = context.chain.MayRead(path);
  const std::lock_guard<std::mutex> lock(seenLock);
  seen.push_back(s);
}

class Driver : public testing::Test {
protected:
  void SetUp() override {
    seen.clear();
    groups_ = std::make_unique<HostGroups>();
    TheErrorManager().ClearReports();
  }
  void TearDown() override {
    groups_.reset();
    TheErrorManager().ClearReports();
  }
  void Read(const std::string& path, ReadObserver observer = Record) {
    ReadVrmlFile(path.c_str(), groups_->scene, groups_->lights, observer);
  }

  std::unique_ptr<HostGroups> groups_;
};

// The read opens the file by the host's name from the host's directory, which
// stays current throughout: during the read, not only afterwards.
TEST_F(Driver, ReadNeverChangesTheCurrentDirectory) {
  ScratchDir dir;
  const std::string absolute = dir.Write("scenes/v2/a.wrl", "#VRML V2.0 utf8\n");
  dir.Write("sub/a.wrl", "#VRML V2.0 utf8\n");
  dir.Write("a.wrl", "#VRML V1.0 ascii\n");
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  for (const std::string& path : {absolute, std::string("sub/a.wrl"), std::string("a.wrl")}) {
    SCOPED_TRACE(path);
    seen.clear();
    Read(path);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, path);
    EXPECT_EQ(seen[0].directory, dir.Path());
    EXPECT_FALSE(seen[0].mayReadItself);
    EXPECT_EQ(fs::current_path(), dir.Path());
  }
  fs::current_path(before);
  EXPECT_EQ(TheErrorManager().GetReportCount(), 0);
}

// Another thread of the host asks about a relative name while the read runs:
// the answer is the one the host's directory gives.
std::optional<VrmlVersion> answerDuringRead;

void DetectFromAnotherThread(ReadContext&, const std::string&, VrmlVersion) {
  std::thread other([] { answerDuringRead = DetectVrmlVersion("here.wrl", AcceptedVersions::Any); });
  other.join();
}

TEST_F(Driver, RelativeNamesOfOtherThreadsResolveAsBeforeDuringARead) {
  ScratchDir dir;
  dir.Write("here.wrl", "#VRML V1.0 ascii\n");
  const std::string elsewhere = dir.Write("scenes/a.wrl", "#VRML V2.0 utf8\n");
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  answerDuringRead = std::nullopt;
  Read(elsewhere, DetectFromAnotherThread);
  Read("scenes/a.wrl", DetectFromAnotherThread);
  fs::current_path(before);
  EXPECT_EQ(answerDuringRead, VrmlVersion::Vrml1);
}

TEST_F(Driver, MainFileGoneIsReportedByTheHostsName) {
  ScratchDir dir;
  ReadRecognisedFile("sub/gone.wrl", VrmlVersion::Vrml2, groups_->scene, groups_->lights);
  std::string text;
  TheErrorManager().BuildReportText(text);
  EXPECT_EQ(text, "File 'sub/gone.wrl' does not exist or is inaccessible.\n");
}

// Each read has the mode of its own file, whatever the read before it read.
TEST_F(Driver, ReadModeIsTheFilesVersionDuringTheRead) {
  ScratchDir dir;
  Read(dir.Write("one.wrl", "#VRML V1.0 ascii\n"));
  Read(dir.Write("two.wrl", "#VRML V2.0 utf8\n"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].version, VrmlVersion::Vrml1);
  EXPECT_EQ(seen[0].mode, VrmlVersion::Vrml1);
  EXPECT_EQ(seen[1].version, VrmlVersion::Vrml2);
  EXPECT_EQ(seen[1].mode, VrmlVersion::Vrml2);
}

TEST_F(Driver, NotVrmlNeverReachesTheDriver) {
  ScratchDir dir;
  Read(dir.Write("notes.txt", "hello\n"));
  Read((dir.Path() / "missing.wrl").string());
  EXPECT_TRUE(seen.empty());
}

TEST_F(Driver, MainFileIsOnTheChainDuringTheRead) {
  ScratchDir dir;
  Read(dir.Write("a.wrl", "#VRML V2.0 utf8\n"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].chainDepth, 1u);
  EXPECT_FALSE(seen[0].mayReadItself);
}

TEST_F(Driver, FileGoneBeforeTheDriverOpensItIsReported) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "gone.wrl").string();
  ReadContext context;
  ReadAndBuild(context, path, VrmlVersion::Vrml2, groups_->scene, groups_->lights);
  std::string text;
  TheErrorManager().BuildReportText(text);
  EXPECT_EQ(text, "File '" + path + "' does not exist or is inaccessible.\n");
  EXPECT_EQ(CountIn(groups_->scene), 0u);
  EXPECT_EQ(CountIn(groups_->lights), 0u);
}

// Whatever a read met, it leaves no guarded section open; its nodes and
// stacks were its own, and went with it.
TEST_F(Driver, EveryReadLeavesNoGuardedSectionOpen) {
  ScratchDir dir;
  const std::vector<std::string> files = {
      dir.Write("ok.wrl", "#VRML V2.0 utf8\nDEF B Shape { geometry Box {} }\nTransform { children USE B }\n"),
      dir.Write("broken.wrl", "#VRML V2.0 utf8\nTransform { children [ Group { children [ Shape {\n"),
      dir.Write("unknown.wrl", "#VRML V2.0 utf8\nPROTO P [] { Box {} }\nTransform { foo [ Group {} ] }\n"),
      dir.Write("one.wrl", "#VRML V1.0 ascii\nSeparator { DEF C Cube {} Separator { USE C\n"),
      dir.Write("inline.wrl", "#VRML V2.0 utf8\nInline { url \"ok.wrl\" }\nInline { url \"broken.wrl\" }\n")};
  for (const std::string& file : files) {
    Read(file);
    EXPECT_EQ(SceneGuard_Depth(), 0) << file;
  }
}

TEST(InlineChain, ServesDetectionAndTheReadMode) {
  ScratchDir dir;
  ReadContext context;
  ReadChain& chain = context.chain;
  EXPECT_EQ(chain.DetectVersion(dir.Write("a.wrl", "#VRML V1.0 ascii\n")), VrmlVersion::Vrml1);
  EXPECT_EQ(chain.DetectVersion(dir.Write("b.wrl", "#VRML V2.0 utf8\n")), VrmlVersion::Vrml2);
  EXPECT_EQ(chain.DetectVersion(dir.Write("c.wrl", "text")), std::nullopt);
  EXPECT_EQ(chain.CurrentMode(), std::nullopt);
  context.SetReadMode(VrmlVersion::Vrml1);
  EXPECT_EQ(chain.CurrentMode(), VrmlVersion::Vrml1);
}

TEST_F(Driver, InlineReadPutsItsFileOnTheChainForItsDuration) {
  ScratchDir dir;
  const std::string inlined = dir.Write("in.wrl", "#VRML V2.0 utf8\n");
  ReadContext context;
  context.observer = Record;
  ReadChain& chain = context.chain;
  {
    const ReadChain::Entry main(chain, dir.Write("main.wrl", "#VRML V2.0 utf8\n"));
    chain.ReadAndBuild(inlined, VrmlVersion::Vrml2, groups_->scene, groups_->lights);
    EXPECT_EQ(chain.Depth(), 1u);
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].chainDepth, 2u);
  EXPECT_FALSE(seen[0].mayReadItself);
}

// Two reads side by side on one thread, with different modes and chains: each
// chain reads for its own context, which alone keeps what it parsed.
TEST_F(Driver, ContextsSideBySideKeepTheirChainsModesAndFilesApart) {
  ScratchDir dir;
  const std::string inlined = dir.Write("in.wrl", "#VRML V2.0 utf8\n");
  ReadContext first;
  ReadContext second;
  for (ReadContext* context : {&first, &second}) {
    context->observer = Record;
    context->keepsInlineFiles = true;
  }
  first.SetReadMode(VrmlVersion::Vrml2);
  second.SetReadMode(VrmlVersion::Vrml1);
  const ReadChain::Entry firstMain(first.chain, dir.Write("one/main.wrl", "#VRML V2.0 utf8\n"));
  const ReadChain::Entry secondMain(second.chain, dir.Write("two/main.wrl", "#VRML V1.0 ascii\n"));
  const ReadChain::Entry secondMiddle(second.chain, dir.Write("two/middle.wrl", "#VRML V1.0 ascii\n"));
  const auto readInline = [&](ReadContext& context) {
    context.chain.ReadAndBuild(inlined, VrmlVersion::Vrml2, groups_->scene, groups_->lights);
  };
  readInline(first);
  readInline(first);   // the file first kept: not opened again
  readInline(second);  // not second's: opened and parsed for it
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].context, &first);
  EXPECT_EQ(seen[0].mode, VrmlVersion::Vrml2);
  EXPECT_EQ(seen[0].chainDepth, 2u);
  EXPECT_EQ(seen[1].context, &second);
  EXPECT_EQ(seen[1].mode, VrmlVersion::Vrml1);
  EXPECT_EQ(seen[1].chainDepth, 3u);
  EXPECT_EQ(first.inlineFiles.size(), 1u);
  EXPECT_EQ(second.inlineFiles.size(), 1u);
  EXPECT_EQ(first.chain.Depth(), 1u);
  EXPECT_EQ(second.chain.Depth(), 2u);
  EXPECT_EQ(TheErrorManager().GetReportCount(), 0);
}

// ---- inline files parsed once per read ----------------------------------------

std::size_t OpensOf(const std::string& name) {
  std::size_t opens = 0;
  for (const Seen& s : seen) {
    if (fs::path(s.path).filename() == name) ++opens;
  }
  return opens;
}


std::string Uses(const std::string& name, int count) {
  std::string uses;
  for (int i = 0; i < count; ++i) uses += "USE " + name + "\n";
  return uses;
}

// A part used a thousand times is opened and parsed once, and each instance
// is one nested group with the part's box, its material included.
TEST_F(Driver, AnInlineUsedAThousandTimesIsParsedOnce) {
  ScratchDir dir;
  dir.Write("part.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\n");
  Read(dir.Write("main.wrl", "#VRML V2.0 utf8\nDEF P Inline { url \"part.wrl\" }\n" + Uses("P", 999)));
  EXPECT_EQ(OpensOf("part.wrl"), 1u);
  EXPECT_EQ(CountIn(groups_->scene), 1000u);
  EXPECT_EQ(CountDeep(groups_->scene, kQ3GeometryTypeBox), 1000u);
  EXPECT_EQ(TheErrorManager().GetReportCount(), 0);
}

TEST_F(Driver, OneFileByManyNamesIsParsedOnceAndReportsItsProblemsOnce) {
  ScratchDir dir;
  dir.Write("part.wrl", "#VRML V2.0 utf8\nTimeSensor {}\nShape { geometry Box {} }\n");
  dir.Write("sub/keep", "");
  std::string main = "#VRML V2.0 utf8\n";
  for (const char* url : {"part.wrl", "./part.wrl", "file:part.wrl", "sub/../part.wrl", "sub//..//part.wrl"}) {
    main += "Transform { children Inline { url \"" + std::string(url) + "\" } }\n";
  }
  Read(dir.Write("main.wrl", main));
  EXPECT_EQ(OpensOf("part.wrl"), 1u);
  EXPECT_EQ(CountDeep(groups_->scene, kQ3GeometryTypeBox), 5u);
  std::string text;
  TheErrorManager().BuildReportText(text);
  EXPECT_EQ(text, "Line 2 of 'part.wrl':  Nodes of type 'TimeSensor' are not supported and have been ignored.\n");
}

// Ten middles of ten leaves each: every file parsed once, a hundred boxes.
TEST_F(Driver, FanOutParsesEachFileOnceAndBuildsEveryInstance) {
  ScratchDir dir;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "Inline { url \"leaf.wrl\" }\n";
  dir.Write("leaf.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\n");
  dir.Write("mid.wrl", "#VRML V2.0 utf8\n" + ten);
  Read(dir.Write("main.wrl", "#VRML V2.0 utf8\nDEF M Inline { url \"mid.wrl\" }\n" + Uses("M", 9)));
  EXPECT_EQ(OpensOf("mid.wrl"), 1u);
  EXPECT_EQ(OpensOf("leaf.wrl"), 1u);
  EXPECT_EQ(CountDeep(groups_->scene, kQ3GeometryTypeBox), 100u);
}

// What a read parsed goes with it: the next read opens the file again, and
// a file changed in between is read as it is now.
TEST_F(Driver, ParsedFilesLastOneRead) {
  ScratchDir dir;
  const std::string main = dir.Write("main.wrl", "#VRML V2.0 utf8\nInline { url \"part.wrl\" }\n");
  dir.Write("part.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\n");
  Read(main);
  dir.Write("part.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\nShape { geometry Box {} }\n");
  Read(main);
  EXPECT_EQ(OpensOf("part.wrl"), 2u);
  EXPECT_EQ(CountDeep(groups_->scene, kQ3GeometryTypeBox), 2u);
}

// ---- threads ------------------------------------------------------------------

// Each read checks, at its start and again a moment later, that the current
// directory is still the host's, whatever the other reads do.
std::atomic<int> misplacedReads{0};
fs::path hostDirectory;

void CheckDirectoryStays(ReadContext&, const std::string&, VrmlVersion) {
  if (fs::current_path() != hostDirectory) ++misplacedReads;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (fs::current_path() != hostDirectory) ++misplacedReads;
}

TEST(DriverThreads, ReadsTakeTurns) {
  ScratchDir dir;
  constexpr int kThreads = 8;
  constexpr int kReadsEach = 10;
  std::vector<std::string> files;
  std::vector<std::unique_ptr<HostGroups>> groups;
  for (int t = 0; t < kThreads; ++t) {
    files.push_back(dir.Write("t" + std::to_string(t) + "/scene.wrl", "#VRML V2.0 utf8\n"));
    groups.push_back(std::make_unique<HostGroups>());
  }
  misplacedReads = 0;
  const fs::path before = fs::current_path();
  hostDirectory = before;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kReadsEach; ++i) {
        ReadVrmlFile(files[t].c_str(), groups[t]->scene, groups[t]->lights, CheckDirectoryStays);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(misplacedReads.load(), 0);
  EXPECT_EQ(fs::current_path(), before);
  for (const auto& g : groups) {
    // However many ambient lights the reads left, the first read of each
    // thread's group added the one directional light.
    int directional = 0;
    for (const LightSeen& light : LightsIn(g->lights)) {
      if (light.type == kQ3LightTypeDirectional) ++directional;
    }
    EXPECT_EQ(directional, 1);
  }
  TheErrorManager().ClearReports();
}

}  // namespace
