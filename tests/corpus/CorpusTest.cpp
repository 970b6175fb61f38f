// One test per corpus file: VRMLRead must return, leave no QuickDraw 3D object
// behind once the host disposed of its groups, and close every guarded section.
// The reports are printed, not asserted: the corpus has no expected scenes.
#include <QD3D.h>
#include <SceneGuard.h>
#include <Tessaro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(TESSARO_CORPUS_DIR, error)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".wrl" || extension == ".WRL" || extension == ".vrml")) {
      files.push_back(std::filesystem::absolute(entry.path()).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string() + "_" + std::to_string(info.index);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class CorpusFile : public testing::TestWithParam<std::string> {};

TEST_P(CorpusFile, ReadsWithoutCrashOrLeak) {
  const unsigned long liveBefore = Q3Debug_CountLiveObjects();
  TQ3GroupObject scene = Q3DisplayGroup_New();
  TQ3GroupObject lights = Q3LightGroup_New();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(lights, nullptr);

  VRMLRead(GetParam().c_str(), scene, lights);

  std::string reports;
  VRMLGetSequentialErrorReport(&reports);
  TQ3Uns32 objects = 0, lightCount = 0;
  Q3Group_CountObjects(scene, &objects);
  Q3Group_CountObjects(lights, &lightCount);
  std::cout << GetParam() << ": " << objects << " objects, " << lightCount << " lights, "
            << VRMLGetNumErrors() << " reports\n" << reports;
  EXPECT_GE(lightCount, 1u) << "every read that passed its checks adds the default lights";

  VRMLClearErrors();
  Q3Object_Dispose(scene);
  Q3Object_Dispose(lights);
  EXPECT_EQ(Q3Debug_CountLiveObjects(), liveBefore);
  EXPECT_EQ(SceneGuard_Depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
