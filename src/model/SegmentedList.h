// SegmentedList<E>: the element storage of the multi-valued fields, in
// blocks of 65536 elements that are never moved once full. The first block
// grows like a vector until it is full; after it, blocks are only added, so
// that a list read one value at a time up to millions costs no regrowth
// copies of the bulk, and element i is blocks[i / 65536][i % 65536] at any
// size. A short list costs one heap block, and the list itself 32 bytes.
// Its blocks are charged to the read's memory budget. What an element
// means is left to MFBaseValue.
#ifndef TESSARO_SEGMENTEDLIST_H
#define TESSARO_SEGMENTEDLIST_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "MemoryBudget.h"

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
  void Swap(SegmentedList& other) noexcept;

  std::uint32_t Size() const { return size_; }
  // Bytes of the blocks and the block table.
  std::uint64_t Bytes() const {
    return std::uint64_t{capacity_} * sizeof(E) + std::uint64_t{tableRoom_} * sizeof(E*);
  }
  // index below Size().
  const E& operator[](std::uint32_t index) const { return Table()[index >> kBits][index & kMask]; }
  // May throw std::bad_alloc (also past 2^32 - 1 elements); the list is then unchanged.
  void PushBack(const E& element);
  // count elements at once, as many PushBacks would add them; the same
  // guarantee.
  void Append(const E* elements, std::uint32_t count);
  // Makes room for count elements in all. May throw std::bad_alloc.
  void Reserve(std::uint32_t count);
  void Clear();  // destroys the elements and gives the blocks back

private:
  static constexpr unsigned kBits = 16;
  static constexpr std::uint32_t kBlock = std::uint32_t{1} << kBits;
  static constexpr std::uint32_t kMask = kBlock - 1;

  // The block table: first_ alone while there is one block.
  E* const* Table() const { return more_ != nullptr ? more_ : &first_; }
  E** Table() { return more_ != nullptr ? more_ : &first_; }
  void GrowFirst(std::uint32_t capacity);  // may throw std::bad_alloc
  void AddBlock();                         // may throw std::bad_alloc
  static void DestroyAll(E* elements, std::uint32_t count) noexcept;

  E* first_ = nullptr;  // block 0 (raw storage) while more_ is null
  E** more_ = nullptr;  // the table of tableRoom_ blocks once there are several
  std::uint32_t blockCount_ = 0;
  std::uint32_t tableRoom_ = 0;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

template <class E>
void SegmentedList<E>::Swap(SegmentedList& other) noexcept {
  std::swap(first_, other.first_);
  std::swap(more_, other.more_);
  std::swap(blockCount_, other.blockCount_);
  std::swap(tableRoom_, other.tableRoom_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

template <class E>
void SegmentedList<E>::DestroyAll(E* elements, std::uint32_t count) noexcept {
  if constexpr (!std::is_trivially_destructible<E>::value) {
    for (std::uint32_t i = 0; i < count; ++i) elements[i].~E();
  }
}

// Only while there is one block, which then holds all size_ elements.
template <class E>
void SegmentedList<E>::GrowFirst(std::uint32_t capacity) {
  E* grown = static_cast<E*>(AllocateCharged(sizeof(E) * capacity));
  if constexpr (std::is_trivially_copyable<E>::value) {
    if (size_ != 0) std::memcpy(static_cast<void*>(grown), first_, sizeof(E) * size_);
  } else {
    std::uint32_t copied = 0;
    try {
      for (; copied < size_; ++copied) new (grown + copied) E(first_[copied]);
    } catch (...) {
      DestroyAll(grown, copied);
      FreeCharged(grown);
      throw;
    }
    DestroyAll(first_, size_);
  }
  FreeCharged(first_);
  first_ = grown;
  blockCount_ = 1;
  capacity_ = capacity;
}

template <class E>
void SegmentedList<E>::AddBlock() {
  if (more_ == nullptr || blockCount_ == tableRoom_) {
    const std::uint32_t room = tableRoom_ < 4 ? 4 : tableRoom_ * 2;
    E** table = new E*[room];
    E** old = Table();
    for (std::uint32_t b = 0; b < blockCount_; ++b) table[b] = old[b];
    delete[] more_;
    more_ = table;
    tableRoom_ = room;
  }
  more_[blockCount_] = static_cast<E*>(AllocateCharged(sizeof(E) * kBlock));
  ++blockCount_;
  capacity_ = blockCount_ < (std::uint64_t{1} << (32 - kBits)) ? blockCount_ * kBlock : UINT32_MAX;
}

template <class E>
void SegmentedList<E>::Reserve(std::uint32_t count) {
  if (count <= capacity_) return;
  if (capacity_ < kBlock) GrowFirst(count < kBlock ? count : kBlock);
  while (capacity_ < count) AddBlock();
}

template <class E>
void SegmentedList<E>::PushBack(const E& element) {
  if (size_ == UINT32_MAX) throw std::bad_alloc();
  if (size_ == capacity_) {
    if (capacity_ < kBlock) {
      GrowFirst(capacity_ == 0 ? 1 : (capacity_ * 2 < kBlock ? capacity_ * 2 : kBlock));
    } else {
      AddBlock();
    }
  }
  new (&Table()[size_ >> kBits][size_ & kMask]) E(element);
  ++size_;
}

template <class E>
void SegmentedList<E>::Append(const E* elements, std::uint32_t count) {
  if (count > UINT32_MAX - size_) throw std::bad_alloc();
  const std::uint32_t needed = size_ + count;
  if (needed > capacity_ && capacity_ < kBlock) {
    // The first block doubles as for PushBack, so that appends stay linear.
    std::uint32_t grown = capacity_ == 0 ? 1 : capacity_;
    while (grown < needed && grown < kBlock) grown *= 2;
    GrowFirst(grown < kBlock ? grown : kBlock);
  }
  Reserve(needed);
  E** table = Table();
  while (count != 0) {
    const std::uint32_t offset = size_ & kMask;
    const std::uint32_t n = count < kBlock - offset ? count : kBlock - offset;
    E* to = table[size_ >> kBits] + offset;
    if constexpr (std::is_trivially_copyable<E>::value) {
      std::memcpy(static_cast<void*>(to), elements, sizeof(E) * n);
    } else {
      for (std::uint32_t i = 0; i < n; ++i) new (to + i) E(elements[i]);
    }
    size_ += n;
    elements += n;
    count -= n;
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
  E** table = Table();
  for (std::uint32_t b = 0; b < blockCount_; ++b) {
    const std::uint32_t start = b * kBlock;
    const std::uint32_t held = size_ <= start ? 0 : size_ - start < kBlock ? size_ - start : kBlock;
    DestroyAll(table[b], held);
    FreeCharged(table[b]);
  }
  delete[] more_;
  more_ = nullptr;
  first_ = nullptr;
  blockCount_ = 0;
  tableRoom_ = 0;
  size_ = 0;
  capacity_ = 0;
}

#endif
