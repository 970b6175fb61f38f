// One read as the tool's commands do it: a new display group and light
// group, VRMLRead into them, and the reports taken off the error list.
#ifndef TESSARO_TOOL_SCENEREAD_H
#define TESSARO_TOOL_SCENEREAD_H

#include <Tessaro.h>

#include <string>

// Owns one group for the length of a read.
class OwnedGroup {
public:
  explicit OwnedGroup(TQ3GroupObject group) : group_(group) {}
  ~OwnedGroup() {
    if (group_ != nullptr) Q3Object_Dispose(group_);
  }
  OwnedGroup(const OwnedGroup&) = delete;
  OwnedGroup& operator=(const OwnedGroup&) = delete;
  TQ3GroupObject get() const { return group_; }

private:
  TQ3GroupObject group_;
};

class SceneRead {
public:
  SceneRead() : display_(Q3DisplayGroup_New()), lights_(Q3LightGroup_New()) {}
  // False when the groups could not be created (nothing was read).
  bool Read(const std::string& file);

  TQ3GroupObject display() const { return display_.get(); }
  TQ3GroupObject lights() const { return lights_.get(); }
  const std::string& reports() const { return reports_; }
  long reportCount() const { return reportCount_; }

private:
  OwnedGroup display_;
  OwnedGroup lights_;
  std::string reports_;
  long reportCount_ = 0;
};

// For the commands that write a file: reads file into scene and prints the
// reports on standard error. False, with a line that says so, when there is
// nothing to write: the groups could not be made, or the file is missing or
// not VRML (a file the output would replace then stays as it was).
bool ReadSceneToWrite(const std::string& command, const std::string& file, SceneRead& scene);

// "VRML 1.0", "VRML 2.0", or null for a file that is not VRML.
const char* VrmlVersionOf(const std::string& file);

#endif
