// CornerFans: the corners of a face set grouped into fans, each fan the
// corners at one vertex whose faces were joined (Join) across the edges
// between them. A disjoint-set forest over corner numbers with path halving,
// so grouping n corners costs about n steps whatever the number of faces
// around one vertex. What joins two corners is the builder's business.
#ifndef TESSARO_CORNERFANS_H
#define TESSARO_CORNERFANS_H

#include <cstddef>
#include <cstdint>
#include "ScratchVector.h"

class CornerFans {
public:
  // Corners 0 to count - 1, each a fan of its own. May throw std::bad_alloc.
  void Reset(std::size_t count) {
    parent_.resize(count);
    for (std::size_t c = 0; c < count; ++c) parent_[c] = static_cast<std::uint32_t>(c);
  }
  std::size_t Size() const { return parent_.size(); }

  // One fan from the fans of a and b; its representative is the lower of theirs.
  void Join(std::uint32_t a, std::uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a < b) {
      parent_[b] = a;
    } else {
      parent_[a] = b;
    }
  }

  // The representative corner of corner's fan.
  std::uint32_t Find(std::uint32_t corner) {
    while (parent_[corner] != corner) {
      parent_[corner] = parent_[parent_[corner]];
      corner = parent_[corner];
    }
    return corner;
  }

  // Points every corner straight at its representative; FanOf is then valid
  // until the next Join.
  void Flatten() {
    // A parent's number is never above its child's, so one pass in order sees
    // each parent settled before its children.
    for (std::size_t c = 0; c < parent_.size(); ++c) parent_[c] = parent_[parent_[c]];
  }
  std::uint32_t FanOf(std::uint32_t corner) const { return parent_[corner]; }

  // Gives the storage back when it grew past keep elements.
  void Recycle(std::size_t keep) noexcept { ::Recycle(parent_, keep); }

private:
  ChargedVector<std::uint32_t> parent_;
};

#endif
