// OutputFile's undo, which the tool needs only when the second of two
// renames fails: here the second name is made a folder after its output was
// opened, so that its rename must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OutputFile, UndoPutsBackWhatTheNameHeld) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "the name held a file" : "the name was free");
    const ScratchDir scratch;
    const std::string first = (scratch.Path() / "scene.bin").string();
    const std::string second = (scratch.Path() / "scene.gltf").string();
    if (held) scratch.Write("scene.bin", "old");
    std::string why;
    std::unique_ptr<OutputFile> a = OutputFile::Open(first, &why);
    std::unique_ptr<OutputFile> b = OutputFile::Open(second, &why);
    ASSERT_TRUE(a && b) << why;
    a->stream() << "new";
    b->stream() << "new";
    fs::create_directory(second);

    ASSERT_TRUE(a->Commit(&why, true)) << why;
    EXPECT_EQ(ReadWhole(first), "new");
    EXPECT_FALSE(b->Commit(&why));
    EXPECT_EQ(why, "Is a directory");
    a->Undo();
    a.reset();
    b.reset();
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        held ? std::vector<std::string>{"scene.bin", "scene.gltf"} : std::vector<std::string>{"scene.gltf"};
    EXPECT_EQ(names, expected) << "nothing left beside";
    if (held) {
      EXPECT_EQ(ReadWhole(first), "old");
    }
  }
}

}  // namespace
