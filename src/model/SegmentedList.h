// SegmentedList<E>: the element storage of the multi-valued fields. The first
// 1024 elements sit in one block that grows like a vector; beyond it come
// blocks of 1024, 2048, 4096... elements that are never moved or copied once
// written, so that a list read one value at a time up to millions costs no
// regrowth copies of the bulk. A short list costs one heap block and the
// object no more than a vector. What an element means is left to MFBaseValue.
#ifndef TESSARO_SEGMENTEDLIST_H
#define TESSARO_SEGMENTEDLIST_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class E>
class SegmentedList {
public:
  SegmentedList() = default;
  SegmentedList(const SegmentedList& other);  // may throw std::bad_alloc
  // Strong guarantee: on std::bad_alloc the list is as it was.
  SegmentedList& operator=(const SegmentedList& other) {
    if (this != &other) {
      SegmentedList copy(other);
      Swap(copy);
    }
    return *this;
  }
  ~SegmentedList() { Clear(); }
  void Swap(SegmentedList& other) noexcept {
    std::swap(first_, other.first_);
    std::swap(firstCapacity_, other.firstCapacity_);
    std::swap(size_, other.size_);
    std::swap(more_, other.more_);
  }

  std::uint32_t Size() const { return size_; }
  // index below Size().
  const E& operator[](std::uint32_t index) const { return *Place(index); }
  // May throw std::bad_alloc (also past 2^32 - 1 elements); the list is then unchanged.
  void PushBack(const E& element);
  // Makes room for count elements in all. May throw std::bad_alloc.
  void Reserve(std::uint32_t count);
  void Clear();  // destroys the elements and gives the blocks back

private:
  static constexpr unsigned kFirstBits = 10;
  static constexpr std::uint32_t kFirst = std::uint32_t{1} << kFirstBits;
  // Block m (from 1) starts at index kFirst << (m - 1) and holds as many.
  static constexpr std::size_t kMoreBlocks = 32 - kFirstBits + 1;

  static std::size_t BlockOf(std::uint32_t index, std::uint32_t& offset);
  static std::uint32_t BlockSize(std::size_t m) { return kFirst << (m - 1); }
  E* Place(std::uint32_t index) const;
  void GrowFirst(std::uint32_t capacity);  // may throw std::bad_alloc
  void AddBlock(std::size_t m);            // may throw std::bad_alloc
  static void DestroyAll(E* elements, std::uint32_t count) noexcept;

  E* first_ = nullptr;  // raw storage of firstCapacity_ elements, at most kFirst
  std::uint32_t firstCapacity_ = 0;
  std::uint32_t size_ = 0;
  E** more_ = nullptr;  // kMoreBlocks block pointers (slot 0 unused), once past kFirst
};

template <class E>
std::size_t SegmentedList<E>::BlockOf(std::uint32_t index, std::uint32_t& offset) {
  // index is at least kFirst here.
#if defined(__GNUC__) || defined(__clang__)
  const unsigned top = 31u - static_cast<unsigned>(__builtin_clz(index));
#else
  unsigned top = 0;
  while ((index >> (top + 1)) != 0) ++top;
#endif
  offset = index - (std::uint32_t{1} << top);
  return top - kFirstBits + 1;
}

template <class E>
E* SegmentedList<E>::Place(std::uint32_t index) const {
  if (index < kFirst) return first_ + index;
  std::uint32_t offset = 0;
  const std::size_t m = BlockOf(index, offset);
  return more_[m] + offset;
}

template <class E>
void SegmentedList<E>::DestroyAll(E* elements, std::uint32_t count) noexcept {
  if constexpr (!std::is_trivially_destructible<E>::value) {
    for (std::uint32_t i = 0; i < count; ++i) elements[i].~E();
  }
}

template <class E>
void SegmentedList<E>::GrowFirst(std::uint32_t capacity) {
  E* grown = static_cast<E*>(::operator new(sizeof(E) * capacity));
  const std::uint32_t count = size_ < firstCapacity_ ? size_ : firstCapacity_;
  if constexpr (std::is_trivially_copyable<E>::value) {
    if (count != 0) std::memcpy(static_cast<void*>(grown), first_, sizeof(E) * count);
  } else {
    std::uint32_t copied = 0;
    try {
      for (; copied < count; ++copied) new (grown + copied) E(first_[copied]);
    } catch (...) {
      DestroyAll(grown, copied);
      ::operator delete(grown);
      throw;
    }
    DestroyAll(first_, count);
  }
  ::operator delete(first_);
  first_ = grown;
  firstCapacity_ = capacity;
}

template <class E>
void SegmentedList<E>::AddBlock(std::size_t m) {
  if (more_ == nullptr) {
    more_ = new E*[kMoreBlocks]();
  }
  more_[m] = static_cast<E*>(::operator new(sizeof(E) * BlockSize(m)));
}

template <class E>
void SegmentedList<E>::PushBack(const E& element) {
  if (size_ == UINT32_MAX) throw std::bad_alloc();
  E* place = nullptr;
  if (size_ < kFirst) {
    if (size_ == firstCapacity_) {
      GrowFirst(firstCapacity_ == 0 ? 1 : (firstCapacity_ * 2 < kFirst ? firstCapacity_ * 2 : kFirst));
    }
    place = first_ + size_;
  } else {
    std::uint32_t offset = 0;
    const std::size_t m = BlockOf(size_, offset);
    if (offset == 0 && (more_ == nullptr || more_[m] == nullptr)) AddBlock(m);
    place = more_[m] + offset;
  }
  new (place) E(element);
  ++size_;
}

template <class E>
void SegmentedList<E>::Reserve(std::uint32_t count) {
  const std::uint32_t inFirst = count < kFirst ? count : kFirst;
  if (inFirst > firstCapacity_) GrowFirst(inFirst);
  for (std::uint32_t start = kFirst; start != 0 && start < count; start <<= 1) {
    std::uint32_t offset = 0;
    const std::size_t m = BlockOf(start, offset);
    if (more_ == nullptr || more_[m] == nullptr) AddBlock(m);
  }
}

template <class E>
SegmentedList<E>::SegmentedList(const SegmentedList& other) {
  try {
    Reserve(other.size_);
    for (std::uint32_t i = 0; i < other.size_; ++i) PushBack(other[i]);
  } catch (...) {
    Clear();
    throw;
  }
}

template <class E>
void SegmentedList<E>::Clear() {
  DestroyAll(first_, size_ < kFirst ? size_ : kFirst);
  if (more_ != nullptr) {
    for (std::size_t m = 1; m < kMoreBlocks; ++m) {
      if (more_[m] == nullptr) continue;
      const std::uint32_t start = kFirst << (m - 1);
      if (size_ > start) DestroyAll(more_[m], size_ - start < BlockSize(m) ? size_ - start : BlockSize(m));
      ::operator delete(more_[m]);
    }
    delete[] more_;
    more_ = nullptr;
  }
  ::operator delete(first_);
  first_ = nullptr;
  firstCapacity_ = 0;
  size_ = 0;
}

#endif
