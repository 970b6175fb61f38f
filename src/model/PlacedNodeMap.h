// PlacedNodeMap: the addresses of the nodes placed in a node list during the
// current read, so that no node is owned by two lists. The read driver
// empties it after each traversal; nothing else removes entries.
#ifndef TESSARO_PLACEDNODEMAP_H
#define TESSARO_PLACEDNODEMAP_H

#include <cstddef>
#include <cstdint>

class SFNodeBase;

class PlacedNodeMap {
public:
  static PlacedNodeMap& Instance();

  PlacedNodeMap() = default;
  PlacedNodeMap(const PlacedNodeMap&) = delete;
  PlacedNodeMap& operator=(const PlacedNodeMap&) = delete;
  ~PlacedNodeMap();

  bool Contains(const SFNodeBase* node) const;
  // False only when memory ran out (the node is then not recorded).
  bool Insert(const SFNodeBase* node);
  void Clear();
  std::size_t Size() const { return size_; }

private:
  bool Grow();
  std::size_t Slot(const SFNodeBase* node) const;

  // Open addressing with linear probing; null marks a free slot and the
  // capacity is 0 or a power of two kept at most half full.
  const SFNodeBase** slots_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

#endif
