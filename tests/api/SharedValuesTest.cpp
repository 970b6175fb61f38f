// Instances of long value lists through the exports: a VRML 1 USE and a
// PROTO instance place the list the file wrote once without copying it, so
// a read that places it a thousand times fits a budget a few copies would
// exhaust; and what the copies would have held counts against the
// amplification limit all the same, where shapes are built from it.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "HostFixture.h"
#include "HostGroups.h"
#include "EnvironmentVariable.h"
#include "ScratchDir.h"

namespace {

std::string Points(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i % 10) + ".5 " + std::to_string(i % 7) + " 0,";
  return text;
}

// A Coordinate3 of points, used again and again: states only, no shape.
std::string Vrml1Uses(int points, int uses) {
  std::string file = "#VRML V1.0 ascii\nDEF C Coordinate3 { point [ " + Points(points) + " ] }\n";
  for (int i = 0; i < uses; ++i) file += "USE C\n";
  return file;
}

// A Separator of those points and one triangle over them, used again and
// again: each use places the points for a face set of its own.
std::string Vrml1FaceSetUses(int points, int uses) {
  std::string file = "#VRML V1.0 ascii\nDEF C Coordinate3 { point [ " + Points(points) +
                     " ] }\nDEF S Separator { USE C IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }\n";
  for (int i = 0; i < uses; ++i) file += "USE S\n";
  return file;
}

// A PROTO of one triangle over many points, instantiated again and again.
std::string ProtoInstances(int points, int instances) {
  std::string file = "#VRML V2.0 utf8\nPROTO P [ ] { Shape { geometry IndexedFaceSet { coord Coordinate { point [ " +
                     Points(points) + " ] } coordIndex [ 0 1 2 -1 ] } } }\n";
  for (int i = 0; i < instances; ++i) file += "P { }\n";
  return file;
}

// The same instances of a PROTO that another file declares.
std::string ExternProtoInstances(int instances) {
  std::string file = "#VRML V2.0 utf8\nEXTERNPROTO P [ ] \"protos.wrl#P\"\n";
  for (int i = 0; i < instances; ++i) file += "P { }\n";
  return file;
}

struct SharedCase {
  const char* name;
  std::string file;
  unsigned long polygons;
  std::string report;
  std::string protos = "";  // protos.wrl beside the file, when not empty
};
void PrintTo(const SharedCase& c, std::ostream* out) { *out << c.name; }

class SharedValues : public HostFixture, public testing::WithParamInterface<SharedCase> {};

// 10,000 points take 16,384 slots of 16 to 24 bytes: a thousand copies would
// be 260 to 390 MB.
TEST_P(SharedValues, PlaceTheirListsWithoutCopies) {
  const EnvironmentVariable limit("TESSARO_MEMORY_LIMIT", "64M");
  ScratchDir dir;
  if (!GetParam().protos.empty()) dir.Write("protos.wrl", GetParam().protos);
  VRMLRead(dir.Write("shared.wrl", GetParam().file).c_str(), scene_, lights_);
  EXPECT_EQ(ReportText(), GetParam().report);
  EXPECT_EQ(CountDeep(scene_, kQ3GeometryTypeGeneralPolygon), GetParam().polygons);
}

INSTANTIATE_TEST_SUITE_P(Instancing, SharedValues,
                         testing::Values(SharedCase{"Vrml1UseOfCoordinates", Vrml1Uses(10000, 1000), 0, ""},
                                         SharedCase{"ProtoInstancesOfOneFaceSet", ProtoInstances(10000, 400), 400, ""},
                                         SharedCase{"ExternProtoInstancesOfOneFaceSet", ExternProtoInstances(400), 400, "",
                                                    ProtoInstances(10000, 0)}),
                         CaseName());

const char kCut[] =
    "The scene has been cut short: its instances (USE, Inline or PROTO) build far more than the "
    "file's size allows.  What was built before the cut has been kept.\n";

using PlacedAgain = SharedValues;

// 100,000 points of about 1 MB of file, placed 30,000 times: copies would
// hold some 94 GB (63 GB with 32-bit pointers), past the 32768 times the
// file's size that instancing may build. Coordinates used again only as the
// state build nothing and count nothing.
TEST_P(PlacedAgain, CountAsBuiltWhereShapesAreBuiltFromThem) {
  ScratchDir dir;
  VRMLRead(dir.Write("placed.wrl", GetParam().file).c_str(), scene_, lights_);
  EXPECT_EQ(ReportText(), GetParam().report);
  EXPECT_EQ(CountDeep(scene_, kQ3GeometryTypeGeneralPolygon), GetParam().polygons);
}

INSTANTIATE_TEST_SUITE_P(Instancing, PlacedAgain,
                         testing::Values(SharedCase{"Vrml1StateOnly", Vrml1Uses(100000, 30000), 0, ""},
                                         SharedCase{"Vrml1FaceSets", Vrml1FaceSetUses(100000, 30000), 0, kCut},
                                         SharedCase{"ProtoFaceSets", ProtoInstances(100000, 30000), 0, kCut}),
                         CaseName());

}  // namespace
