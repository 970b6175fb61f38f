// Huge-page blocks are mapped with a huge page to spare, then trimmed to
// the aligned part: the kernel backs an aligned, advised range with huge
// pages as it is first touched.
#include "SlabBlocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#define TESSARO_SLAB_HUGE_PAGES 1
#endif

namespace q3 {

#ifdef TESSARO_SLAB_HUGE_PAGES

namespace {

bool Huge(std::size_t bytes) { return bytes % kHugePageBytes == 0; }

void* MapHuge(std::size_t bytes) {
  const std::size_t mapped = bytes + kHugePageBytes;
  void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(std::uintptr_t{kHugePageBytes} - 1);
  if (aligned != start) munmap(area, aligned - start);
  const std::uintptr_t tail = start + mapped - (aligned + bytes);
  if (tail != 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, bytes, MADV_HUGEPAGE);  // advice only: small pages if refused
  return block;
}

}  // namespace

void* AllocateSlabBlock(std::size_t bytes) {
  if (Huge(bytes)) return MapHuge(bytes);
  return ::operator new(bytes);
}

void FreeSlabBlock(void* block, std::size_t bytes) noexcept {
  if (Huge(bytes)) {
    munmap(block, bytes);
  } else {
    ::operator delete(block);
  }
}

#else

void* AllocateSlabBlock(std::size_t bytes) { return ::operator new(bytes); }

void FreeSlabBlock(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace q3
