// Scratch directories under the system's temporary directory.
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include <unistd.h>

namespace {

std::string UniqueName() {
  static std::atomic<int> serial{0};
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("tessaro-") + (test ? test->name() : "test") + "-" +
                     std::to_string(::getpid()) + "-" + std::to_string(serial++);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

ScratchDir::ScratchDir() {
  path_ = std::filesystem::temp_directory_path() / UniqueName();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  path_ = std::filesystem::canonical(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  EXPECT_TRUE(out.good()) << "could not write " << file;
  return file.string();
}

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', static_cast<char>(std::filesystem::path::preferred_separator));
  return path;
}

TempFile::TempFile(const std::string& text, const std::string& name) : path_(dir_.Write(name, text)) {}
