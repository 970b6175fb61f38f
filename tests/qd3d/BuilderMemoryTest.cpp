// The face set builder's own arrays count against the read's memory budget:
// a small file whose geometry needs far more working room than the limit
// allows is reported as out of memory, and the process's peak stays within
// the limit. Each read runs in a child process of its own, whose peak
// resident size the operating system reports when it ends.
#include <Tessaro.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CaseName.h"
#include "EnvironmentVariable.h"
#include "ScratchDir.h"

namespace {

// What a process holds besides the read: the program, its libraries, the
// parsed file. Well below what the builder alone would hold past the limit.
constexpr std::uint64_t kMarginBytes = std::uint64_t{128} << 20;

// A 3,000-point spine by a 3,000-point cross-section: 9M quadrilaterals
// from some 65 KB of file.
void WriteWideExtrusion(const std::string& path) {
  std::string spine;
  for (int i = 0; i < 3000; ++i) spine += "0 " + std::to_string(i) + " 0,";
  std::string section;
  for (int j = 0; j < 3000; ++j) {
    const double angle = 6.283185307179586 * j / 2999;
    section += std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + ",";
  }
  std::ofstream(path) << "#VRML V2.0 utf8\nShape { geometry Extrusion { spine [" << spine << "] crossSection ["
                      << section << "] } }\n";
}

// A 1,500 by 1,500 grid of heights: 2.2M cells.
void WriteWideGrid(const std::string& path) {
  std::string heights;
  for (int i = 0; i < 1500 * 1500; ++i) heights += i % 7 == 0 ? "1 " : "0 ";
  std::ofstream(path) << "#VRML V2.0 utf8\nShape { geometry ElevationGrid { xDimension 1500 zDimension 1500 "
                         "creaseAngle 1 height ["
                      << heights << "] } }\n";
}

// A face set of a 1,000 by 1,000 grid of points, two triangles a cell: some
// 80 MB of file, whose polygons and working room are far past the limit.
// Written to the file a row at a time, so that the test itself stays small.
void WriteLargeFaceSet(const std::string& path) {
  std::ofstream out(path);
  out << "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { creaseAngle 1 coord Coordinate { point [\n";
  constexpr int kSide = 1000;
  for (int z = 0; z < kSide; ++z) {
    std::string row;
    for (int x = 0; x < kSide; ++x) row += std::to_string(x) + " " + std::to_string((x * z) % 17) + " " + std::to_string(z) + ",";
    out << row << "\n";
  }
  out << "] }\ncoordIndex [\n";
  for (int z = 0; z + 1 < kSide; ++z) {
    std::string row;
    for (int x = 0; x + 1 < kSide; ++x) {
      const int a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
      row += std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(b) + " -1 " + std::to_string(b) + " " +
             std::to_string(c) + " " + std::to_string(d) + " -1 ";
    }
    out << row << "\n";
  }
  out << "] } }\n";
}

struct LimitCase {
  const char* name;
  void (*write)(const std::string& path);
  const char* limit;     // TESSARO_MEMORY_LIMIT
  std::uint64_t bytes;   // the same in bytes
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class BuilderMemoryTest : public testing::TestWithParam<LimitCase> {};

TEST_P(BuilderMemoryTest, StaysWithinTheLimitAndReportsIt) {
  const LimitCase& c = GetParam();
  ScratchDir dir;
  const std::string path = (dir.Path() / "wide.wrl").string();
  c.write(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const EnvironmentVariable limit("TESSARO_MEMORY_LIMIT", c.limit);
    TQ3GroupObject scene = Q3DisplayGroup_New();
    TQ3GroupObject lights = Q3LightGroup_New();
    VRMLRead(path.c_str(), scene, lights);
    std::string reports;
    VRMLGetSequentialErrorReport(&reports);
    Q3Object_Dispose(scene);
    Q3Object_Dispose(lights);
    _exit(reports == "Insufficient memory\n" ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the read did not report exactly \"Insufficient memory\"";
  const std::uint64_t peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes here
  EXPECT_LE(peak, c.bytes + kMarginBytes) << "peak " << (peak >> 20) << " MiB under a limit of " << c.limit;
}

INSTANTIATE_TEST_SUITE_P(Builders, BuilderMemoryTest,
                         testing::Values(LimitCase{"Extrusion", WriteWideExtrusion, "1G", std::uint64_t{1} << 30},
                                         LimitCase{"ElevationGrid", WriteWideGrid, "256M", std::uint64_t{256} << 20},
                                         LimitCase{"LargeFaceSet", WriteLargeFaceSet, "256M", std::uint64_t{256} << 20}),
                         CaseName());

}  // namespace
