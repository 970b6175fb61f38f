// FaceEdges over threads: the same edges, faces per edge, edges per corner
// and edge lists per point as on one thread, for faces that share pairs two,
// three and four times over and have corners repeating a point.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FaceEdges.h"
#include "ThreadPool.h"

namespace {

// Faces of 3 to 5 corners over few points, from a fixed sequence: pairs
// meet again and again, and a face may name one point twice in a row.
std::vector<std::vector<std::uint32_t>> ManyFaces(std::uint32_t points, std::size_t faces) {
  std::vector<std::vector<std::uint32_t>> result;
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (std::size_t f = 0; f < faces; ++f) {
    std::vector<std::uint32_t> face;
    const std::uint32_t size = 3 + next() % 3;
    const std::uint32_t base = next() % points;
    for (std::uint32_t c = 0; c < size; ++c) face.push_back((base + next() % 4) % points);
    result.push_back(face);
  }
  return result;
}

// Every answer of the edges, written out.
std::string EdgesOf(const std::vector<std::vector<std::uint32_t>>& faces, std::uint32_t points, unsigned threads) {
  std::vector<std::uint32_t> corners;
  for (const auto& face : faces) corners.insert(corners.end(), face.begin(), face.end());
  FaceEdges edges;
  edges.Reset(points, corners.size());
  for (const auto& face : faces) edges.AddFace(static_cast<std::uint32_t>(face.size()));
  ThreadPool pool(threads);
  edges.FindEdges(corners.data(), 0, pool);
  std::ostringstream out;
  for (std::uint32_t e = 0; e < edges.EdgeCount(); ++e) {
    const FaceEdges::Edge& edge = edges.EdgeAt(e);
    out << e << ": " << edge.point[0] << ' ' << edge.point[1] << " faces " << edge.face[0] << ' ' << edge.face[1]
        << " next " << edge.next[0] << ' ' << edge.next[1] << '\n';
  }
  for (std::uint32_t c = 0; c < corners.size(); ++c) out << 'c' << edges.EdgeFrom(c) << ' ';
  for (std::uint32_t p = 0; p < points; ++p) out << 'p' << edges.FirstEdgeAt(p) << ' ';
  return out.str();
}

TEST(FaceEdgesThreadsTest, TheSameEdgesOnAnyThreadCount) {
  // Past the 4096 points from which each point's corners are paired over threads.
  constexpr std::uint32_t kPoints = 5000;
  const auto faces = ManyFaces(kPoints, 20000);  // about 80000 corners
  const std::string serial = EdgesOf(faces, kPoints, 1);
  EXPECT_NE(serial.find("faces 0 "), std::string::npos);
  EXPECT_NE(serial.find(" 4294967295 next"), std::string::npos) << "some edges are borders";
  for (const unsigned threads : {2u, 3u, 8u}) {
    EXPECT_EQ(EdgesOf(faces, kPoints, threads), serial) << threads << " threads";
  }
}

// A pair met by three faces: the first two share its edge, the third has
// its own; a corner repeating its point makes an edge from the point to itself.
TEST(FaceEdgesThreadsTest, AThirdFaceOnAPairGetsAnEdgeOfItsOwn) {
  const std::vector<std::vector<std::uint32_t>> faces = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4, 4}};
  const std::string edges = EdgesOf(faces, 5, 1);
  EXPECT_NE(edges.find("0: 0 1 faces 0 1 "), std::string::npos) << edges;
  EXPECT_NE(edges.find(": 0 1 faces 2 4294967295 "), std::string::npos) << edges;
  EXPECT_NE(edges.find(": 4 4 faces 2 4294967295 "), std::string::npos) << edges;
}

}  // namespace
