// The generated files use the number formats and layouts exporters write:
// comma-separated triples, six or eight significant digits, one face per line.
#include "VrmlGenerator.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::size_t GridSide(std::size_t targetBytes, std::size_t bytesPerCell) {
  auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(targetBytes / bytesPerCell)));
  return side < 2 ? 2 : side;
}

double Height(std::size_t i, std::size_t j) {
  return 0.5 * std::sin(0.05 * static_cast<double>(i)) * std::cos(0.07 * static_cast<double>(j));
}

void WriteGridPoints(std::FILE* out, std::size_t side) {
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      std::fprintf(out, "%.6g %.6g %.6g,\n", 0.01 * static_cast<double>(i), Height(i, j),
                   0.01 * static_cast<double>(j));
    }
  }
}

// Scan exports: a point per grid cell at eight significant digits, two
// triangles per cell, one indented face per line.
void WriteScanPoints(std::FILE* out, std::size_t side) {
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      const double x = 0.01013 * static_cast<double>(i) + 0.0003 * std::sin(static_cast<double>(j));
      const double z = 0.01013 * static_cast<double>(j) + 0.0003 * std::cos(static_cast<double>(i));
      std::fprintf(out, "      %.8g %.8g %.8g,\n", x, Height(i, j), z);
    }
  }
}

std::size_t WriteGridTriangles(std::FILE* out, std::size_t side, bool commas) {
  for (std::size_t i = 0; i + 1 < side; ++i) {
    for (std::size_t j = 0; j + 1 < side; ++j) {
      const std::size_t a = i * side + j;
      if (commas) {
        std::fprintf(out, "      %zu, %zu, %zu, -1,\n      %zu, %zu, %zu, -1,\n", a, a + 1, a + side + 1, a,
                     a + side + 1, a + side);
      } else {
        std::fprintf(out, "      %zu %zu %zu -1\n      %zu %zu %zu -1\n", a, a + 1, a + side + 1, a, a + side + 1,
                     a + side);
      }
    }
  }
  return 2 * (side - 1) * (side - 1);
}

// Quads over the grid, one face per line; VRML 1 separates indices with commas.
std::size_t WriteGridFaces(std::FILE* out, std::size_t side, bool commas) {
  for (std::size_t i = 0; i + 1 < side; ++i) {
    for (std::size_t j = 0; j + 1 < side; ++j) {
      const std::size_t a = i * side + j;
      if (commas) {
        std::fprintf(out, "%zu, %zu, %zu, %zu, -1,\n", a, a + 1, a + side + 1, a + side);
      } else {
        std::fprintf(out, "%zu %zu %zu %zu -1\n", a, a + 1, a + side + 1, a + side);
      }
    }
  }
  return (side - 1) * (side - 1);
}

std::size_t WriteVrml2FaceSet(std::FILE* out, std::size_t targetBytes) {
  const std::size_t side = GridSide(targetBytes, 98);
  std::fputs("#VRML V2.0 utf8\n# generated: one face set over a height field\n", out);
  std::fputs("Shape {\n appearance Appearance { material Material { diffuseColor 0.7 0.7 0.6 } }\n"
             " geometry IndexedFaceSet {\n  creaseAngle 0.5\n  coord Coordinate { point [\n", out);
  WriteScanPoints(out, side);
  std::fputs("  ] }\n  coordIndex [\n", out);
  const std::size_t faces = WriteGridTriangles(out, side, false);
  std::fputs("  ]\n }\n}\n", out);
  return faces;
}

const char* kCubeFaceSet =
    "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, "
    "0 0 1, 1 0 1, 1 1 1, 0 1 1 ] } coordIndex [ 0 3 2 1 -1, 4 5 6 7 -1, 0 1 5 4 -1, "
    "2 3 7 6 -1, 1 2 6 5 -1, 0 4 7 3 -1 ] creaseAngle 0.5 }";

std::size_t WriteVrml2Shapes(std::FILE* out, std::size_t targetBytes) {
  std::fputs("#VRML V2.0 utf8\n# generated: many small transformed shapes with DEF/USE\n", out);
  std::size_t polygons = 0;
  for (std::size_t i = 0; static_cast<std::size_t>(std::ftell(out)) < targetBytes; ++i) {
    const double x = static_cast<double>(i % 100), z = static_cast<double>(i / 100);
    if (i % 2 == 0) {
      std::fprintf(out,
                   "DEF Part%zu Transform { translation %g 0 %g rotation 0 1 0 %.4f scale 1 %.3g 1\n"
                   " children [ Shape { appearance Appearance { material Material { "
                   "diffuseColor %.3f %.3f %.3f } }\n  %s } ] }\n",
                   i, x, z, 0.01 * static_cast<double>(i % 628), 1.0 + 0.01 * static_cast<double>(i % 50),
                   0.3 + 0.007 * static_cast<double>(i % 100), 0.5, 0.9 - 0.008 * static_cast<double>(i % 100),
                   kCubeFaceSet);
    } else {
      std::fprintf(out, "Transform { translation %g 2 %g children [ USE Part%zu Shape { geometry Sphere { radius 0.4 } } ] }\n",
                   x, z, i - 1);
    }
    polygons += 6;  // the USE builds the part's face set again
  }
  return polygons;
}

std::size_t WriteVrml1FaceSet(std::FILE* out, std::size_t targetBytes) {
  const std::size_t side = GridSide(targetBytes, 105);
  std::fputs("#VRML V1.0 ascii\n# generated: one face set over a height field\nSeparator {\n"
             " ShapeHints { vertexOrdering COUNTERCLOCKWISE creaseAngle 0.5 }\n"
             " Material { diffuseColor 0.7 0.7 0.6 }\n Coordinate3 { point [\n", out);
  WriteScanPoints(out, side);
  std::fputs(" ] }\n IndexedFaceSet { coordIndex [\n", out);
  const std::size_t faces = WriteGridTriangles(out, side, true);
  std::fputs(" ] }\n}\n", out);
  return faces;
}

// One colour and one normal per grid point, bound per vertex through
// coordIndex, as scan and CAD exporters write them.
std::size_t WriteVrml1BoundFaceSet(std::FILE* out, std::size_t targetBytes) {
  const std::size_t side = GridSide(targetBytes, 95);
  std::fputs("#VRML V1.0 ascii\n# generated: one face set with per-vertex materials and normals\nSeparator {\n"
             " ShapeHints { vertexOrdering COUNTERCLOCKWISE creaseAngle 0.5 }\n"
             " MaterialBinding { value PER_VERTEX_INDEXED }\n NormalBinding { value PER_VERTEX_INDEXED }\n"
             " Material { diffuseColor [\n", out);
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      std::fprintf(out, "%.3g %.3g 0.5,\n", static_cast<double>(i) / static_cast<double>(side),
                   static_cast<double>(j) / static_cast<double>(side));
    }
  }
  std::fputs(" ] }\n Normal { vector [\n", out);
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      std::fprintf(out, "%.4g 1 %.4g,\n", -0.025 * std::cos(0.05 * static_cast<double>(i)),
                   0.035 * std::sin(0.07 * static_cast<double>(j)));
    }
  }
  std::fputs(" ] }\n Coordinate3 { point [\n", out);
  WriteGridPoints(out, side);
  std::fputs(" ] }\n IndexedFaceSet { coordIndex [\n", out);
  const std::size_t faces = WriteGridFaces(out, side, true);
  std::fputs(" ] }\n}\n", out);
  return faces;
}

std::size_t WriteVrml1Transforms(std::FILE* out, std::size_t targetBytes) {
  std::fputs("#VRML V1.0 ascii\n# generated: separators of consecutive transforms and shapes\n", out);
  for (std::size_t i = 0; static_cast<std::size_t>(std::ftell(out)) < targetBytes; ++i) {
    std::fputs("Separator {\n", out);
    for (int k = 0; k < 40; ++k) {
      std::fprintf(out, " Translation { translation 0.5 0 0 }\n Rotation { rotation 0 0 1 0.05 }\n"
                        " Material { diffuseColor %.3f 0.4 0.4 }\n Cube { width 0.4 height 0.4 depth 0.4 }\n",
                   0.02 * k);
    }
    std::fputs("}\n", out);
  }
  return 0;
}

// A small height-field face set of side x side points, as a part's geometry.
std::size_t WriteSmallFaceSet(std::FILE* out, std::size_t side, std::size_t seed) {
  std::fputs("  geometry IndexedFaceSet { creaseAngle 0.5 coord Coordinate { point [\n", out);
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < side; ++j) {
      std::fprintf(out, "%.6g %.6g %.6g,\n", 0.1 * static_cast<double>(i), Height(i + seed, j),
                   0.1 * static_cast<double>(j));
    }
  }
  std::fputs("  ] } coordIndex [\n", out);
  const std::size_t faces = WriteGridFaces(out, side, false);
  std::fputs("  ] }\n", out);
  return faces;
}

const char* const kPrimitives[] = {"Box { size 0.5 0.8 0.5 }", "Sphere { radius 0.4 }",
                                   "Cone { bottomRadius 0.3 height 0.9 }",
                                   "Cylinder { radius 0.25 height 0.7 }"};
const char* const kLights[] = {
    "PointLight { location 0 3 0 radius 20 intensity 0.6 color 1 0.9 0.8 }",
    "SpotLight { location 0 4 0 direction 0 -1 0 cutOffAngle 0.6 beamWidth 0.4 }",
    "DirectionalLight { direction 0.3 -1 0.2 intensity 0.4 }"};

// One part of eight kinds in turn: odd parts USE the part before them, even
// ones are a large or small face set, a primitive, or a primitive with a light.
std::size_t WriteVrml2Part(std::FILE* out, std::size_t i) {
  const double x = static_cast<double>(i % 100), z = static_cast<double>(i / 100);
  if (i % 2 == 1) {
    std::fprintf(out, "Transform { translation %g 2 %g children USE Part%zu }\n", x, z, i - 1);
    return 0;
  }
  std::fprintf(out,
               "DEF Part%zu Transform { translation %g 0 %g rotation 0 1 0 %.4f\n children [\n"
               "  Shape { appearance Appearance { material Material { diffuseColor %.3f 0.5 %.3f } }\n",
               i, x, z, 0.01 * static_cast<double>(i % 628), 0.3 + 0.007 * static_cast<double>(i % 100),
               0.9 - 0.008 * static_cast<double>(i % 100));
  std::size_t polygons = 0;
  switch (i % 8) {
    case 0: polygons = WriteSmallFaceSet(out, 14, i); break;
    case 2: polygons = WriteSmallFaceSet(out, 9, i); break;
    default: std::fprintf(out, "  geometry %s\n", kPrimitives[(i / 8) % 4]); break;
  }
  std::fputs("  }\n", out);
  if (i % 8 == 6) std::fprintf(out, "  %s\n", kLights[(i / 8) % 3]);
  std::fputs(" ] }\n", out);
  return polygons;
}

std::size_t WriteVrml2Parts(std::FILE* out, std::size_t targetBytes) {
  std::fputs("#VRML V2.0 utf8\n# generated: many small parts, half of them USE\n", out);
  std::size_t polygons = 0;
  std::size_t previous = 0;
  for (std::size_t i = 0; static_cast<std::size_t>(std::ftell(out)) < targetBytes || i % 2 == 1; ++i) {
    const std::size_t own = WriteVrml2Part(out, i);
    polygons += i % 2 == 1 ? previous : own;  // a USE builds its part again
    previous = own;
  }
  return polygons;
}

// The url takes the file's size; eighteen doublings of the group around it
// make 262,144 instances of one Inline that builds nothing.
std::size_t WriteVrml2UnopenedInline(std::FILE* out, std::size_t targetBytes) {
  constexpr int kDoublings = 18;
  std::fputs("#VRML V2.0 utf8\n# generated: one Inline whose url does not open, instanced by doublings\n", out);
  std::fputs("DEF L0 Group { children [ Inline { url \"missing-", out);
  for (std::size_t i = 0; static_cast<std::size_t>(std::ftell(out)) < targetBytes; ++i) std::fputc('u', out);
  std::fputs(".wrl\" } ] }\n", out);
  for (int n = 1; n <= kDoublings; ++n) std::fprintf(out, "DEF L%d Group { children [ USE L%d USE L%d ] }\n", n, n - 1, n - 1);
  return 0;
}

// ---- CAD point lists and terrains ------------------------------------------

// Point i of a CAD point list, in the short numbers many CAD exporters
// write: rows of 100 points, 1 apart, 0.1 between rows, every third point
// raised, so that three consecutive points make a proper triangle.
void WriteCadPoint(std::FILE* out, std::size_t i, const char* separator) {
  const double y = 0.1 * static_cast<double>(i / 100 % 100) + (i % 3 == 2 ? 0.05 : 0.0);
  std::fprintf(out, "%zu %.3g %zu%s\n", i % 100, y, i / 10000, separator);
}

// VRML 1 as CAD exporters write it: one Coordinate3 of every point, then one
// IndexedFaceSet a part, here a triangle of the part's own 50 points: about
// 100,000 points and 2,000 sets in 1.1 MB.
std::size_t WriteVrml1CadParts(std::FILE* out, std::size_t targetBytes) {
  constexpr std::size_t kPointsPerSet = 50;
  constexpr std::size_t kBytesPerSet = 11 * kPointsPerSet;  // its points and its line
  const std::size_t sets = targetBytes / kBytesPerSet > 0 ? targetBytes / kBytesPerSet : 1;
  std::fputs("#VRML V1.0 ascii\n# generated: one point list, one face set a part\nSeparator {\n"
             " Coordinate3 { point [\n", out);
  for (std::size_t i = 0; i < sets * kPointsPerSet; ++i) WriteCadPoint(out, i, ",");
  std::fputs(" ] }\n", out);
  for (std::size_t k = 0; k < sets; ++k) {
    const std::size_t a = k * kPointsPerSet;
    std::fprintf(out, " IndexedFaceSet { coordIndex [ %zu, %zu, %zu, -1 ] }\n", a, a + 1, a + 2);
  }
  std::fputs("}\n", out);
  return sets;
}

// VRML 2 sets sharing one Coordinate by DEF and USE, each a triangle of its
// own 40 points: 200,000 points and 5,000 sets for 1.8 MB (the file comes
// to about 2.2 MB).
std::size_t WriteVrml2SharedCoordinate(std::FILE* out, std::size_t targetBytes) {
  constexpr std::size_t kPointsPerSet = 40;
  constexpr std::size_t kBytesPerSet = 9 * kPointsPerSet;
  const std::size_t sets = targetBytes / kBytesPerSet > 0 ? targetBytes / kBytesPerSet : 1;
  std::fputs("#VRML V2.0 utf8\n# generated: one Coordinate shared by many face sets\n"
             "Shape { appearance Appearance { material Material { diffuseColor 0.7 0.7 0.6 } }\n"
             " geometry IndexedFaceSet { coord DEF C Coordinate { point [\n", out);
  for (std::size_t i = 0; i < sets * kPointsPerSet; ++i) WriteCadPoint(out, i, "");
  std::fputs(" ] } coordIndex [ 0 1 2 -1 ] } }\n", out);
  for (std::size_t k = 1; k < sets; ++k) {
    const std::size_t a = k * kPointsPerSet;
    std::fprintf(out, "Shape { geometry IndexedFaceSet { coord USE C coordIndex [ %zu %zu %zu -1 ] } }\n", a,
                 a + 1, a + 2);
  }
  return sets;
}

// Terrains of kTerrainSide x kTerrainSide points, each above the size that
// is built over threads, in transforms of their own with a material each:
// face sets and elevation grids in turn (both become face sets of one quad
// a cell), until the file reaches its size.
constexpr std::size_t kTerrainSide = 71;  // 5041 points, 4900 cells

std::size_t WriteTerrainFaceSet(std::FILE* out, std::size_t seed) {
  std::fputs("  geometry IndexedFaceSet { creaseAngle 0.5 coord Coordinate { point [\n", out);
  for (std::size_t i = 0; i < kTerrainSide; ++i) {
    for (std::size_t j = 0; j < kTerrainSide; ++j) std::fprintf(out, "%zu %.3g %zu\n", i, Height(i + seed, j), j);
  }
  std::fputs("  ] } coordIndex [\n", out);
  const std::size_t faces = WriteGridFaces(out, kTerrainSide, false);
  std::fputs("  ] }\n", out);
  return faces;
}

std::size_t WriteTerrainElevationGrid(std::FILE* out, std::size_t seed) {
  std::fprintf(out, "  geometry ElevationGrid { creaseAngle 0.5 xDimension %zu zDimension %zu height [\n",
               kTerrainSide, kTerrainSide);
  for (std::size_t j = 0; j < kTerrainSide; ++j) {
    for (std::size_t i = 0; i < kTerrainSide; ++i) std::fprintf(out, "%.3g ", Height(i + seed, j));
    std::fputs("\n", out);
  }
  std::fputs("  ] }\n", out);
  return (kTerrainSide - 1) * (kTerrainSide - 1);
}

std::size_t WriteVrml2Terrains(std::FILE* out, std::size_t targetBytes) {
  std::fputs("#VRML V2.0 utf8\n# generated: mid-size terrains, face sets and elevation grids in turn\n", out);
  std::size_t polygons = 0;
  for (std::size_t t = 0; t == 0 || static_cast<std::size_t>(std::ftell(out)) < targetBytes; ++t) {
    std::fprintf(out,
                 "Transform { translation %zu 0 %zu children Shape {\n"
                 "  appearance Appearance { material Material { diffuseColor %.3f 0.6 %.3f } }\n",
                 t % 20 * kTerrainSide, t / 20 * kTerrainSide, 0.3 + 0.002 * static_cast<double>(t % 300),
                 0.9 - 0.002 * static_cast<double>(t % 300));
    polygons += t % 2 == 0 ? WriteTerrainFaceSet(out, t) : WriteTerrainElevationGrid(out, t);
    std::fputs("} }\n", out);
  }
  return polygons;
}

// ---- Instanced values ---------------------------------------------------------

// One Coordinate3 of the file's points, then USE of it a fifth as many times:
// state only, so a reader builds nothing, and each USE must cost what it
// adds, not a copy of the points (1.2 MB: 100,000 points, 20,000 USE).
std::size_t WriteVrml1UsedState(std::FILE* out, std::size_t targetBytes) {
  const std::size_t points = targetBytes / 12 > 0 ? targetBytes / 12 : 1;
  std::fputs("#VRML V1.0 ascii\n# generated: one point list, used again and again\nSeparator {\n"
             "DEF C Coordinate3 { point [\n", out);
  for (std::size_t i = 0; i < points; ++i) WriteCadPoint(out, i, ",");
  std::fputs("] }\n", out);
  for (std::size_t i = 0; i < points / 5; ++i) std::fputs("USE C\n", out);
  std::fputs("}\n", out);
  return 0;
}

// A PROTO whose body is a face set of the file's points with one triangle,
// then as many instances as the set has points: each instance must share the
// body's points (1.2 MB: 75,000 points and instances). The polygons are the
// triangles of every instance, before the read's build cap cuts them.
std::size_t WriteVrml2ProtoInstances(std::FILE* out, std::size_t targetBytes) {
  const std::size_t points = targetBytes / 16 > 0 ? targetBytes / 16 : 3;
  std::fputs("#VRML V2.0 utf8\n# generated: one PROTO of a large face set, instanced again and again\n"
             "PROTO Part [] { Shape { geometry IndexedFaceSet {\ncoord Coordinate { point [\n", out);
  for (std::size_t i = 0; i < points; ++i) WriteCadPoint(out, i, ",");
  std::fputs("] }\ncoordIndex [ 0 1 2 -1 ] } } }\n", out);
  for (std::size_t i = 0; i < points; ++i) std::fputs("Part {}\n", out);
  return points;
}

}  // namespace

bool GenerateVrml(GeneratedKind kind, std::size_t targetBytes, const std::string& path,
                  GeneratedFile& result) {
  File out(std::fopen(path.c_str(), "wb"));
  if (!out) return false;
  std::size_t polygons = 0;
  switch (kind) {
    case GeneratedKind::Vrml2FaceSet: polygons = WriteVrml2FaceSet(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2Shapes: polygons = WriteVrml2Shapes(out.get(), targetBytes); break;
    case GeneratedKind::Vrml1FaceSet: polygons = WriteVrml1FaceSet(out.get(), targetBytes); break;
    case GeneratedKind::Vrml1Transforms: polygons = WriteVrml1Transforms(out.get(), targetBytes); break;
    case GeneratedKind::Vrml1BoundFaceSet: polygons = WriteVrml1BoundFaceSet(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2Parts: polygons = WriteVrml2Parts(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2UnopenedInline: polygons = WriteVrml2UnopenedInline(out.get(), targetBytes); break;
    case GeneratedKind::Vrml1CadParts: polygons = WriteVrml1CadParts(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2SharedCoordinate: polygons = WriteVrml2SharedCoordinate(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2Terrains: polygons = WriteVrml2Terrains(out.get(), targetBytes); break;
    case GeneratedKind::Vrml1UsedState: polygons = WriteVrml1UsedState(out.get(), targetBytes); break;
    case GeneratedKind::Vrml2ProtoInstances: polygons = WriteVrml2ProtoInstances(out.get(), targetBytes); break;
  }
  const long size = std::ftell(out.get());
  if (size < 0 || std::ferror(out.get())) return false;
  result.path = path;
  result.bytes = static_cast<std::size_t>(size);
  result.polygons = polygons;
  return true;
}

namespace {
struct KindName {
  GeneratedKind kind;
  const char* name;
};
constexpr KindName kKindNames[] = {
    {GeneratedKind::Vrml2FaceSet, "v2-faceset"},
    {GeneratedKind::Vrml2Shapes, "v2-shapes"},
    {GeneratedKind::Vrml1FaceSet, "v1-faceset"},
    {GeneratedKind::Vrml1Transforms, "v1-transforms"},
    {GeneratedKind::Vrml1BoundFaceSet, "v1-bound-faceset"},
    {GeneratedKind::Vrml2Parts, "v2-parts"},
    {GeneratedKind::Vrml2UnopenedInline, "v2-unopened-inline"},
    {GeneratedKind::Vrml1CadParts, "v1-cad"},
    {GeneratedKind::Vrml2SharedCoordinate, "v2-shared-coord"},
    {GeneratedKind::Vrml2Terrains, "v2-terrains"},
    {GeneratedKind::Vrml1UsedState, "v1-used-state"},
    {GeneratedKind::Vrml2ProtoInstances, "v2-proto-instances"},
};
}  // namespace

bool ParseGeneratedKind(const std::string& name, GeneratedKind& kind) {
  for (const KindName& k : kKindNames) {
    if (name == k.name) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

const char* GeneratedKindName(GeneratedKind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}
