// tessaro-genvrml KIND MEGABYTES OUT.wrl: writes one generated VRML file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VrmlGenerator.h"

int main(int argc, char** argv) {
  GeneratedKind kind{};
  if (argc != 4 || !ParseGeneratedKind(argv[1], kind)) {
    std::fprintf(stderr,
                 "usage: %s v2-faceset|v2-shapes|v1-faceset|v1-transforms|v1-bound-faceset|v2-parts|"
                 "v2-unopened-inline|v1-cad|v2-shared-coord|v2-terrains|v1-used-state|v2-proto-instances "
                 "MEGABYTES OUT.wrl\n",
                 argv[0]);
    return 2;
  }
  const double megabytes = std::atof(argv[2]);
  GeneratedFile file;
  if (megabytes <= 0 || !GenerateVrml(kind, static_cast<std::size_t>(megabytes * 1e6), argv[3], file)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu polygons\n", file.path.c_str(), file.bytes, file.polygons);
  return 0;
}
