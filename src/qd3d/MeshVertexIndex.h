// MeshVertexIndex: from a mesh vertex handle back to the index of the point
// it was made for. Handles are opaque; when the QuickDraw 3D layer hands them
// out as an arithmetic progression (ours does) the index is computed, else
// a map is built once. What the vertices mean is left to the builders.
#ifndef TESSARO_MESHVERTEXINDEX_H
#define TESSARO_MESHVERTEXINDEX_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "QD3D.h"

class MeshVertexIndex {
public:
  // vertices: the handles by point index, distinct and none null. Replaces
  // what was learnt before. May throw std::bad_alloc.
  void Learn(const std::vector<TQ3MeshVertex>& vertices);
  // False for a handle that is not among those learnt.
  bool Find(TQ3MeshVertex vertex, std::uint32_t& index) const;

private:
  static std::uintptr_t Raw(TQ3MeshVertex vertex);
  std::uintptr_t Distance(TQ3MeshVertex vertex) const;  // from the first handle

  std::size_t count_ = 0;
  std::uintptr_t base_ = 0;
  std::uintptr_t stride_ = 0;  // 0: look up in map_
  bool descending_ = false;
  std::unordered_map<TQ3MeshVertex, std::uint32_t> map_;
};

#endif
