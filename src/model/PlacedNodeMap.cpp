// PlacedNodeMap: an open-addressing set of node addresses. Add of a node
// list calls it once per node placed, so it avoids a heap node per entry.
#include "PlacedNodeMap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kInitialCapacity = 64;
// A map grown beyond this by a big read gives its storage back when cleared.
constexpr std::size_t kKeptCapacity = 1u << 14;

}  // namespace

PlacedNodeMap& PlacedNodeMap::Instance() {
  static PlacedNodeMap map;
  return map;
}

PlacedNodeMap::~PlacedNodeMap() {
  std::free(slots_);
}

std::size_t PlacedNodeMap::Slot(const SFNodeBase* node) const {
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
  h *= 0x9E3779B97F4A7C15ull;
  h ^= h >> 32;
  return static_cast<std::size_t>(h) & (capacity_ - 1);
}

bool PlacedNodeMap::Contains(const SFNodeBase* node) const {
  if (node == nullptr || size_ == 0) {
    return false;
  }
  for (std::size_t i = Slot(node);; i = (i + 1) & (capacity_ - 1)) {
    if (slots_[i] == node) {
      return true;
    }
    if (slots_[i] == nullptr) {
      return false;
    }
  }
}

bool PlacedNodeMap::Grow() {
  const std::size_t capacity = capacity_ == 0 ? kInitialCapacity : capacity_ * 2;
  auto** grown = static_cast<const SFNodeBase**>(std::calloc(capacity, sizeof(const SFNodeBase*)));
  if (grown == nullptr) {
    return false;
  }
  const SFNodeBase** old = slots_;
  const std::size_t oldCapacity = capacity_;
  slots_ = grown;
  capacity_ = capacity;
  for (std::size_t i = 0; i < oldCapacity; ++i) {
    if (old[i] != nullptr) {
      std::size_t j = Slot(old[i]);
      while (slots_[j] != nullptr) {
        j = (j + 1) & (capacity_ - 1);
      }
      slots_[j] = old[i];
    }
  }
  std::free(old);
  return true;
}

bool PlacedNodeMap::Insert(const SFNodeBase* node) {
  if (node == nullptr) {
    return true;
  }
  // At most half full, so that probes stay short and always end.
  if ((size_ + 1) * 2 > capacity_ && !Grow()) {
    return false;
  }
  std::size_t i = Slot(node);
  while (slots_[i] != nullptr) {
    if (slots_[i] == node) {
      return true;
    }
    i = (i + 1) & (capacity_ - 1);
  }
  slots_[i] = node;
  ++size_;
  return true;
}

void PlacedNodeMap::Clear() {
  if (capacity_ > kKeptCapacity) {
    std::free(slots_);
    slots_ = nullptr;
    capacity_ = 0;
  } else if (size_ != 0) {
    std::memset(static_cast<void*>(slots_), 0, capacity_ * sizeof(const SFNodeBase*));
  }
  size_ = 0;
}
