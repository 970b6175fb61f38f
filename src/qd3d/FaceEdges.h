// FaceEdges: the edges of one face set, which faces share each edge, and the
// edges at each point. Faces share the edge of an unordered point pair while
// it has a free side; a third face on the pair gets a new edge, which a
// fourth shares, and so on. Edges are numbered in the order the faces' corners
// first need them, and each point's edges are walked newest first, an edge
// from a point to itself once. All room is taken at Reset, so that nothing
// after it can fail; the cost is linear in the corners and points.
#ifndef TESSARO_FACEEDGES_H
#define TESSARO_FACEEDGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ScratchVector.h"

class ThreadPool;

class FaceEdges {
public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Edge {
    std::uint32_t point[2];
    std::uint32_t face[2];  // face[1] is kNone on a border
    std::uint32_t next[2];  // the link on point[i]'s list
  };

  // No faces yet, over points 0 to points - 1, with room for faces of up to
  // corners corners in all. May throw std::bad_alloc.
  void Reset(std::size_t points, std::size_t corners);
  // The next face: the next count corners (at least one).
  void AddFace(std::uint32_t count);
  // Faces in bulk: room for corners more corners, then each face over
  // corners [first, first + count) of them placed by PlaceFace, which
  // threads may call side by side for faces that share no corner.
  void AddCorners(std::size_t corners) { cornerEdge_.resize(cornerEdge_.size() + corners); }
  void PlaceFace(std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t i = 1; i < count; ++i) cornerEdge_[first + i - 1] = first + i;
    cornerEdge_[first + count - 1] = first;
  }
  // The edges of the faces added, with corners[c] the point of corner c;
  // the working room is then given back past keep elements. Part of the
  // work goes over the pool's threads; the edges are the same.
  void FindEdges(const std::uint32_t* corners, std::size_t keep, ThreadPool& pool);

  std::size_t EdgeCount() const { return edges_.size(); }
  const Edge& EdgeAt(std::uint32_t edge) const { return edges_[edge]; }
  // The edge from corner (counted over all faces) to the next corner of its face.
  std::uint32_t EdgeFrom(std::uint32_t corner) const { return cornerEdge_[corner]; }
  // The point's edges, newest first; kNone past the last.
  std::uint32_t FirstEdgeAt(std::uint32_t point) const { return firstEdge_[point]; }
  std::uint32_t NextEdgeAt(std::uint32_t edge, std::uint32_t point) const {
    const Edge& e = edges_[edge];
    return e.next[e.point[0] == point ? 0 : 1];
  }

  // Empties everything; storage past keep elements is given back.
  void Recycle(std::size_t keep) noexcept;

private:
  // MakeEdgesInBlocks' blocks of corners: per block the edges its corners
  // make and the faces that end in it, then the numbers of the first of each.
  static constexpr std::uint32_t kCornerBlock = 4096;
  struct CornerBlock {
    std::uint32_t edges = 0;
    std::uint32_t faces = 0;
    CornerBlock& operator+=(const CornerBlock& other) {
      edges += other.edges;
      faces += other.faces;
      return *this;
    }
  };

  void SortCorners(const std::uint32_t* corners);
  void PairCorners(const std::uint32_t* corners, ThreadPool& pool);
  void MakeEdges(const std::uint32_t* corners);
  void MakeEdgesInBlocks(const std::uint32_t* corners, ThreadPool& pool);
  void LinkAll();
  void Link(std::uint32_t edge, int end);

  ScratchVector<Edge> edges_;
  // By corner: the next corner of its face until FindEdges, then its edge.
  ScratchVector<std::uint32_t> cornerEdge_;
  ChargedVector<std::uint32_t> firstEdge_;  // by point
  // FindEdges' working room: the corners in order of their edges' point
  // pairs, and a count per point for the counting sort.
  ScratchVector<std::uint32_t> order_;
  ScratchVector<std::uint32_t> spare_;
  ChargedVector<std::uint32_t> counts_;
  ChargedVector<CornerBlock> blocks_;
};

#endif
