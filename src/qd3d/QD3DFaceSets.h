// Indexed face sets become one general polygon per face. The faces' edges
// (FaceEdges) tell which faces share which edges; edges whose faces meet at
// less than the crease angle carry a smooth normal, from which every corner
// gets its normal, unless a Normal node gives it; a Color node's colours become the
// faces' or the corners' diffuse colours, and a VRML 1 face set's bound
// materials their whole materials. The builder itself is a QD3DTraverser
// operation (QD3DFaceSets.cpp).
#ifndef TESSARO_QD3DFACESETS_H
#define TESSARO_QD3DFACESETS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FieldValues.h"
#include "QD3D.h"

// The faces of one face set, stored one after the other: coordinate indices.
class FaceList {
public:
  std::size_t Count() const { return firsts_.size(); }
  std::size_t IndexCount() const { return indices_.size(); }
  // Empties the list; the storage of a small one is kept for the next use.
  void Recycle() noexcept;
  std::size_t Size(std::size_t face) const { return End(face) - firsts_[face]; }
  const std::int32_t* Indices(std::size_t face) const { return indices_.data() + firsts_[face]; }
  // Where each of the face's indices stands in coordIndex; only when
  // SplitFaces was asked to keep them.
  const std::uint32_t* Positions(std::size_t face) const { return positions_.data() + firsts_[face]; }

private:
  std::size_t End(std::size_t face) const {
    return face + 1 < firsts_.size() ? firsts_[face + 1] : indices_.size();
  }
  friend bool SplitFaces(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces, bool keepPositions,
                         unsigned threads);
  friend void KeepPositions(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces);
  std::vector<std::int32_t> indices_;
  std::vector<std::uint32_t> positions_;  // parallel to indices_, when kept
  std::vector<std::uint32_t> firsts_;  // where each face's indices start
};

// Cuts coordIndex at every negative entry (so a list ending in one has an
// empty last face) and drops entries that name no point. False when memory
// ran out; faces is then empty. keepPositions records where each kept index
// stands in coordIndex (per-vertex colours are read at those places). A
// long list is split over up to threads threads, with the same result.
bool SplitFaces(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces,
                bool keepPositions = false, unsigned threads = 1);

#endif
