// Fuzz target: the input becomes a file that VRMLRead reads into fresh groups.
// Besides the sanitizers' findings, a read that leaves a QuickDraw 3D object
// alive after the groups are disposed of, or a guarded section open, aborts.
#include <QD3D.h>
#include <SceneGuard.h>
#include <Tessaro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    char directory[] = "/tmp/tessaro-fuzz-XXXXXX";
    if (!mkdtemp(directory)) std::abort();
    return std::string(directory) + "/input.wrl";
  }();
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  const unsigned long live = Q3Debug_CountLiveObjects();
  TQ3GroupObject scene = Q3DisplayGroup_New();
  TQ3GroupObject lights = Q3LightGroup_New();
  VRMLRead(InputPath().c_str(), scene, lights);
  std::string reports;
  VRMLGetSequentialErrorReport(&reports);
  VRMLClearErrors();
  Q3Object_Dispose(scene);
  Q3Object_Dispose(lights);
  if (Q3Debug_CountLiveObjects() != live || SceneGuard_Depth() != 0) std::abort();
  return 0;
}
