// Inline nodes with a stand-in for the read driver: url resolution, the
// version checks and their reports, the nesting of the inline scene, lights
// moved into the including scene, files that would include themselves, and
// failures that end only the inline node.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "ArmedCreationFailure.h"
#include "InlineReader.h"
#include "QD3DInline.h"
#include "SceneTest.h"
#include "ScratchDir.h"

namespace {

std::string NotOpened(const std::string& url) {
  return "Could not open inline '" + url + "'.  It has been ignored.\n";
}

std::string IncludesItself(const std::string& url) {
  return "Inline '" + url + "' includes itself, or nests more than 32 inline files deep, and has been ignored.\n";
}

// A scratch directory made current for the test, with a few files in it.
class ScratchDirectory {
public:
  ScratchDirectory() {
    previous_ = std::filesystem::current_path();
    for (const char* name : {"a.wrl", "sub/b.wrl", "models/c.wrl", "nested.wrl", "leaf.wrl"}) {
      dir_.Write(name, "#VRML V2.0 utf8\n");
    }
    std::filesystem::current_path(dir_.Path());
  }
  ~ScratchDirectory() { std::filesystem::current_path(previous_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
  ScratchDir dir_;  // destroyed after the current directory is restored
  std::filesystem::path previous_;
};

TQ3Object NewDirectionalLight(float x, float y, float z) {
  TQ3DirectionalLightData data{{kQ3True, 1.0f, {1, 1, 1}}, kQ3False, {x, y, z}};
  return Q3DirectionalLight_New(&data);
}
TQ3Object NewPointLight(float x, float y, float z) {
  TQ3PointLightData data{{kQ3True, 1.0f, {1, 1, 1}}, kQ3False, kQ3AttenuationTypeNone, {x, y, z}};
  return Q3PointLight_New(&data);
}
TQ3Object NewSpotLight() {
  TQ3SpotLightData data{{kQ3True, 1.0f, {1, 1, 1}}, kQ3False, kQ3AttenuationTypeNone, {1, 0, 0}, {0, 0, -1},
                        0.5f, 0.7f, kQ3FallOffTypeLinear};
  return Q3SpotLight_New(&data);
}
TQ3Object NewAmbientLight() {
  TQ3LightData data{kQ3True, 0.5f, {1, 1, 1}};
  return Q3AmbientLight_New(&data);
}

void AddAndRelease(TQ3GroupObject group, TQ3Object object) {
  if (object == nullptr) return;
  Q3Group_AddObject(group, object);
  Q3Object_Dispose(object);
}

// Stands in for the read driver. Each file's scene is made by hand: a box
// and lights, or (for nested.wrl) a tree with an inline node of its own,
// traversed like the driver would.
class FakeReader final : public InlineReader {
public:
  std::optional<VrmlVersion> DetectVersion(const std::string& path) override {
    const auto found = versions.find(path);
    return found != versions.end() ? found->second : VrmlVersion::Vrml2;
  }
  ReadMode CurrentMode() override { return VrmlVersion::Vrml2; }
  bool MayRead(const std::string& path) override { return refused.count(path) == 0 && chain.count(path) == 0; }
  std::vector<std::string> Locations(const std::string& name) override {
    if (directories.empty()) return {name};
    std::vector<std::string> locations;
    for (const std::string& directory : directories) locations.push_back(directory + name);
    return locations;
  }
  Opening Open(const std::string& location) override {
    ++opens[location];
    return failedBefore.count(location) != 0 ? Opening::FailedBefore : InlineReader::Open(location);
  }
  std::uint64_t ReadingState() override { return state; }
  void ReadAndBuild(const std::string& path, VrmlVersion version, TQ3GroupObject displayGroup,
                    TQ3GroupObject lightGroup) override {
    reads.push_back(path + (version == VrmlVersion::Vrml2 ? " 2" : " 1"));
    guardDepths.push_back(SceneGuard_Depth());
    if (fail) fail();
    chain.insert(path);
    if (path == "nested.wrl") {
      ReadNested(displayGroup, lightGroup);
    } else {
      TQ3BoxData box{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, nullptr, nullptr};
      AddAndRelease(displayGroup, Q3Box_New(&box));
      if (withLights) {
        AddAndRelease(lightGroup, NewDirectionalLight(0, 0, -1));
        AddAndRelease(lightGroup, NewPointLight(1, 0, 0));
        AddAndRelease(lightGroup, NewSpotLight());
        AddAndRelease(lightGroup, NewAmbientLight());
      }
    }
    chain.erase(path);
  }

  std::map<std::string, std::optional<VrmlVersion>> versions;
  std::set<std::string> refused;
  std::set<std::string> chain;  // files being read, as the driver keeps them
  std::vector<std::string> directories;  // where a url may be, in order; none: as written
  std::set<std::string> failedBefore;    // places that failed earlier in the read
  std::map<std::string, int> opens;      // places asked about, how often
  std::uint64_t state = 0;               // the files being read, as a number
  std::function<void()> fail;
  bool withLights = true;
  std::vector<std::string> reads;
  std::vector<long> guardDepths;

private:
  // nested.wrl: Transform { translation 0 1 0 children Inline { url [ "leaf.wrl" "nested.wrl" ] } }
  void ReadNested(TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) {
    SFNode* tree = GroupOf({Node(NodeTypeId::Transform, {{"translation", Vec3(0, 1, 0)}},
                                 {Node(NodeTypeId::Inline, {{"url", Strings({"nested.wrl", "leaf.wrl"})}})})});
    {
      ThreadPool pool(1);
      QD3DTraverser traverser(tree, this, pool);
      traverser.Traverse(&displayGroup, &lightGroup);
      delete tree;
    }
  }
};

}  // namespace

// ---- Urls ------------------------------------------------------------------------

class InlineUrlTest : public SceneTest {};

TEST_F(InlineUrlTest, NormalisesToALocalPath) {
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"file:///C:/scenes/a.wrl", "C:/scenes/a.wrl"},
      {"FILE:sub//b.wrl", "sub/b.wrl"},
      {"/models/c.wrl", "models/c.wrl"},
      {"sub\\b.wrl", "sub/b.wrl"},
      {"FiLe:\\\\\\sub\\\\//b.wrl\\/", "sub/b.wrl"},
      {"a.wrl", "a.wrl"},
      {"files:a.wrl", "files:a.wrl"},
      {"x/file:a.wrl", "x/file:a.wrl"},
      {"file:", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseInlineUrl(c.url), NativePath(c.path)) << c.url;
  }
}

class InlineTest : public SceneTest {
protected:
  ScratchDirectory directory_;
  FakeReader reader_;
};

TEST_F(InlineTest, ResolvesTheFirstUrlThatOpensReportingThoseBefore) {
  // A directory names no file, even where fopen would open it.
  std::unique_ptr<TypeBase> urls(
      Strings({"http://www.example.com/a.wrl", "missing.wrl", "sub", "models/", "FILE:sub//b.wrl", "a.wrl"}));
  std::string path;
  EXPECT_EQ(ResolveInlineUrl(*static_cast<MFString*>(urls.get()), path, &TheErrorManager()), 1);
  EXPECT_EQ(path, NativePath("sub/b.wrl"));
  EXPECT_EQ(Reports(), NotOpened("http://www.example.com/a.wrl") + NotOpened("missing.wrl") + NotOpened("sub") +
                           NotOpened("models/"));
}

// The reader says where a url may be: the first place that opens and that
// the reader may read wins; a url found nowhere is reported once, as written,
// and the reports after it name the url, not the place. A url the reader
// refuses somewhere is reported as including itself.
TEST_F(InlineTest, TriesTheReadersLocationsInOrder) {
  reader_.directories = {"sub/", ""};
  reader_.refused.insert("sub/b.wrl");
  const struct {
    std::vector<const char*> urls;
    std::int32_t found;
    std::string path;
    std::string shown;
    std::string reports;
  } cases[] = {
      {{"b.wrl"}, 0, "", "", IncludesItself("b.wrl")},
      {{"missing.wrl"}, 0, "", "", NotOpened("missing.wrl")},
      {{"a.wrl"}, 1, "a.wrl", "a.wrl", ""},
      {{"../sub/b.wrl", "file:a.wrl"}, 1, "sub/" + NativePath("../sub/b.wrl"), NativePath("../sub/b.wrl"), ""},
      {{"missing.wrl", "/a.wrl"}, 1, "a.wrl", "a.wrl", NotOpened("missing.wrl")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urls.front());
    TheErrorManager().ClearReports();
    MFString urls;
    for (const char* url : c.urls) urls.Add(SFString(url));
    std::string path;
    std::string shown;
    EXPECT_EQ(ResolveInlineUrl(urls, path, &TheErrorManager(), &reader_, &shown), c.found);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Reports(), c.reports);
  }
}

// A node that read no file fails at once at its later instances and says
// nothing new, unless the reader's state changed meanwhile; a place the
// reader knew to fail is not reported at all.
TEST_F(InlineTest, AnInlineThatFailedIsNotTriedAgainAtTheNodesLaterInstances) {
  reader_.failedBefore.insert("known.wrl");
  reader_.refused.insert("a.wrl");
  reader_.versions[NativePath("sub/b.wrl")] = std::nullopt;
  reader_.withLights = false;
  reader_.fail = [this] { ++reader_.state; };
  SFNode* missing = Node(NodeTypeId::Inline, {{"url", Strings({"missing.wrl", "known.wrl"})}});
  SFNode* itself = Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}});
  SFNode* notVrml = Node(NodeTypeId::Inline, {{"url", Strings({"sub/b.wrl"})}});
  TraverseAll({missing, Use(missing), itself, Use(itself), notVrml, Use(notVrml),
               Node(NodeTypeId::Inline, {{"url", Strings({"models/c.wrl"})}}), Use(missing), Use(itself)},
              &reader_);
  EXPECT_EQ(reader_.opens, (std::map<std::string, int>{
                               {"a.wrl", 2},
                               {"known.wrl", 2},
                               {"missing.wrl", 2},
                               {NativePath("models/c.wrl"), 1},
                               {NativePath("sub/b.wrl"), 1}}));
  EXPECT_EQ(Reports(), NotOpened("missing.wrl") + IncludesItself("a.wrl") + "Inline '" + NativePath("sub/b.wrl") +
                           "' is not a valid VRML file.  It has been ignored.\n" +
                           NotOpened("missing.wrl") + IncludesItself("a.wrl"));
}

TEST_F(InlineTest, VersionReportsNameTheUrlNotThePlaceFound) {
  reader_.directories = {"models/"};
  reader_.versions["models/c.wrl"] = std::nullopt;
  TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"c.wrl"})}})}, &reader_);
  EXPECT_EQ(Reports(), "Inline 'c.wrl' is not a valid VRML file.  It has been ignored.\n");
}

#ifndef _WIN32
// Opening a FIFO blocks until a writer comes: resolving must not even try.
TEST_F(InlineTest, AFifoOrADeviceIsNoFileToInline) {
  ASSERT_EQ(::mkfifo("pipe.wrl", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "zero.wrl");
  std::unique_ptr<TypeBase> urls(Strings({"pipe.wrl", "zero.wrl", "a.wrl"}));
  std::string path;
  EXPECT_EQ(ResolveInlineUrl(*static_cast<MFString*>(urls.get()), path, &TheErrorManager()), 1);
  EXPECT_EQ(path, "a.wrl");
  EXPECT_EQ(Reports(), NotOpened("pipe.wrl") + NotOpened("zero.wrl"));
}
#endif

TEST_F(InlineTest, ResolvingNothingReportsEveryUrlOrNothingForAnEmptyList) {
  std::unique_ptr<TypeBase> urls(Strings({"missing.wrl", "sub/missing.wrl"}));
  std::unique_ptr<TypeBase> none(Strings({}));
  std::string path = "unchanged";
  EXPECT_EQ(ResolveInlineUrl(*static_cast<MFString*>(none.get()), path, &TheErrorManager()), 0);
  EXPECT_EQ(Reports(), "");
  EXPECT_EQ(ResolveInlineUrl(*static_cast<MFString*>(urls.get()), path, nullptr), 0);
  EXPECT_EQ(Reports(), "");
  EXPECT_EQ(ResolveInlineUrl(*static_cast<MFString*>(urls.get()), path, &TheErrorManager()), 0);
  EXPECT_EQ(Reports(), NotOpened("missing.wrl") + NotOpened("sub/missing.wrl"));
  EXPECT_EQ(path, "unchanged");
}

// ---- The inline scene ---------------------------------------------------------------

TEST_F(InlineTest, NestsTheInlineSceneAtItsPlace) {
  reader_.withLights = false;
  TraverseAll({Node(NodeTypeId::Transform, {{"translation", Vec3(0, 0, 5)}},
                    {Node(NodeTypeId::Inline, {{"url", Strings({"http://example.com/x.wrl", "/models/c.wrl"})}})}),
               ShapeOf(Node(NodeTypeId::Sphere))},
              &reader_);
  EXPECT_EQ(reader_.reads, std::vector<std::string>{NativePath("models/c.wrl") + " 2"});
  const std::string dump = DisplayDump();
  EXPECT_EQ(dump.substr(0, dump.find(" origin")),
            "display group, 2 objects\n"
            "  display group, 2 objects\n"
            "    translate (0 0 5)\n"
            "    display group, 1 object\n"
            "      box");
  EXPECT_EQ(CountObjectsStartingWith(dump, "ellipsoid"), 1u);
  EXPECT_EQ(Reports(), NotOpened("http://example.com/x.wrl"));
}

TEST_F(InlineTest, TheInlineReadRunsInsideTheTraversalsGuardedSection) {
  TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}})}, &reader_);
  ASSERT_EQ(reader_.guardDepths.size(), 1u);
  EXPECT_EQ(reader_.guardDepths[0], SceneGuard_Depth() + 1);
}

TEST_F(InlineTest, MovesTheInlineLightsWithTheMatrixAtTheNode) {
  TraverseAll({Node(NodeTypeId::Transform, {{"rotation", Rotation(0, 1, 0, 1.5707964f)}, {"translation", Vec3(0, 0, 1)}},
                    {Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}})})},
              &reader_);
  // Directions turn without the translation; the ambient light stays behind.
  EXPECT_EQ(LightDump(),
            "light group, 3 objects\n"
            "  directional light on brightness 1 color (1 1 1) castsShadows false direction (-1 0 4.37114e-08)\n"
            "  point light on brightness 1 color (1 1 1) castsShadows false attenuation none location (-4.37114e-08 0 0)\n"
            "  spot light on brightness 1 color (1 1 1) castsShadows false attenuation none location (-4.37114e-08 0 0) "
            "direction (-1 0 4.37114e-08) hotAngle 0.5 outerAngle 0.7 fallOff linear\n");
  EXPECT_EQ(Reports(), "");
}

TEST_F(InlineTest, VersionChecksReportTheResolvedPath) {
  struct {
    std::optional<VrmlVersion> version;
    std::string report;
  } cases[] = {
      {std::nullopt, "Inline '" + NativePath("sub/b.wrl") + "' is not a valid VRML file.  It has been ignored.\n"},
      {VrmlVersion::Vrml1, "Inline '" + NativePath("sub/b.wrl") +
                               "' is not the same version of VRML as the file that is including it.  It has been ignored.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    TheErrorManager().ClearReports();
    reader_.versions[NativePath("sub/b.wrl")] = c.version;
    TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"sub\\b.wrl"})}}), ShapeOf(Node(NodeTypeId::Box))},
                &reader_);
    EXPECT_EQ(Reports(), c.report);
    EXPECT_TRUE(reader_.reads.empty());
    const std::string dump = DisplayDump();
    EXPECT_EQ(dump.substr(0, dump.find(" origin")), "display group, 1 object\n  box");
  }
}

TEST_F(InlineTest, InlineWithoutUrlsOrWithoutReaderBuildsNothing) {
  TraverseAll({Node(NodeTypeId::Inline), Node(NodeTypeId::Inline, {{"url", Strings({})}})}, &reader_);
  EXPECT_EQ(Dump(), "display group, 0 objects\nlight group, 0 objects\n");
  TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}})}, nullptr);
  EXPECT_EQ(Dump(), "display group, 0 objects\nlight group, 0 objects\n");
  EXPECT_EQ(Reports(), "");
  EXPECT_TRUE(reader_.reads.empty());
}

TEST_F(InlineTest, AFileTheReaderRefusesIsReportedAsIncludingItselfAndTheNextUrlRead) {
  reader_.refused.insert("a.wrl");
  reader_.withLights = false;
  TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"file:a.wrl", "models/c.wrl"})}})}, &reader_);
  EXPECT_EQ(Reports(), IncludesItself("file:a.wrl"));
  EXPECT_EQ(reader_.reads, std::vector<std::string>{NativePath("models/c.wrl") + " 2"});
}

TEST_F(InlineTest, NestedInlinesComposeTheirPlacementAndASelfInclusionEnds) {
  // nested.wrl includes itself first (refused while it is being read), then
  // leaf.wrl, one unit up; this file places nested.wrl one unit along x.
  TraverseAll({Node(NodeTypeId::Transform, {{"translation", Vec3(1, 0, 0)}},
                    {Node(NodeTypeId::Inline, {{"url", Strings({"nested.wrl"})}})})},
              &reader_);
  EXPECT_EQ(reader_.reads, (std::vector<std::string>{"nested.wrl 2", "leaf.wrl 2"}));
  EXPECT_EQ(Reports(), IncludesItself("nested.wrl"));
  EXPECT_NE(LightDump().find("point light on brightness 1 color (1 1 1) castsShadows false attenuation none "
                             "location (2 1 0)"),
            std::string::npos)
      << LightDump();
  const std::string dump = DisplayDump();
  EXPECT_EQ(dump.substr(0, dump.find(" origin")),
            "display group, 1 object\n"
            "  display group, 2 objects\n"
            "    translate (1 0 0)\n"
            "    display group, 1 object\n"
            "      display group, 2 objects\n"
            "        translate (0 1 0)\n"
            "        display group, 1 object\n"
            "          box");
}

TEST_F(InlineTest, AFailureInsideTheInlineEndsOnlyThatNode) {
  reader_.fail = [] { throw std::runtime_error("read failed"); };
  TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}}), ShapeOf(Node(NodeTypeId::Box))}, &reader_);
  const std::string dump = DisplayDump();
  EXPECT_EQ(dump.substr(0, dump.find(" origin")), "display group, 1 object\n  box");
  EXPECT_EQ(Reports(), "");
}

TEST_F(InlineTest, GroupsThatCannotBeMadeIgnoreTheNodeSilently) {
  for (unsigned long failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing);
    {
      const ArmedCreationFailure armed(failing, 1);
      TraverseAll({Node(NodeTypeId::Inline, {{"url", Strings({"a.wrl"})}}), Node(NodeTypeId::PointLight)}, &reader_);
    }
    EXPECT_EQ(DisplayDump(), "display group, 0 objects\n");
    EXPECT_EQ(CountObjectsStartingWith(LightDump(), "point light"), 1u);
    EXPECT_TRUE(reader_.reads.empty());
    EXPECT_EQ(Reports(), "");
  }
}
