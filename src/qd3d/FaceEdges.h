// FaceEdges: the edges of one face set, which faces share each edge, and the
// edges at each point. Faces share the edge of an unordered point pair while
// it has a free side; a third face on the pair gets a new edge. Each point's
// edges are walked newest first, an edge from a point to itself once. Room
// for every face is taken at Reset, so that adding a face cannot fail; cost
// is linear in the corners.
#ifndef TESSARO_FACEEDGES_H
#define TESSARO_FACEEDGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

class FaceEdges {
public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Edge {
    std::uint32_t point[2];
    std::uint32_t face[2];  // face[1] is kNone on a border
    std::uint32_t next[2];  // the link on point[i]'s list
  };

  FaceEdges();
  // No faces yet, over points 0 to points - 1, with room for faces of up to
  // corners corners in all. May throw std::bad_alloc.
  void Reset(std::size_t points, std::size_t corners);
  // The next face, over corners[0, count) (points below Reset's count).
  void AddFace(const std::uint32_t* corners, std::uint32_t count);
  // Done adding faces: the table of open edges is emptied, and given back
  // past keep slots.
  void EndFaces(std::size_t keep) noexcept;

  std::size_t EdgeCount() const { return edges_.size(); }
  const Edge& EdgeAt(std::uint32_t edge) const { return edges_[edge]; }
  // The edge from corner (counted over all faces added) to the next corner
  // of its face.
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
  std::uint32_t EdgeBetween(std::uint32_t a, std::uint32_t b, std::uint32_t face);
  std::size_t Home(std::uint32_t a, std::uint32_t b) const;
  void Link(std::uint32_t edge, int end);

  std::vector<Edge> edges_;
  std::vector<std::uint32_t> cornerEdge_;
  std::vector<std::uint32_t> firstEdge_;  // by point
  // Open addressing with linear probing, keyed by the unordered pair of the
  // edge a slot names: the newest edge of each pair, open or not, so that
  // nothing is ever erased. At most half full.
  std::vector<std::uint32_t> slots_;
  std::uint64_t seed_;
  std::uint32_t faces_ = 0;
};

#endif
