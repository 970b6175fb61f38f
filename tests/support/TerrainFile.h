// VRML 2 text of one face set over a side x side grid of points, two
// triangles a cell; from side 47 on it has 4,096 faces or more.
#ifndef TESSARO_TESTS_TERRAINFILE_H
#define TESSARO_TESTS_TERRAINFILE_H

#include <string>

inline std::string TerrainShape(int side) {
  std::string text = "Shape { geometry IndexedFaceSet { creaseAngle 0.5 coord Coordinate { point [\n";
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      text += std::to_string(i) + " " + std::to_string((i * 7 + j * 3) % 5) + " " + std::to_string(j) + ",\n";
    }
  }
  text += "] } coordIndex [\n";
  for (int i = 0; i + 1 < side; ++i) {
    for (int j = 0; j + 1 < side; ++j) {
      const int a = i * side + j;
      text += std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + side + 1) + " -1 " +
              std::to_string(a) + " " + std::to_string(a + side + 1) + " " + std::to_string(a + side) + " -1\n";
    }
  }
  return text + "] } }\n";
}

inline std::string TerrainFile(int side) { return "#VRML V2.0 utf8\n" + TerrainShape(side); }

#endif
