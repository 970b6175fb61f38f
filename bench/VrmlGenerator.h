// Writes large, valid VRML files of the shapes real exporters produce: one big
// face set (CAD and scan exports), many small transformed shapes with DEF/USE
// (scene exports), and their VRML 1.0 counterparts; one point list under
// many small face sets (CAD parts); many mid-size terrains; and small files
// that instance one large value many times, which a reader must share, not
// copy.
#ifndef TESSARO_VRMLGENERATOR_H
#define TESSARO_VRMLGENERATOR_H

#include <cstddef>
#include <string>

enum class GeneratedKind {
  Vrml2FaceSet,    // one IndexedFaceSet of triangles over a height-field grid (a scan)
  Vrml2Shapes,     // thousands of Transform/Shape pairs, half of them USE
  Vrml1FaceSet,    // Coordinate3 + IndexedFaceSet
  Vrml1Transforms,   // Separators of consecutive Translation/Rotation + Cube
  Vrml1BoundFaceSet,  // Vrml1FaceSet with a material and a normal per vertex
  Vrml2Parts,         // many small parts: face sets, primitives, lights, half USE
  Vrml2UnopenedInline,  // an Inline whose long url does not open, 2^18 instances by DEF/USE
  Vrml1CadParts,      // one Coordinate3, then one small IndexedFaceSet a part
  Vrml2SharedCoordinate,  // one Coordinate, DEF and USE, under many small face sets
  Vrml2Terrains,      // hundreds of mid-size terrains: face sets and elevation grids
  Vrml1UsedState,     // one Coordinate3, then USE of it a fifth as many times as it has points
  Vrml2ProtoInstances  // a PROTO of a face set, instanced as many times as its set has points
};

struct GeneratedFile {
  std::string path;
  std::size_t bytes = 0;
  std::size_t polygons = 0;  // the polygons a reader should build
};

// Writes a file of about targetBytes; false when the file cannot be written.
bool GenerateVrml(GeneratedKind kind, std::size_t targetBytes, const std::string& path,
                  GeneratedFile& result);
bool ParseGeneratedKind(const std::string& name, GeneratedKind& kind);
const char* GeneratedKindName(GeneratedKind kind);

#endif
