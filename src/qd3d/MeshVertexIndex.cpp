// MeshVertexIndex: the progression test and the map behind it.
#include "MeshVertexIndex.h"

std::uintptr_t MeshVertexIndex::Raw(TQ3MeshVertex vertex) { return reinterpret_cast<std::uintptr_t>(vertex); }

std::uintptr_t MeshVertexIndex::Distance(TQ3MeshVertex vertex) const {
  return Raw(vertex) < base_ ? base_ - Raw(vertex) : Raw(vertex) - base_;
}

void MeshVertexIndex::Learn(const std::vector<TQ3MeshVertex>& vertices) {
  count_ = vertices.size();
  map_.clear();
  base_ = count_ != 0 ? Raw(vertices[0]) : 0;
  descending_ = count_ > 1 && Raw(vertices[1]) < base_;
  stride_ = count_ > 1 ? Distance(vertices[1]) : 1;
  bool progression = stride_ != 0;
  for (std::size_t i = 1; progression && i < count_; ++i) {
    // Compared by division, so that no product can wrap around.
    const std::uintptr_t distance = Distance(vertices[i]);
    progression = (Raw(vertices[i]) < base_) == descending_ && distance % stride_ == 0 && distance / stride_ == i;
  }
  if (progression) return;
  stride_ = 0;
  map_.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) map_.emplace(vertices[i], static_cast<std::uint32_t>(i));
}

bool MeshVertexIndex::Find(TQ3MeshVertex vertex, std::uint32_t& index) const {
  if (stride_ != 0) {
    if (Raw(vertex) != base_ && (Raw(vertex) < base_) != descending_) return false;
    const std::uintptr_t distance = Distance(vertex);
    if (distance % stride_ != 0 || distance / stride_ >= count_) return false;
    index = static_cast<std::uint32_t>(distance / stride_);
    return true;
  }
  const auto found = map_.find(vertex);
  if (found == map_.end()) return false;
  index = found->second;
  return true;
}
