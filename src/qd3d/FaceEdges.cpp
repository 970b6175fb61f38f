// Each table draws its own hash seed, so that no file can be written to
// pile its point pairs into one run of slots.
#include "FaceEdges.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::uint64_t NewSeed(const void* table) {
  static std::atomic<std::uint64_t> tables{0};
  return Mix(reinterpret_cast<std::uintptr_t>(table) ^ Mix(++tables));
}

template <class T>
void Recycle(std::vector<T>& v, std::size_t keep) noexcept {
  if (v.capacity() > keep) {
    std::vector<T>().swap(v);
  } else {
    v.clear();
  }
}

}  // namespace

FaceEdges::FaceEdges() : seed_(NewSeed(this)) {}

void FaceEdges::Reset(std::size_t points, std::size_t corners) {
  // Slot and edge numbers stay below kNone.
  if (corners >= std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
  edges_.clear();
  edges_.reserve(corners);
  cornerEdge_.clear();
  cornerEdge_.reserve(corners);
  firstEdge_.assign(points, kNone);
  // Each corner opens at most one pair.
  slots_.assign(std::max<std::size_t>(2 * corners, 1), kNone);
  faces_ = 0;
}

void FaceEdges::AddFace(const std::uint32_t* corners, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    cornerEdge_.push_back(EdgeBetween(corners[i], corners[i + 1 < count ? i + 1 : 0], faces_));
  }
  ++faces_;
}

void FaceEdges::EndFaces(std::size_t keep) noexcept { ::Recycle(slots_, keep); }

// The open edge of the pair if there is one, now shared; else a new edge.
std::uint32_t FaceEdges::EdgeBetween(std::uint32_t a, std::uint32_t b, std::uint32_t face) {
  const std::uint32_t low = std::min(a, b);
  const std::uint32_t high = std::max(a, b);
  std::size_t i = Home(low, high);
  for (;;) {
    const std::uint32_t e = slots_[i];
    if (e == kNone) break;
    const Edge& edge = edges_[e];
    if (std::min(edge.point[0], edge.point[1]) == low && std::max(edge.point[0], edge.point[1]) == high) break;
    i = i + 1 < slots_.size() ? i + 1 : 0;
  }
  if (slots_[i] != kNone && edges_[slots_[i]].face[1] == kNone) {
    edges_[slots_[i]].face[1] = face;
    return slots_[i];
  }
  const auto e = static_cast<std::uint32_t>(edges_.size());
  edges_.push_back(Edge{{a, b}, {face, kNone}, {kNone, kNone}});
  slots_[i] = e;
  Link(e, 0);
  if (b != a) Link(e, 1);
  return e;
}

// A multiply-shift into a table of any size.
std::size_t FaceEdges::Home(std::uint32_t low, std::uint32_t high) const {
  const std::uint64_t hash = Mix(((std::uint64_t{low} << 32) | high) ^ seed_) >> 32;
  return static_cast<std::size_t>((hash * slots_.size()) >> 32);
}

void FaceEdges::Link(std::uint32_t edge, int end) {
  std::uint32_t& first = firstEdge_[edges_[edge].point[end]];
  edges_[edge].next[end] = first;
  first = edge;
}

void FaceEdges::Recycle(std::size_t keep) noexcept {
  ::Recycle(edges_, keep);
  ::Recycle(cornerEdge_, keep);
  ::Recycle(firstEdge_, keep);
  ::Recycle(slots_, keep);
  faces_ = 0;
}
