// The corners are sorted by the unordered point pair of the edge from each:
// a counting sort by the lower point, in corner order, then each point's few
// corners sorted by the higher point and their number, so that each pair's
// corners stand together in corner order. Adding faces one
// by one, the pair's edge is open just after an even number of its corners
// (0, 2, ...) have been met: so the pair's corners in order alternate, the
// first of each two making an edge and the second sharing it. No hash
// table: linear whatever the points' numbers, and read mostly in order.
#include "FaceEdges.h"

#include <algorithm>
#include <limits>
#include <new>

#include "BlockStarts.h"
#include "FacePasses.h"

void FaceEdges::Reset(std::size_t points, std::size_t corners) {
  // Corner, edge and point numbers stay below kNone.
  if (corners >= kNone || points >= kNone) throw std::bad_alloc();
  edges_.clear();
  edges_.reserve(corners);
  cornerEdge_.clear();
  cornerEdge_.reserve(corners);
  firstEdge_.assign(points, kNone);
  order_.resize(corners);
  spare_.resize(corners);
  counts_.resize(points + 1);
  blocks_.reserve(corners / kCornerBlock + 1);
}

void FaceEdges::AddFace(std::uint32_t count) {
  const auto first = static_cast<std::uint32_t>(cornerEdge_.size());
  for (std::uint32_t i = 1; i < count; ++i) {
    cornerEdge_.push_back(first + i);
  }
  cornerEdge_.push_back(first);
}

void FaceEdges::FindEdges(const std::uint32_t* corners, std::size_t keep, ThreadPool& pool) {
  order_.resize(cornerEdge_.size());
  spare_.resize(cornerEdge_.size());
  SortCorners(corners);
  PairCorners(corners, pool);
  if (pool.Threads() > 1 && cornerEdge_.size() >= 4 * kCornerBlock) {
    MakeEdgesInBlocks(corners, pool);
  } else {
    MakeEdges(corners);
  }
  ::Recycle(order_, keep);
  ::Recycle(spare_, keep);
  ::Recycle(counts_, keep);
}

// order_ gets the corners by lower point, in corner order; counts_[p]
// then holds where the corners of point p end.
void FaceEdges::SortCorners(const std::uint32_t* corners) {
  const auto n = static_cast<std::uint32_t>(cornerEdge_.size());
  const auto low = [&](std::uint32_t c) { return std::min(corners[c], corners[cornerEdge_[c]]); };
  std::fill(counts_.begin(), counts_.end(), 0u);
  for (std::uint32_t c = 0; c < n; ++c) ++counts_[low(c) + 1];
  for (std::size_t p = 1; p < counts_.size(); ++p) counts_[p] += counts_[p - 1];
  for (std::uint32_t c = 0; c < n; ++c) order_[counts_[low(c)]++] = c;
}

// Each point's corners in order_ sorted by their higher point and then by
// number, and spare_ gets, by corner, the corner whose edge it shares, or
// kNone where it makes one. A pair's corners all have the same lower point,
// so each point's corners are sorted and paired on their own.
void FaceEdges::PairCorners(const std::uint32_t* corners, ThreadPool& pool) {
  const auto high = [&](std::uint32_t c) { return std::max(corners[c], corners[cornerEdge_[c]]); };
  const auto pair = [&](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) {
      std::uint32_t* const first = order_.data() + (p == 0 ? 0 : counts_[p - 1]);
      std::uint32_t* const last = order_.data() + counts_[p];
      std::sort(first, last, [&high](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t highA = high(a);
        const std::uint32_t highB = high(b);
        return highA != highB ? highA < highB : a < b;
      });
      bool open = false;  // the previous corner left its pair's edge open
      for (std::uint32_t* at = first; at != last; ++at) {
        if (open && high(at[-1]) == high(*at)) {
          spare_[*at] = at[-1];
          open = false;
        } else {
          spare_[*at] = kNone;
          open = true;
        }
      }
    }
  };
  ForEachInChunks(pool, counts_.size() - 1, pair);
}

void FaceEdges::MakeEdges(const std::uint32_t* corners) {
  const auto n = static_cast<std::uint32_t>(cornerEdge_.size());
  std::uint32_t face = 0;
  for (std::uint32_t c = 0; c < n; ++c) {
    const std::uint32_t next = cornerEdge_[c];
    const std::uint32_t twin = spare_[c];
    std::uint32_t e;
    if (twin == kNone) {
      e = static_cast<std::uint32_t>(edges_.size());
      edges_.push_back(Edge{{corners[c], corners[next]}, {face, kNone}, {kNone, kNone}});
      Link(e, 0);
      if (corners[next] != corners[c]) Link(e, 1);
    } else {
      e = cornerEdge_[twin];  // an earlier corner: already its edge
      edges_[e].face[1] = face;
    }
    cornerEdge_[c] = e;
    if (next != c + 1) ++face;  // the face's last corner leads back to its first
  }
}

// What MakeEdges makes, over threads. An edge's number is the count of
// corners before its own that make one, and a corner's face the count of
// faces ending before it: each block counts them, then numbers its own from
// where the blocks before it end. order_ (free by now) holds each making
// corner's edge and each sharing corner's face until the sharing corners,
// whose making corners all come before them, are given their edges. The
// points' lists are linked last, in the edges' order, as MakeEdges links them.
void FaceEdges::MakeEdgesInBlocks(const std::uint32_t* corners, ThreadPool& pool) {
  const auto n = static_cast<std::uint32_t>(cornerEdge_.size());
  ChargedVector<CornerBlock>& blocks = blocks_;
  blocks.resize((std::size_t{n} + kCornerBlock - 1) / kCornerBlock);  // within the room Reset took
  const auto endOf = [n](std::size_t b) { return static_cast<std::uint32_t>(std::min<std::size_t>(n, (b + 1) * kCornerBlock)); };
  const CornerBlock start = CountBlockStarts(pool, blocks, [&](std::size_t b) {
    CornerBlock counted;
    for (auto c = static_cast<std::uint32_t>(b * kCornerBlock); c < endOf(b); ++c) {
      counted.edges += spare_[c] == kNone ? 1 : 0;
      counted.faces += cornerEdge_[c] != c + 1 ? 1 : 0;
    }
    return counted;
  });
  edges_.resize(start.edges);
  const auto make = [&](std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) {
      std::uint32_t edge = blocks[b].edges;
      std::uint32_t face = blocks[b].faces;
      for (auto c = static_cast<std::uint32_t>(b * kCornerBlock); c < endOf(b); ++c) {
        const std::uint32_t next = cornerEdge_[c];
        if (spare_[c] == kNone) {
          edges_[edge] = Edge{{corners[c], corners[next]}, {face, kNone}, {kNone, kNone}};
          order_[c] = edge++;
        } else {
          order_[c] = face;
        }
        if (next != c + 1) ++face;
      }
    }
  };
  RunFacePass(pool, blocks.size(), 1, make);
  const auto share = [&](std::size_t begin, std::size_t end) {
    for (auto c = static_cast<std::uint32_t>(begin); c < end; ++c) {
      const std::uint32_t twin = spare_[c];
      if (twin == kNone) {
        cornerEdge_[c] = order_[c];
      } else {
        cornerEdge_[c] = order_[twin];
        edges_[order_[twin]].face[1] = order_[c];
      }
    }
  };
  RunFacePass(pool, n, kCornerBlock, share);
  LinkAll();
}

void FaceEdges::LinkAll() {
  for (std::uint32_t e = 0; e < edges_.size(); ++e) {
    Link(e, 0);
    if (edges_[e].point[1] != edges_[e].point[0]) Link(e, 1);
  }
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
  ::Recycle(order_, keep);
  ::Recycle(spare_, keep);
  ::Recycle(counts_, keep);
  ::Recycle(blocks_, keep);
}
