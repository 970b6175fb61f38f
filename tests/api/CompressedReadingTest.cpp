// Whole reads of gzip-compressed files through the exports: main files and
// inline files under every name they come by (.wrl.gz, .wrz, a .wrl that is
// gzip data), their detection, and the reports of damaged data, of data
// after the compressed stream and of data that inflates too far.
#include <QD3D.h>
#include <Tessaro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CaseName.h"
#include "Gzip.h"
#include "HostFixture.h"
#include "ReportTexts.h"
#include "SceneDump.h"
#include "ScratchDir.h"

namespace {

const std::string kVrml2Scene =
    "#VRML V2.0 utf8\r\n"
    "Transform { translation 1 2 3 children [ Shape { geometry Box { size 1 2 3 } } ] }\r\n"
    "PointLight { location 0 5 0 }\r\n";
const std::string kVrml1Scene =
    "#VRML V1.0 ascii\n"
    "Separator { Translation { translation 1 2 3 } Material { diffuseColor 1 0 0 } Cube {} }\n";

std::string Shapes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Shape { geometry Box {} }\n";
  return text;
}

std::string FlipByte(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

std::size_t BoxesIn(const std::string& dump) {
  std::size_t count = 0;
  for (std::size_t at = dump.find("box origin"); at != std::string::npos; at = dump.find("box origin", at + 1)) ++count;
  return count;
}

struct MainCase {
  const char* name;
  const std::string* scene;
  const char* fileName;
  int isVrml1;
  int isVrml2;
};

class CompressedMainFile : public HostFixture, public testing::WithParamInterface<MainCase> {
protected:
  // The scene of a read of path, and the reports it gave.
  std::string Read(const std::string& path) {
    VRMLClearErrors();
    TQ3GroupObject scene = Q3DisplayGroup_New();
    TQ3GroupObject lights = Q3LightGroup_New();
    VRMLRead(path.c_str(), scene, lights);
    const std::string dump = DumpSceneText(scene, lights);
    Q3Object_Dispose(scene);
    Q3Object_Dispose(lights);
    return dump;
  }
};

TEST_P(CompressedMainFile, ReadsAndIsDetectedAsItsPlainText) {
  ScratchDir dir;
  const std::string plain = dir.Write("plain.wrl", *GetParam().scene);
  const std::string compressed = dir.Write(GetParam().fileName, Gzip(*GetParam().scene));
  const std::string expected = Read(plain);
  ASSERT_EQ(VRMLGetNumErrors(), 0) << ReportText();
  EXPECT_EQ(Read(compressed), expected);
  EXPECT_EQ(VRMLGetNumErrors(), 0) << ReportText();
  EXPECT_EQ(IsVRML(compressed.c_str()), 1);
  EXPECT_EQ(IsVRML_1(compressed.c_str()), GetParam().isVrml1);
  EXPECT_EQ(IsVRML_2(compressed.c_str()), GetParam().isVrml2);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompressedMainFile,
                         testing::Values(MainCase{"Vrml2WrlGz", &kVrml2Scene, "scene.wrl.gz", 0, 1},
                                         MainCase{"Vrml2Wrz", &kVrml2Scene, "scene.wrz", 0, 1},
                                         MainCase{"Vrml2WrlOfGzipData", &kVrml2Scene, "scene.wrl", 0, 1},
                                         MainCase{"Vrml1WrlGz", &kVrml1Scene, "scene.wrl.gz", 1, 0},
                                         MainCase{"Vrml1WrlOfGzipData", &kVrml1Scene, "scene.wrl", 1, 0}),
                         CaseName());

struct InlineCase {
  const char* name;
  const char* fileName;
};

class CompressedInline : public HostFixture, public testing::WithParamInterface<InlineCase> {};

TEST_P(CompressedInline, ReadsLikeTheSamePlainInline) {
  ScratchDir dir;
  const std::string part = "#VRML V2.0 utf8\n" + Shapes(2);
  const std::string url = GetParam().fileName;
  dir.Write("plain-part.wrl", part);
  dir.Write(url, Gzip(part));
  const std::string plainMain = dir.Write("plain.wrl", "#VRML V2.0 utf8\nInline { url \"plain-part.wrl\" }\n");
  const std::string main = dir.Write("main.wrl", "#VRML V2.0 utf8\nInline { url \"" + url + "\" }\n");
  VRMLRead(plainMain.c_str(), scene_, lights_);
  const std::string expected = DumpSceneText(scene_, lights_);
  ASSERT_EQ(BoxesIn(expected), 2u) << expected;
  VRMLRead(main.c_str(), scene_, lights_);
  EXPECT_EQ(VRMLGetNumErrors(), 0) << ReportText();
  EXPECT_EQ(DumpSceneText(scene_, lights_), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompressedInline,
                         testing::Values(InlineCase{"WrlGz", "part.wrl.gz"}, InlineCase{"Wrz", "part.wrz"},
                                         InlineCase{"WrlOfGzipData", "part.wrl"}),
                         CaseName());

using CompressedDamage = HostFixture;

// A stored member (level 0) inflates byte for byte, so a cut falls at a known
// place of the text: inside the third Shape.
TEST_F(CompressedDamage, TruncatedFileKeepsWhatCameBeforeAndSaysSo) {
  ScratchDir dir;
  const std::string text = "#VRML V2.0 utf8\n" + Shapes(4);
  const std::size_t cut = 10 + 5 + text.find("Box", text.find("Shape", text.find("Shape") + 1) + 30);
  const std::string path = dir.Write("cut.wrl.gz", Gzip(text, 0).substr(0, cut));
  VRMLRead(path.c_str(), scene_, lights_);
  EXPECT_EQ(BoxesIn(DumpSceneText(scene_, lights_)), 2u);
  EXPECT_EQ(ReportText(), report::SyntaxError(4) + "The compressed file '" + path +
                              "' is damaged.  What could be read of it has been kept.\n");
}

TEST_F(CompressedDamage, CorruptMemberKeepsTheMembersBeforeIt) {
  ScratchDir dir;
  const std::string path = dir.Write("bad.wrz", Gzip("#VRML V2.0 utf8\n" + Shapes(2)) + FlipByte(Gzip(Shapes(3)), 2));
  VRMLRead(path.c_str(), scene_, lights_);
  EXPECT_EQ(BoxesIn(DumpSceneText(scene_, lights_)), 2u);
  EXPECT_EQ(ReportText(), report::Plain(kMsgCompressedFileDamaged, path));
}

// An inline file is named as the url that led to it, from the main file's
// directory, not by the path it was opened by (beside the file that holds
// it, the current directory untouched); its own reports name it too.
TEST_F(CompressedDamage, InlineFilesAreReportedByTheirUrl) {
  const std::string part = "#VRML V2.0 utf8\n" + Shapes(1);
  const std::string damaged = report::Plain(kMsgCompressedFileDamaged, NativePath("sub/part.wrl.gz"));
  const std::string trailing = report::Plain(kMsgCompressedTrailingData, NativePath("sub/part.wrl.gz"));
  const struct {
    const char* name;
    std::string bytes;
    std::string reports;
  } cases[] = {
      {"Damaged", Gzip(part) + FlipByte(Gzip(Shapes(1)), 2), damaged},
      {"Junk", Gzip(part) + "junk", trailing},
      {"SyntaxError", Gzip(part + "Shape {\n"),
       "Line 4 of '" + NativePath("sub/part.wrl.gz") + "':  " + report::Plain(kMsgInvalidVrml)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("sub/part.wrl.gz", c.bytes);
    const std::string main = dir.Write("main.wrl", "#VRML V2.0 utf8\nInline { url \"file:sub//part.wrl.gz\" }\n");
    const std::filesystem::path before = std::filesystem::current_path();
    VRMLRead(main.c_str(), scene_, lights_);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(BoxesIn(DumpSceneText(scene_, lights_)), 1u);
    EXPECT_EQ(ReportText(), c.reports);
  }
}

// Bytes after the last member are not read, nor a member after them; what
// came before is kept and the rest is reported. Zeros to the end are padding.
TEST_F(CompressedDamage, DataAfterTheLastMemberIsReported) {
  const std::string head = Gzip("#VRML V2.0 utf8\n" + Shapes(1));
  const struct {
    const char* name;
    std::string bytes;
    std::size_t boxes;
    bool reported;
  } cases[] = {
      {"Junk", head + "junk\n", 1, true},
      {"MemberAfterZeros", head + std::string(512, '\0') + Gzip(Shapes(2)), 1, true},
      {"Zeros", head + std::string(512, '\0'), 1, false},
      {"Members", head + Gzip(Shapes(2)), 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir.Write("scene.wrz", c.bytes);
    VRMLRead(path.c_str(), scene_, lights_);
    EXPECT_EQ(BoxesIn(DumpSceneText(scene_, lights_)), c.boxes);
    EXPECT_EQ(ReportText(), c.reported ? report::Plain(kMsgCompressedTrailingData, path) : "");
  }
}

// 100 members of 1 MiB of spaces between two shapes: a hundred megabytes from
// about a hundred kilobytes. The read stops a few megabytes in.
TEST_F(CompressedDamage, ThousandfoldFileIsStoppedAndReported) {
  ScratchDir dir;
  const std::string runs = Gzip(std::string(1 << 20, ' '));
  std::string bytes = Gzip("#VRML V2.0 utf8\n" + Shapes(1));
  for (int i = 0; i < 100; ++i) bytes += runs;
  bytes += Gzip("Shape { geometry Sphere {} }\n");
  const std::string path = dir.Write("bomb.wrl.gz", bytes);
  EXPECT_EQ(IsVRML_2(path.c_str()), 1);
  VRMLRead(path.c_str(), scene_, lights_);
  const std::string dump = DumpSceneText(scene_, lights_);
  EXPECT_EQ(BoxesIn(dump), 1u);
  EXPECT_EQ(dump.find("ellipsoid"), std::string::npos) << dump;
  EXPECT_EQ(ReportText(), "The compressed file '" + path +
                              "' inflates to more than 500 times its size or past 1 GB.  Reading stopped "
                              "there; what was read before has been kept.\n");
}

}  // namespace
