// The read's threads seen from the host: none is left once the read returns,
// and none is started with TESSARO_THREADS=1; a host thread that allocates
// QuickDraw 3D objects while a read runs is neither refused by the read's
// memory limit nor counted against it, whatever the read's thread count.
#include <QD3D.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ErrorManager.h"
#include "HostGroups.h"
#include "EnvironmentVariable.h"
#include "Parallel.h"
#include "ReadDriver.h"
#include "SceneDump.h"
#include "ScratchDir.h"
#include "TerrainFile.h"
#include "ThreadPool.h"
#include "VrmlRead.h"

namespace {

// What the host does as the read opens its files, one step per file in order.
std::vector<std::function<void()>> stepsAtOpens;
std::size_t opens = 0;

void TakeNextStep(ReadContext&, const std::string&, VrmlVersion) {
  if (opens < stepsAtOpens.size()) stepsAtOpens[opens]();
  ++opens;
}

class ReadThreads : public testing::Test {
protected:
  void SetUp() override {
    stepsAtOpens.clear();
    opens = 0;
    TheErrorManager().ClearReports();
  }
  void TearDown() override {
    stepsAtOpens.clear();
    TheErrorManager().ClearReports();
  }

  // What a read of path gave the host: the exact scene and the reports.
  struct Outcome {
    std::string scene;
    std::string reports;
  };
  static Outcome Read(const std::string& path) {
    TheErrorManager().ClearReports();
    const HostGroups groups;
    ReadVrmlFile(path.c_str(), groups.scene, groups.lights, TakeNextStep);
    Outcome outcome;
    TheErrorManager().BuildReportText(outcome.reports);
    outcome.scene = DumpSceneTextExact(groups.scene, groups.lights);
    return outcome;
  }
};

TEST_F(ReadThreads, AReadLeavesNoThreadOfItsOwnBehind) {
  ScratchDir dir;
  const std::string path = dir.Write("terrain.wrl", TerrainFile(60));
  for (const char* threads : {"1", "4", ""}) {
    const EnvironmentVariable variable("TESSARO_THREADS", threads);
    const unsigned long long startedBefore = WorkerThreadsStarted();
    EXPECT_EQ(Read(path).reports, "") << "TESSARO_THREADS=" << threads;
    EXPECT_EQ(WorkerThreadsAlive(), 0u) << "TESSARO_THREADS=" << threads;
    EXPECT_EQ(WorkerThreadsStarted() > startedBefore, ThreadCountFrom(threads) > 1)
        << "TESSARO_THREADS=" << threads;
    // One pool serves every pass of the read: its workers start once.
    EXPECT_LE(WorkerThreadsStarted() - startedBefore, ThreadCountFrom(threads) - 1)
        << "TESSARO_THREADS=" << threads;
  }
}

TQ3GeometryObject NewPolygon(TQ3Uns32 vertices) {
  std::vector<TQ3Vertex3D> points(vertices);
  for (TQ3Uns32 i = 0; i < vertices; ++i) points[i].point = {static_cast<float>(i), static_cast<float>(i % 7), 0};
  TQ3GeneralPolygonContourData contour{vertices, points.data()};
  TQ3GeneralPolygonData data{1, &contour, kQ3GeneralPolygonShapeHintComplex, nullptr};
  return Q3GeneralPolygon_New(&data);
}

// The host's thread makes 1,500 polygons of 1,000 vertices (at least 18 MB)
// as the read opens its main file, and disposes of them as it opens the
// inline file, between the read's two terrains; the read's limit is 12 MB.
TEST_F(ReadThreads, AHostThreadAllocatingDuringAReadIsNeitherRefusedNorCounted) {
  ScratchDir dir;
  dir.Write("part.wrl", "#VRML V2.0 utf8\nShape { geometry Box { } }\n");
  const std::string path = dir.Write("main.wrl", "#VRML V2.0 utf8\n" + TerrainShape(50) +
                                                     "Inline { url \"part.wrl\" }\n" + TerrainShape(50));
  const EnvironmentVariable limit("TESSARO_MEMORY_LIMIT", "12M");
  Outcome alone;
  {
    const EnvironmentVariable serial("TESSARO_THREADS", "1");
    alone = Read(path);
  }
  ASSERT_EQ(alone.reports, "") << "the read fits in its limit";
  for (const char* threads : {"1", "4"}) {
    const EnvironmentVariable variable("TESSARO_THREADS", threads);
    std::vector<TQ3GeometryObject> held;
    const auto onHostThread = [](const std::function<void()>& work) { std::thread(work).join(); };
    stepsAtOpens = {
        [&] {
          onHostThread([&] {
            for (int n = 0; n < 1500; ++n) held.push_back(NewPolygon(1000));
          });
        },
        [&] {
          onHostThread([&] {
            for (TQ3GeometryObject polygon : held) Q3Object_Dispose(polygon);
          });
        },
    };
    opens = 0;
    const Outcome outcome = Read(path);
    EXPECT_EQ(outcome.reports, "") << "TESSARO_THREADS=" << threads;
    EXPECT_TRUE(outcome.scene == alone.scene) << "TESSARO_THREADS=" << threads;
    EXPECT_EQ(opens, 2u);
    EXPECT_EQ(held.size(), 1500u);
    EXPECT_EQ(std::count(held.begin(), held.end(), nullptr), 0) << "TESSARO_THREADS=" << threads;
  }
}

}  // namespace
