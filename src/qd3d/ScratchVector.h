// ScratchVector<T>: a std::vector whose resize leaves plain elements as
// they come (default-initialised, not zeroed), for the face set builder's
// large arrays whose every element is written before it is read. Growing
// one then costs no pass over it: its pages are first touched where its
// elements are written, on whichever thread writes them.
#ifndef TESSARO_SCRATCHVECTOR_H
#define TESSARO_SCRATCHVECTOR_H

#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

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
using ScratchVector = std::vector<T, DefaultInitAllocator<T>>;

#endif
