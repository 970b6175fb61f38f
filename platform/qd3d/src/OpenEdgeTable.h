// The mesh's open edges (edges with one face so far) by unordered vertex
// pair: at most one per pair, since a face on the pair closes it. A flat
// open-addressing table, so finding a face's twin edge costs O(1) on any
// input, where walking vertex edge lists degrades on repeated pairs.
#ifndef TESSARO_QD3D_OPENEDGETABLE_H
#define TESSARO_QD3D_OPENEDGETABLE_H

#include "QD3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q3 {

class OpenEdgeTable {
public:
  static constexpr TQ3Uns32 kNone = 0xFFFFFFFFu;

  OpenEdgeTable();

  // The open edge on {a, b}, or kNone.
  TQ3Uns32 Find(TQ3Uns32 a, TQ3Uns32 b) const;
  // Makes room for `extra` inserts, so that they cannot throw. May throw.
  void Reserve(std::size_t extra);
  // {a, b} must have no open edge yet, and room must have been reserved.
  void Insert(TQ3Uns32 a, TQ3Uns32 b, TQ3Uns32 edge);
  void Erase(TQ3Uns32 a, TQ3Uns32 b);

private:
  struct Slot {
    std::uint64_t key;
    TQ3Uns32 edge;  // kNone marks an empty slot
  };

  static std::uint64_t Key(TQ3Uns32 a, TQ3Uns32 b);
  std::size_t Home(std::uint64_t key) const;
  std::size_t SlotOf(std::uint64_t key) const;  // its slot, or the empty one ending its run
  void Rehash(std::size_t capacity);

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::size_t count_ = 0;
  std::uint64_t seed_;
};

}  // namespace q3

#endif
