// The slabs' large blocks. On Linux a block of a whole number of huge pages
// is mapped aligned to one and advised for transparent huge pages: a slab
// of millions of cells then costs a page fault per 2 MiB rather than per
// 4 KiB. Smaller blocks, and every block elsewhere, come from the global
// allocator.
#ifndef TESSARO_QD3D_SLABBLOCKS_H
#define TESSARO_QD3D_SLABBLOCKS_H

#include <cstddef>

namespace q3 {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// A block of bytes, aligned for any type; throws std::bad_alloc.
void* AllocateSlabBlock(std::size_t bytes);
// Gives back a block AllocateSlabBlock made, with the size it was asked for.
void FreeSlabBlock(void* block, std::size_t bytes) noexcept;

}  // namespace q3

#endif
