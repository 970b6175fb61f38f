// Fixed-size cells carved from large blocks, for the kind of object made by
// the million (one attribute set per polygon corner): no heap block header
// per object and no trip through the general allocator. Freed cells are
// reused; the blocks go back to the heap when the last cell of the slab is
// freed, so a host that disposed of everything holds no slab memory. Any
// thread may allocate and free: each thread works on one of a few shards,
// each with its own lock, so that threads making cells side by side do not
// wait for one another. A shard's blocks grow from 64 KiB to 2 MiB, so that a
// small scene holds little and a large one takes few blocks. The address
// sanitizer builds use the heap per object instead, so that every object
// keeps its own use-after-free checks.
#ifndef TESSARO_QD3D_SLAB_H
#define TESSARO_QD3D_SLAB_H

#include <atomic>
#include <cstddef>
#include <mutex>

#include "Shards.h"

namespace q3 {

class Slab {
public:
  // Cells of cellBytes (a multiple of 8, at least a pointer's size).
  explicit Slab(std::size_t cellBytes) : cellBytes_(cellBytes) {}
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;

  // One cell; throws std::bad_alloc as operator new does.
  void* Allocate();
  void Free(void* cell) noexcept;
  // count cells at once, under one lock.
  void FreeAll(void* const* cells, std::size_t count) noexcept;
  // Cells out: exact when no thread allocates or frees meanwhile.
  long Live() const noexcept;

private:
  struct Link {
    Link* next;
  };
  // A shard's free cells and the blocks it carved. A cell freed goes to the
  // freeing thread's shard, whatever block it lies in; a shard out of free
  // cells takes another's whole list before it carves a new block.
  struct alignas(64) Shard {
    ShardLock lock;
    // Cells taken here less cells freed here: written only under the lock,
    // read by other threads as a hint (Free) or under every lock (exact).
    std::atomic<long> live{0};
    Link* freeCells = nullptr;
    Link* blocks = nullptr;  // each block starts with its link
    unsigned char* carve = nullptr;  // the next never-used cell of the newest block
    unsigned char* carveEnd = nullptr;
    std::size_t nextBlockBytes = 0;  // 0: the first block's size
  };
  Shard& ThisThreadsShard() noexcept { return shards_[q3::ThisThreadsShard()]; }
  void* TakeLocked(Shard& shard);
  bool StealLocked(Shard& shard) noexcept;
  void* CarveLocked(Shard& shard);
  // The shard's count less count, under its lock; whether the slab may be
  // empty now.
  bool CountFreedLocked(Shard& shard, long count) noexcept;
  // After the live count was seen at 0: every shard's blocks go, unless a
  // cell is out after all.
  void ReleaseBlocksIfUnused() noexcept;

  const std::size_t cellBytes_;
  Shard shards_[kShards];
  // Shards whose count is below 0 (they freed cells other shards took):
  // while there is none, only a shard whose own count fell to 0 can have
  // freed the last cell.
  std::atomic<int> shardsBelowZero_{0};
};

// Cells freed during one disposal, held on the stack and given back to
// their slabs a run at a time: one lock for many cells. Needs no memory.
class CellBatch {
public:
  CellBatch() = default;
  CellBatch(const CellBatch&) = delete;
  CellBatch& operator=(const CellBatch&) = delete;
  ~CellBatch() { Flush(); }

  void Free(Slab& slab, void* cell) noexcept;
  void Flush() noexcept;

private:
  static constexpr std::size_t kRuns = 4;
  static constexpr std::size_t kRunCells = 126;
  struct Run {
    Slab* slab = nullptr;
    std::size_t count = 0;
    void* cells[kRunCells];
  };
  Run& RunFor(Slab& slab) noexcept;
  static void Give(Run& run) noexcept;

  Run runs_[kRuns];
  std::size_t nextVictim_ = 0;
};

}  // namespace q3

#endif
