// Files that tests write: a fresh directory per use, or one file holding a
// text, each removed with its object.
#ifndef TESSARO_TESTS_SCRATCHDIR_H
#define TESSARO_TESTS_SCRATCHDIR_H

#include <filesystem>
#include <string>

class ScratchDir {
public:
  ScratchDir();  // named after the running test, unique in the machine
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes bytes exactly as given (binary), creating folders on the way;
  // the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;

private:
  std::filesystem::path path_;
};

// path with the platform's separator in place of each '/', as the importer
// joins the paths of inline files and names them in reports.
std::string NativePath(std::string path);

// One file holding text, removed with the object.
class TempFile {
public:
  explicit TempFile(const std::string& text, const std::string& name = "file.wrl");
  const std::string& Path() const { return path_; }

private:
  ScratchDir dir_;
  std::string path_;
};

#endif
