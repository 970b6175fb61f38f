// An allocator whose blocks are charged to the read's memory budget
// (AllocateCharged), for the containers a read holds beside the host's
// objects: the shared value lists and the face set builder's arrays. A
// block past the budget fails as std::bad_alloc.
#ifndef TESSARO_CHARGEDALLOCATOR_H
#define TESSARO_CHARGEDALLOCATOR_H

#include <cstddef>
#include <limits>
#include <new>

#include "MemoryBudget.h"

template <class T>
class ChargedAllocator {
public:
  using value_type = T;
  ChargedAllocator() noexcept = default;
  template <class U>
  ChargedAllocator(const ChargedAllocator<U>&) noexcept {}  // NOLINT: rebinding

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateCharged(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { FreeCharged(block); }

  template <class U>
  bool operator==(const ChargedAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const ChargedAllocator<U>&) const noexcept {
    return false;
  }
};

#endif
