// PlacedNodeMap: the nodes placed in a node list during a file's read, so
// that no node is owned by two lists. The read driver empties it after each
// traversal; nothing else removes entries. A node carries the generation of
// the map that placed it, so the map stores nothing per node and emptying it
// costs nothing: a node is in at most one map at a time.
#ifndef TESSARO_PLACEDNODEMAP_H
#define TESSARO_PLACEDNODEMAP_H

#include <cstddef>
#include <cstdint>

class SFNodeBase;

class PlacedNodeMap {
public:
  PlacedNodeMap();
  PlacedNodeMap(const PlacedNodeMap&) = delete;
  PlacedNodeMap& operator=(const PlacedNodeMap&) = delete;
  ~PlacedNodeMap() = default;

  // node must be alive (or null).
  bool Contains(const SFNodeBase* node) const;
  // Records a live node (null is ignored). Needs no memory, so cannot fail.
  void Insert(const SFNodeBase* node);
  void Clear();
  std::size_t Size() const { return size_; }

private:
  std::uint32_t generation_;
  std::size_t size_ = 0;
};

#endif
