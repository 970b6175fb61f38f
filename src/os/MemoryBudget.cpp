// MemoryBudget: relaxed atomics, since reads are serialised; during a read the
// host's other threads are not charged, as the budget bounds what the read
// takes, not what the host does meanwhile. A read's own workers charge
// side by side in pieces (BatchedHostCharges); a check and its add are two
// steps, so charges that race can pass the limit by up to a piece each: the
// face-set builder goes over threads only far from the limit and the cap.
#include "MemoryBudget.h"

#include <new>

namespace {

// Before each charged block: the bytes it charged (0: none), kept as large as
// the strictest alignment so the block after it stays aligned.
struct alignas(alignof(std::max_align_t)) ChargedHeader {
  std::size_t bytes;
};

// The calling thread's batch, when it has one (BatchedHostCharges).
struct ThreadBatch {
  MemoryBudget* budget = nullptr;
  std::uint64_t room = 0;  // reserved, not yet charged to a block
  std::uint64_t piece = 0;
};
thread_local ThreadBatch batch;

// The budget whose read the calling thread works for (ChargedThread).
thread_local MemoryBudget* readThreadOf = nullptr;

// Open UnchargedScopes of the calling thread.
thread_local int unchargedScopes = 0;

}  // namespace

bool MemoryBudget::ChargesCallingThread() const noexcept {
  if (unchargedScopes != 0) return false;
  return !reading_.load(std::memory_order_relaxed) || readThreadOf == this;
}

bool MemoryBudget::Reserve(std::size_t bytes) noexcept {
  const std::uint64_t after = inUse_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  if (after <= limit_.load(std::memory_order_relaxed)) return true;
  inUse_.fetch_sub(bytes, std::memory_order_relaxed);
  return false;
}

bool MemoryBudget::Charge(std::size_t bytes) noexcept { return Reserve(bytes); }

void MemoryBudget::Discharge(std::size_t bytes) noexcept {
  inUse_.fetch_sub(bytes, std::memory_order_relaxed);
}

bool MemoryBudget::ReservePiece(std::uint64_t bytes) noexcept {
  if (cut_.load(std::memory_order_relaxed)) return false;
  if (Built() + bytes > cap_.load(std::memory_order_relaxed) || !Reserve(bytes)) return false;
  built_.fetch_add(bytes, std::memory_order_relaxed);
  return true;
}

void MemoryBudget::ReturnPiece(std::uint64_t bytes) noexcept {
  built_.fetch_sub(bytes, std::memory_order_relaxed);
  inUse_.fetch_sub(bytes, std::memory_order_relaxed);
}

bool MemoryBudget::ChargeBuilt(std::size_t bytes) noexcept {
  if (batch.budget == this) {
    if (batch.room < bytes && bytes <= batch.piece && ReservePiece(batch.piece)) {
      batch.room += batch.piece;
    }
    if (batch.room >= bytes) {
      batch.room -= bytes;
      return true;
    }
  }
  // Once cut, the walks stop building; what they built may still be put in
  // place (an inline's groups into the including file's), within the limit.
  if (cut_.load(std::memory_order_relaxed)) return Reserve(bytes);
  const std::uint64_t built = built_.load(std::memory_order_relaxed);
  if (built + bytes > cap_.load(std::memory_order_relaxed)) {
    cut_.store(true, std::memory_order_relaxed);
    return false;
  }
  if (!Reserve(bytes)) return false;
  built_.fetch_add(bytes, std::memory_order_relaxed);
  return true;
}

std::uint64_t MemoryBudget::RoomToBuild() const noexcept {
  if (Cut()) return 0;
  const std::uint64_t inUse = InUse();
  const std::uint64_t limit = limit_.load(std::memory_order_relaxed);
  const std::uint64_t built = Built();
  const std::uint64_t cap = cap_.load(std::memory_order_relaxed);
  const std::uint64_t belowLimit = limit > inUse ? limit - inUse : 0;
  const std::uint64_t belowCap = cap > built ? cap - built : 0;
  return belowLimit < belowCap ? belowLimit : belowCap;
}

void MemoryBudget::AddBuilt(std::uint64_t bytes) noexcept {
  const std::uint64_t built = built_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  if (built > cap_.load(std::memory_order_relaxed)) cut_.store(true, std::memory_order_relaxed);
}

void MemoryBudget::AddInstanced(std::uint64_t bytes) noexcept {
  std::uint64_t built = built_.load(std::memory_order_relaxed);
  while (!built_.compare_exchange_weak(built, built > kNone - bytes ? kNone : built + bytes,
                                       std::memory_order_relaxed)) {
  }
}

void MemoryBudget::StartRead(std::uint64_t allowance) noexcept {
  const std::uint64_t inUse = InUse();
  limit_.store(allowance > kNone - inUse ? kNone : inUse + allowance, std::memory_order_relaxed);
  built_.store(0, std::memory_order_relaxed);
  cap_.store(kNone, std::memory_order_relaxed);
  cut_.store(false, std::memory_order_relaxed);
  cutReported_.store(false, std::memory_order_relaxed);
  reading_.store(true, std::memory_order_relaxed);
}

void MemoryBudget::EndRead() noexcept {
  reading_.store(false, std::memory_order_relaxed);
  limit_.store(kNone, std::memory_order_relaxed);
  cap_.store(kNone, std::memory_order_relaxed);
}

void MemoryBudget::SetBuildCap(std::uint64_t cap) noexcept {
  cap_.store(cap, std::memory_order_relaxed);
  if (Built() > cap) cut_.store(true, std::memory_order_relaxed);
}

bool MemoryBudget::TakeCutReport() noexcept {
  return Cut() && !cutReported_.exchange(true, std::memory_order_relaxed);
}

MemoryBudget& TheMemoryBudget() {
  static MemoryBudget budget;
  return budget;
}

ChargedThread::ChargedThread(MemoryBudget* budget) noexcept : previous_(readThreadOf) { readThreadOf = budget; }

ChargedThread::~ChargedThread() { readThreadOf = previous_; }

MemoryBudget* ChargedThread::Current() noexcept { return readThreadOf; }

UnchargedScope::UnchargedScope() noexcept { ++unchargedScopes; }

UnchargedScope::~UnchargedScope() { --unchargedScopes; }

void* AllocateChargedNoThrow(std::size_t size) noexcept {
  if (size > static_cast<std::size_t>(-1) - sizeof(ChargedHeader)) return nullptr;
  const std::size_t total = sizeof(ChargedHeader) + size;
  MemoryBudget& budget = TheMemoryBudget();
  const std::size_t charged = budget.ChargesCallingThread() ? total : 0;
  if (charged != 0 && !budget.Charge(charged)) return nullptr;
  void* raw = ::operator new(total, std::nothrow);
  if (raw == nullptr) {
    budget.Discharge(charged);
    return nullptr;
  }
  ChargedHeader* header = static_cast<ChargedHeader*>(raw);
  header->bytes = charged;
  return header + 1;
}

void* AllocateCharged(std::size_t size) {
  void* block = AllocateChargedNoThrow(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreeCharged(void* block) noexcept {
  if (block == nullptr) return;
  ChargedHeader* header = static_cast<ChargedHeader*>(block) - 1;
  const std::size_t bytes = header->bytes;
  ::operator delete(header);
  TheMemoryBudget().Discharge(bytes);
}

BatchedHostCharges::BatchedHostCharges(MemoryBudget& budget, std::uint64_t pieceBytes) noexcept {
  batch = ThreadBatch{&budget, 0, pieceBytes};
}

BatchedHostCharges::~BatchedHostCharges() {
  if (batch.room != 0) batch.budget->ReturnPiece(batch.room);
  batch = ThreadBatch{};
}
