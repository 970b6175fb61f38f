// MeshHandleIndex<Handle>: from a mesh part's handle (vertex, edge, face)
// back to its position in the order the builder met the parts. Handles are
// opaque; while the layer hands them out as an arithmetic progression (ours
// does) nothing is stored and the position is computed; from the first
// handle off the progression on, a map holds them all. Meaning is the builders'.
#ifndef TESSARO_MESHHANDLEINDEX_H
#define TESSARO_MESHHANDLEINDEX_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>

template <class Handle>
class MeshHandleIndex {
public:
  // Records the next handle, at position Size(); handles are distinct and
  // not null. May throw std::bad_alloc.
  void Add(Handle handle);
  // False for a handle that was not added.
  bool Find(Handle handle, std::uint32_t& index) const;
  std::size_t Size() const { return count_; }
  // Forgets every handle.
  void Clear() noexcept {
    count_ = 0;
    stride_ = 0;
    descending_ = false;
    mapped_ = false;
    map_.clear();
  }

private:
  static std::uintptr_t Raw(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }
  // The distance from the first handle, and whether the handle lies below it.
  std::uintptr_t Distance(Handle handle, bool& below) const {
    below = Raw(handle) < base_;
    return below ? base_ - Raw(handle) : Raw(handle) - base_;
  }
  bool OnProgression(Handle handle, std::size_t position) const;

  std::size_t count_ = 0;
  std::uintptr_t base_ = 0;
  std::uintptr_t stride_ = 0;
  bool descending_ = false;
  bool mapped_ = false;  // the progression broke: map_ holds every handle
  std::unordered_map<Handle, std::uint32_t> map_;
};

template <class Handle>
bool MeshHandleIndex<Handle>::OnProgression(Handle handle, std::size_t position) const {
  bool below = false;
  const std::uintptr_t distance = Distance(handle, below);
  // Compared by division, so that no product can wrap around.
  return below == descending_ && distance % stride_ == 0 && distance / stride_ == position;
}

template <class Handle>
void MeshHandleIndex<Handle>::Add(Handle handle) {
  if (!mapped_) {
    if (count_ == 0) {
      base_ = Raw(handle);
      ++count_;
      return;
    }
    if (count_ == 1 && Raw(handle) != base_) {
      bool below = false;
      stride_ = Distance(handle, below);
      descending_ = below;
    }
    if (stride_ != 0 && OnProgression(handle, count_)) {
      ++count_;
      return;
    }
    // Off the progression: every handle so far goes into the map.
    map_.reserve(count_ * 2);
    for (std::size_t i = 0; i < count_; ++i) {
      const std::uintptr_t offset = stride_ * i;
      const std::uintptr_t raw = descending_ ? base_ - offset : base_ + offset;
      map_.emplace(reinterpret_cast<Handle>(raw), static_cast<std::uint32_t>(i));
    }
    mapped_ = true;
  }
  map_.emplace(handle, static_cast<std::uint32_t>(count_));
  ++count_;
}

template <class Handle>
bool MeshHandleIndex<Handle>::Find(Handle handle, std::uint32_t& index) const {
  if (mapped_) {
    const auto found = map_.find(handle);
    if (found == map_.end()) return false;
    index = found->second;
    return true;
  }
  if (count_ == 0) return false;
  if (Raw(handle) == base_) {
    index = 0;
    return true;
  }
  bool below = false;
  const std::uintptr_t distance = Distance(handle, below);
  if (stride_ == 0 || below != descending_ || distance % stride_ != 0 || distance / stride_ >= count_) {
    return false;
  }
  index = static_cast<std::uint32_t>(distance / stride_);
  return true;
}

#endif
