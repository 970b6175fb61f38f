// BlockArray<T>: the mesh's growing arrays of plain records. The first 1024
// records sit in one block that grows like a vector; beyond it come blocks of
// 1024, 2048, 4096... records that are never moved once written, so that a
// mesh of millions of faces is built without regrowth copies (each of which
// also faulted its pages in afresh). Indexes stay below 2^32 - 1.
#ifndef TESSARO_QD3D_BLOCKARRAY_H
#define TESSARO_QD3D_BLOCKARRAY_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace q3 {

template <class T>
class BlockArray {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                "records are copied and dropped as bytes");

public:
  BlockArray() = default;
  BlockArray(const BlockArray& other);  // may throw std::bad_alloc
  BlockArray& operator=(const BlockArray&) = delete;
  ~BlockArray() { Clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t index) { return *Place(static_cast<std::uint32_t>(index)); }
  const T& operator[](std::size_t index) const { return *Place(static_cast<std::uint32_t>(index)); }

  // Makes room for extra more records, so that as many push_backs cannot
  // throw. May throw std::bad_alloc (also past 2^32 - 1 records).
  void Reserve(std::size_t extra);
  // May throw std::bad_alloc unless room was reserved.
  void push_back(const T& record) {
    if (size_ == capacity_) Reserve(1);
    *Place(size_) = record;
    ++size_;
  }
  // Grows to count records, the new ones copies of fill. May throw std::bad_alloc.
  void GrowTo(std::size_t count, const T& fill);

  template <class Fn>
  void ForEach(Fn fn) {
    for (std::uint32_t i = 0; i < size_; ++i) fn((*this)[i]);
  }

private:
  static constexpr unsigned kFirstBits = 10;
  static constexpr std::uint32_t kFirst = std::uint32_t{1} << kFirstBits;
  static constexpr std::size_t kBlocks = 32 - kFirstBits + 1;  // block m >= 1 starts at kFirst << (m - 1)

  static std::size_t BlockOf(std::uint32_t index, std::uint32_t& offset);
  static std::uint32_t BlockSize(std::size_t m) { return kFirst << (m - 1); }
  T* Place(std::uint32_t index) const {
    if (index < kFirst) return first_ + index;
    std::uint32_t offset = 0;
    const std::size_t m = BlockOf(index, offset);
    return more_[m] + offset;
  }
  void Clear();

  T* first_ = nullptr;
  T** more_ = nullptr;  // kBlocks block pointers (slot 0 unused), once past kFirst
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

template <class T>
std::size_t BlockArray<T>::BlockOf(std::uint32_t index, std::uint32_t& offset) {
#if defined(__GNUC__) || defined(__clang__)
  const unsigned top = 31u - static_cast<unsigned>(__builtin_clz(index));
#else
  unsigned top = 0;
  while ((index >> (top + 1)) != 0) ++top;
#endif
  offset = index - (std::uint32_t{1} << top);
  return top - kFirstBits + 1;
}

template <class T>
void BlockArray<T>::Reserve(std::size_t extra) {
  if (extra > UINT32_MAX - size_) throw std::bad_alloc();
  const std::uint32_t needed = size_ + static_cast<std::uint32_t>(extra);
  if (needed <= capacity_) return;
  if (capacity_ < kFirst) {
    // Doubling inside the first block, as a vector would, from room for a
    // small mesh (a cube's corners fill 24).
    std::uint32_t grown = capacity_ == 0 ? 16 : capacity_ * 2;
    while (grown < needed && grown < kFirst) grown *= 2;
    if (grown > kFirst) grown = kFirst;
    T* block = static_cast<T*>(::operator new(sizeof(T) * grown));
    if (size_ != 0) std::memcpy(static_cast<void*>(block), first_, sizeof(T) * size_);
    ::operator delete(first_);
    first_ = block;
    capacity_ = grown;
  }
  while (capacity_ < needed) {
    if (more_ == nullptr) more_ = new T*[kBlocks]();
    std::uint32_t offset = 0;
    const std::size_t m = BlockOf(capacity_, offset);
    more_[m] = static_cast<T*>(::operator new(sizeof(T) * BlockSize(m)));
    capacity_ = m + 1 < kBlocks ? capacity_ + BlockSize(m) : UINT32_MAX;
  }
}

template <class T>
void BlockArray<T>::GrowTo(std::size_t count, const T& fill) {
  if (count <= size_) return;
  Reserve(count - size_);
  while (size_ < count) push_back(fill);
}

template <class T>
BlockArray<T>::BlockArray(const BlockArray& other) {
  try {
    Reserve(other.size_);
  } catch (...) {
    Clear();
    throw;
  }
  for (std::uint32_t i = 0; i < other.size_; ++i) push_back(other[i]);
}

template <class T>
void BlockArray<T>::Clear() {
  if (more_ != nullptr) {
    for (std::size_t m = 1; m < kBlocks; ++m) ::operator delete(more_[m]);
    delete[] more_;
    more_ = nullptr;
  }
  ::operator delete(first_);
  first_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

}  // namespace q3

#endif
