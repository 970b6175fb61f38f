// Memory running out inside a whole VRMLRead, over a VRML 1 and a VRML 2
// file: each allocation of the read fails in turn, either alone or together
// with every allocation after it. Whatever fails, the read ends cleanly (no
// leak, no QuickDraw 3D object left once the host's groups are gone, no
// guarded section left open, no reading state left behind, the host's
// directory unchanged), and the host either gets the whole scene or is told
// "Insufficient memory": a part of the scene is never lost silently, in the
// parse or in the traversal, face and line sets included. No syntax report
// follows "Insufficient memory".
#include <QD3D.h>
#include <SceneGuard.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FailingAllocator.h"
#include "HostGroups.h"
#include "MessageIds.h"
#include "PlacedNodeMap.h"
#include "ReadDriver.h"
#include "SceneDump.h"
#include "ScratchDir.h"
#include "VrmlDetection.h"
#include "VrmlRead.h"

namespace {



struct SweepCase {
  const char* label;
  const char* text;
  // lib.wrl beside the file, when given.
  const char* lib = nullptr;
};

const SweepCase kFiles[] = {
    {"vrml1",
     "#VRML V1.0 ascii\n"
     "Separator {\n"
     "  Material { diffuseColor 1 0 0 }\n"
     "  Translation { translation 1 0 0 }\n"
     "  Cube { width 2 }\n"
     "}\n"
     "Separator {\n"
     "  Material { diffuseColor 0 0 1 shininess 0.5 }\n"
     "  Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
     "  ShapeHints { vertexOrdering COUNTERCLOCKWISE creaseAngle 1 }\n"
     "  Cone { parts ( SIDES | BOTTOM ) }\n"
     "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 3 ] }\n"
     "}\n"
     "PointLight { location 0 0 5 }\n"},
    {"vrml2",
     "#VRML V2.0 utf8\n"
     "Transform { translation 1 0 0 children [\n"
     "  Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } }\n"
     "          geometry Box {} }\n"
     "] }\n"
     "Shape { appearance Appearance { material Material { } } geometry Sphere { radius 2 } }\n"
     "Shape { appearance Appearance { material Material { } } geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 1 ] }\n"
     "                                  coordIndex [ 0 1 2 -1 0 2 3 ] creaseAngle 1 } }\n"
     "Shape { appearance Appearance { material Material { } } geometry IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 0 0 ] } coordIndex [ 0 1 ] } }\n"
     "PointLight { location 0 0 5 }\n"},
    {"vrml2_externproto",
     "#VRML V2.0 utf8\n"
     "EXTERNPROTO RB [ field SFColor c ] \"lib.wrl#RedBox\"\n"
     "Transform { translation 1 0 0 children [ RB { c 0 0 1 } ] }\n",
     "#VRML V2.0 utf8\n"
     "PROTO RedBox [ field SFColor c 1 0 0 field SFVec3f s 1 2 3 ] {\n"
     "  Shape { appearance Appearance { material Material { diffuseColor IS c } } geometry Box { size IS s } }\n"
     "}\n"},
    // A type name the node table does not know, too long for a string's own
    // room: looking it up among the PROTOs happens inside the grammar, where
    // nothing may throw (the parser's stack would be lost).
    {"vrml2_long_proto_name",
     "#VRML V2.0 utf8\n"
     "PROTO AVeryLongPrototypeName [] { Shape { appearance Appearance { material Material {} } geometry Box {} } }\n"
     "Transform { children [ AVeryLongPrototypeName {} AVeryLongPrototypeName {} ] }\n"
     "Transform { translation 3 0 0 children [ AVeryLongPrototypeName {} AVeryLongPrototypeName {} ] }\n"
     "Shape { appearance Appearance { material Material { diffuseColor 0 1 0 } } geometry Cone {} }\n"},
};

struct ReadResult {
  std::string scene;
  std::string reports;
};

class ReadOutOfMemory : public ::testing::TestWithParam<SweepCase> {
protected:
  void SetUp() override {
    hostDirectory_ = std::filesystem::current_path();
    // A relative name with a directory, long enough that its parts live on the heap.
    dir_.Write(kName, GetParam().text);
    if (GetParam().lib != nullptr) dir_.Write("scenes/lib.wrl", GetParam().lib);
    std::filesystem::current_path(dir_.Path());
    liveBefore_ = Q3Debug_CountLiveObjects();
  }
  void TearDown() override {
    std::filesystem::current_path(hostDirectory_);
    TheErrorManager().ClearReports();
  }

  // One read with allocation `position` failing (alone or from there on);
  // checks what must hold after every read.
  ReadResult Read(long position, bool fromThereOn) {
    TheErrorManager().ClearReports();
    ReadResult result;
    {
      HostGroups groups;
      {
        const failing_allocator::Arming armed(position, fromThereOn);
        ReadVrmlFile(kName, groups.scene, groups.lights);
      }
      result.scene = DumpSceneText(groups.scene, groups.lights);
      TheErrorManager().BuildReportText(result.reports);
    }
    EXPECT_EQ(SceneGuard_Depth(), 0);
    EXPECT_EQ(Q3Debug_CountLiveObjects(), liveBefore_);
    EXPECT_EQ(std::filesystem::current_path(), dir_.Path());
    return result;
  }

  // Fails each allocation of the read in turn; the number of allocation
  // points the read has.
  long Sweep(bool fromThereOn) {
    const ReadResult full = Read(-1, false);
    EXPECT_EQ(full.reports, "");
    const std::string insufficientMemory = LoadMessage(kMsgInsufficientMemory) + "\n";
    long position = 0;
    for (;; ++position) {
      SCOPED_TRACE("allocation " + std::to_string(position) + (fromThereOn ? " and later" : "") + " failed");
      const ReadResult result = Read(position, fromThereOn);
      if (!failing_allocator::Failed()) break;
      if (result.scene != full.scene) {
        EXPECT_NE(result.reports.find(insufficientMemory), std::string::npos)
            << "part of the scene lost without a report:\n" << result.scene << "reports:\n" << result.reports;
      }
      // A parse that stopped for want of memory says so, not that the file
      // is invalid.
      const std::size_t ranOut = result.reports.find(insufficientMemory);
      if (ranOut != std::string::npos) {
        EXPECT_EQ(result.reports.find(LoadMessage(kMsgInvalidVrml), ranOut), std::string::npos) << result.reports;
      }
      if (HasFailure() || position > 100000) break;
    }
    return position;
  }

  static constexpr const char* kName = "scenes/a_scene_for_the_allocation_sweep.wrl";
  ScratchDir dir_;
  std::filesystem::path hostDirectory_;
  unsigned long liveBefore_ = 0;
};

TEST_P(ReadOutOfMemory, EachAllocationFailingAloneLosesNothingSilently) {
  const long points = Sweep(false);
  EXPECT_GT(points, 100);
  RecordProperty("allocation_points", static_cast<int>(points));
}

TEST_P(ReadOutOfMemory, EveryAllocationFromEachPointOnFailingLosesNothingSilently) {
  const long points = Sweep(true);
  EXPECT_GT(points, 100);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOutOfMemory, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<SweepCase>& file) { return std::string(file.param.label); });

// Detection serves the exports directly, where no exception may pass: out of
// memory it may only fail to recognise the file.
TEST(DetectionOutOfMemory, NeverThrows) {
  ScratchDir dir;
  const std::string path = dir.Write("a.wrl", "#VRML V2.0 utf8 with a first line longer than fifty characters\n");
  for (long allowed = 0;; ++allowed) {
    std::optional<VrmlVersion> version;
    {
      const failing_allocator::Arming armed(allowed, false);
      EXPECT_NO_THROW(version = DetectVrmlVersion(path.c_str(), AcceptedVersions::Any)) << "allocation " << allowed;
    }
    EXPECT_TRUE(version == VrmlVersion::Vrml2 || (failing_allocator::Failed() && !version))
        << "allocation " << allowed;
    if (!failing_allocator::Failed() || allowed > 1000) break;
  }
  EXPECT_FALSE(failing_allocator::Failed());
}

}  // namespace
