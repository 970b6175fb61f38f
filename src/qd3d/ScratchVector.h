// The face set builder's arrays, charged to the read's memory budget like
// the node tree and the value lists, so that a large set's working room
// counts against the limit and a set too large for it fails its allocation
// (std::bad_alloc) instead of growing past it.
// ChargedVector<T>: a std::vector in charged blocks.
// ScratchVector<T>: the same, whose resize leaves plain elements as they
// come (default-initialised, not zeroed), for the large arrays whose every
// element is written before it is read. Growing one then costs no pass over
// it: its pages are first touched where its elements are written, on
// whichever thread writes them.
#ifndef TESSARO_SCRATCHVECTOR_H
#define TESSARO_SCRATCHVECTOR_H

#include <cstddef>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "ChargedAllocator.h"

template <class T>
class DefaultInitAllocator : public ChargedAllocator<T> {
public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT: rebinding

  template <class U>
  void construct(U* at) noexcept(noexcept(U())) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using ChargedVector = std::vector<T, ChargedAllocator<T>>;
template <class T>
using ScratchVector = std::vector<T, DefaultInitAllocator<T>>;

// The builder's arrays past this many elements are given back after each
// face set rather than kept for the next.
constexpr std::size_t kKeptElements = 4096;

// Empties v, giving its storage back when it grew past keep elements.
template <class T, class Allocator>
void Recycle(std::vector<T, Allocator>& v, std::size_t keep) noexcept {
  if (v.capacity() > keep) {
    std::vector<T, Allocator>().swap(v);
  } else {
    v.clear();
  }
}

#endif
