// The slab's shards, cells and blocks. Each shard's live count changes under
// its lock, so under every shard's lock their sum is exact. A Free whose
// shard's count fell to 0 or below, or that sees a shard below 0, reads the
// sum without locks, as a hint: every change and read is sequentially
// consistent, so of two frees that leave nothing out, at least one sees the
// sum at 0 and releases the blocks. A thread that frees what it made reads
// no other shard's count until its own is back at 0.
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

void* Slab::Allocate() { return ::operator new(cellBytes_); }
void Slab::Free(void* cell) noexcept { ::operator delete(cell); }

#else

long Slab::Live() const noexcept {
  long sum = 0;
  for (const Shard& shard : shards_) sum += shard.live.load();
  return sum;
}

void* Slab::Allocate() {
  Shard& shard = ThisThreadsShard();
  const std::lock_guard<std::mutex> lock(shard.mutex);
  void* cell = TakeLocked(shard);  // may throw: nothing counted then
  if (shard.live.fetch_add(1) == -1) shardsBelowZero_.fetch_sub(1);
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
    if (&other == &shard || !other.mutex.try_lock()) continue;
    Link* cells = other.freeCells;
    other.freeCells = nullptr;
    other.mutex.unlock();
    if (cells != nullptr) {
      shard.freeCells = cells;
      return true;
    }
  }
  return false;
}

// A block's first cell holds the link to the shard's block before it.
void* Slab::CarveLocked(Shard& shard) {
  if (shard.carve == shard.carveEnd) {
    auto* block = static_cast<unsigned char*>(::operator new(cellBytes_ * (blockCells_ + 1)));
    Link* link = reinterpret_cast<Link*>(block);
    link->next = shard.blocks;
    shard.blocks = link;
    shard.carve = block + cellBytes_;
    shard.carveEnd = block + cellBytes_ * (blockCells_ + 1);
  }
  void* cell = shard.carve;
  shard.carve += cellBytes_;
  return cell;
}

void Slab::Free(void* cell) noexcept {
  if (cell == nullptr) return;
  Shard& shard = ThisThreadsShard();
  long left = 0;
  {
    const std::lock_guard<std::mutex> lock(shard.mutex);
    Link* link = static_cast<Link*>(cell);
    link->next = shard.freeCells;
    shard.freeCells = link;
    left = shard.live.fetch_sub(1) - 1;
    if (left == -1) shardsBelowZero_.fetch_add(1);
  }
  if ((left <= 0 || shardsBelowZero_.load() > 0) && Live() == 0) ReleaseBlocksIfUnused();
}

void Slab::ReleaseBlocksIfUnused() noexcept {
  for (Shard& shard : shards_) shard.mutex.lock();
  if (Live() == 0) {
    for (Shard& shard : shards_) {
      while (shard.blocks != nullptr) {
        Link* next = shard.blocks->next;
        ::operator delete(shard.blocks);
        shard.blocks = next;
      }
      shard.freeCells = nullptr;
      shard.carve = shard.carveEnd = nullptr;
    }
  }
  for (Shard& shard : shards_) shard.mutex.unlock();
}

#endif

}  // namespace q3
