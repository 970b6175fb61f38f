// The slab's shards, cells and blocks. Each shard's live count is written
// only under its lock, so under every shard's lock their sum is exact. A free
// whose shard's count fell to 0 or below, or that sees a shard below 0, reads
// the sum without locks, as a hint, after a full fence: of two frees that
// leave nothing out, at least one then sees the other's count and releases
// the blocks. A thread that frees what it made reads no other shard's count
// until its own is back at 0.
#include "Slab.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_SLAB_PER_OBJECT 1
#elif defined(__has_feature)
// ThreadSanitizer keeps the slab: it is what it checks the shards' locking on.
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TESSARO_SLAB_PER_OBJECT 1
#endif
#endif

namespace q3 {

#ifdef TESSARO_SLAB_PER_OBJECT

// The first shard's count serves for the whole slab.
void* Slab::Allocate() {
  void* cell = ::operator new(cellBytes_);
  shards_[0].live.fetch_add(1);
  return cell;
}

void Slab::Free(void* cell) noexcept {
  if (cell == nullptr) return;
  shards_[0].live.fetch_sub(1);
  ::operator delete(cell);
}

void Slab::FreeAll(void* const* cells, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) Free(cells[i]);
}

long Slab::Live() const noexcept { return shards_[0].live.load(); }

#else

namespace {

constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kLargestBlockBytes = std::size_t{2} << 20;

}  // namespace

long Slab::Live() const noexcept {
  long sum = 0;
  for (const Shard& shard : shards_) sum += shard.live.load(std::memory_order_relaxed);
  return sum;
}

void* Slab::Allocate() {
  Shard& shard = ThisThreadsShard();
  const std::lock_guard<ShardLock> held(shard.lock);
  void* cell = TakeLocked(shard);  // may throw: nothing counted then
  // Written under the lock alone: a load and a store, no locked instruction.
  const long before = shard.live.load(std::memory_order_relaxed);
  shard.live.store(before + 1, std::memory_order_relaxed);
  if (before == -1) shardsBelowZero_.fetch_sub(1);
  return cell;
}

void* Slab::TakeLocked(Shard& shard) {
  if (shard.freeCells == nullptr && shard.carve == shard.carveEnd) StealLocked(shard);
  if (Link* cell = shard.freeCells) {
    shard.freeCells = cell->next;
    return cell;
  }
  return CarveLocked(shard);
}

// Another shard's free cells, all of them; false when none had any. A shard
// busy at the moment is passed over rather than waited for.
bool Slab::StealLocked(Shard& shard) noexcept {
  for (Shard& other : shards_) {
    if (&other == &shard || !other.lock.try_lock()) continue;
    Link* cells = other.freeCells;
    other.freeCells = nullptr;
    other.lock.unlock();
    if (cells != nullptr) {
      shard.freeCells = cells;
      return true;
    }
  }
  return false;
}

// Each block twice the one before, up to the largest; its first cell holds
// the link to the shard's block before it.
void* Slab::CarveLocked(Shard& shard) {
  if (shard.carve == shard.carveEnd) {
    const std::size_t bytes = shard.nextBlockBytes != 0 ? shard.nextBlockBytes : kFirstBlockBytes;
    auto* block = static_cast<unsigned char*>(::operator new(bytes));
    Link* link = reinterpret_cast<Link*>(block);
    link->next = shard.blocks;
    shard.blocks = link;
    shard.carve = block + cellBytes_;
    shard.carveEnd = block + bytes / cellBytes_ * cellBytes_;
    shard.nextBlockBytes = bytes < kLargestBlockBytes ? bytes * 2 : bytes;
  }
  void* cell = shard.carve;
  shard.carve += cellBytes_;
  return cell;
}

bool Slab::CountFreedLocked(Shard& shard, long count) noexcept {
  const long before = shard.live.load(std::memory_order_relaxed);
  const long left = before - count;
  shard.live.store(left, std::memory_order_relaxed);
  if (before >= 0 && left < 0) shardsBelowZero_.fetch_add(1);
  return left <= 0 || shardsBelowZero_.load() > 0;
}

void Slab::Free(void* cell) noexcept {
  if (cell == nullptr) return;
  FreeAll(&cell, 1);
}

void Slab::FreeAll(void* const* cells, std::size_t count) noexcept {
  if (count == 0) return;
  Shard& shard = ThisThreadsShard();
  bool mayBeEmpty = false;
  {
    const std::lock_guard<ShardLock> held(shard.lock);
    Link* freeCells = shard.freeCells;
    for (std::size_t i = 0; i < count; ++i) {
      Link* link = static_cast<Link*>(cells[i]);
      link->next = freeCells;
      freeCells = link;
    }
    shard.freeCells = freeCells;
    mayBeEmpty = CountFreedLocked(shard, static_cast<long>(count));
  }
  if (!mayBeEmpty) return;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (Live() == 0) ReleaseBlocksIfUnused();
}

void Slab::ReleaseBlocksIfUnused() noexcept {
  for (Shard& shard : shards_) shard.lock.lock();
  if (Live() == 0) {
    for (Shard& shard : shards_) {
      while (Link* block = shard.blocks) {
        shard.blocks = block->next;
        ::operator delete(block);
      }
      shard.freeCells = nullptr;
      shard.carve = shard.carveEnd = nullptr;
      shard.nextBlockBytes = 0;
    }
  }
  for (Shard& shard : shards_) shard.lock.unlock();
}

#endif

// A slab's run when it has one, else a free one, else the next in turn given
// back and reused.
CellBatch::Run& CellBatch::RunFor(Slab& slab) noexcept {
  Run* empty = nullptr;
  for (Run& run : runs_) {
    if (run.slab == &slab) return run;
    if (run.slab == nullptr && empty == nullptr) empty = &run;
  }
  if (empty == nullptr) {
    empty = &runs_[nextVictim_];
    nextVictim_ = (nextVictim_ + 1) % kRuns;
    Give(*empty);
  }
  empty->slab = &slab;
  return *empty;
}

void CellBatch::Give(Run& run) noexcept {
  if (run.slab != nullptr) run.slab->FreeAll(run.cells, run.count);
  run.slab = nullptr;
  run.count = 0;
}

void CellBatch::Free(Slab& slab, void* cell) noexcept {
  if (cell == nullptr) return;
  Run& run = RunFor(slab);
  run.cells[run.count++] = cell;
  if (run.count == kRunCells) Give(run);
}

void CellBatch::Flush() noexcept {
  for (Run& run : runs_) Give(run);
}

}  // namespace q3
