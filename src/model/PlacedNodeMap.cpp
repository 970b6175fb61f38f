// PlacedNodeMap: membership is the node's own mark. Generations come from
// one counter for every map, so that no two maps (nor a map before and after
// Clear) share one; a node placed in an earlier read is not placed now.
#include "PlacedNodeMap.h"

#include <atomic>

#include "SFNodeBase.h"

namespace {

// Maps are made outside any read too (each file's, each test's), on any
// thread: the counter is atomic, so that two maps never draw the same
// generation, whoever holds the read lock. A map itself is one thread's.
std::uint32_t NextGeneration() {
  static std::atomic<std::uint32_t> last{0};
  std::uint32_t generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
  // 0 marks a node never placed; after a wrap it is skipped.
  while (generation == 0) generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
  return generation;
}

}  // namespace


PlacedNodeMap::PlacedNodeMap() : generation_(NextGeneration()) {}

bool PlacedNodeMap::Contains(const SFNodeBase* node) const {
  return node != nullptr && node->placedIn_ == generation_;
}

void PlacedNodeMap::Insert(const SFNodeBase* node) {
  if (node == nullptr || node->placedIn_ == generation_) return;
  node->placedIn_ = generation_;
  ++size_;
}

void PlacedNodeMap::Clear() {
  generation_ = NextGeneration();
  size_ = 0;
}
