// A minimal outside host: reads a VRML file into its own QuickDraw 3D groups,
// prints the reports and what it received, and disposes of everything.
#include <Tessaro.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.wrl\n", argv[0]);
    return 2;
  }
  TQ3GroupObject scene = Q3DisplayGroup_New();
  TQ3GroupObject lights = Q3LightGroup_New();

  VRMLRead(argv[1], scene, lights);  // never fails: problems become reports

  std::string reports;
  VRMLGetSequentialErrorReport(&reports);
  std::fputs(reports.c_str(), stderr);

  TQ3Uns32 objects = 0, lightCount = 0;
  Q3Group_CountObjects(scene, &objects);
  Q3Group_CountObjects(lights, &lightCount);
  std::printf("%u top-level objects, %u lights, %d reports\n",
              static_cast<unsigned>(objects), static_cast<unsigned>(lightCount),
              static_cast<int>(VRMLGetNumErrors()));

  VRMLClearErrors();
  Q3Object_Dispose(scene);  // the host owns both groups and all they hold
  Q3Object_Dispose(lights);
  return 0;
}
