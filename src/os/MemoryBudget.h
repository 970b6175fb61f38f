// The memory budget of a read, and its count of what it built for the host.
// Two meters on one process-wide object, since reads run one at a time:
// - in use: bytes of the blocks charged and not yet given back (the reader's
//   nodes and value lists, the host objects through the layer's memory
//   hook); past the read's limit a charge is refused, as an allocation
//   fails on a system that does not overcommit;
// - built: bytes charged for the host since the read started, plus the cost
//   of each inline read and the value lists that instances place again by
//   reference, which never goes down; past the build cap a host
//   charge is refused and the read is cut, for good.
// Outside a read there is neither limit nor cap, and the counts go on.
// During a read only the read's own threads (ChargedThread) are charged:
// the host's other threads allocate as if there were no budget.
#ifndef TESSARO_MEMORYBUDGET_H
#define TESSARO_MEMORYBUDGET_H

#include <atomic>
#include <cstddef>
#include <cstdint>

class MemoryBudget {
public:
  static constexpr std::uint64_t kNone = UINT64_MAX;

  // Whether blocks the calling thread allocates are charged: outside a read
  // every thread's are, during a read only those of the read's own threads;
  // never inside an UnchargedScope.
  // The allocators (AllocateCharged, the layer's memory hook) ask before
  // they charge, and a block not charged is never discharged.
  bool ChargesCallingThread() const noexcept;

  // A block of the reader's own; false (nothing charged) past the limit.
  bool Charge(std::size_t bytes) noexcept;
  void Discharge(std::size_t bytes) noexcept;
  // A block built for the host: also counted as built. The first one past
  // the build cap is refused and cuts the read; after the cut, blocks are
  // charged as the reader's own, for the walks that stop to put in place
  // what they built.
  bool ChargeBuilt(std::size_t bytes) noexcept;
  // Work counted as built that holds no memory (reading an inline file again).
  void AddBuilt(std::uint64_t bytes) noexcept;
  // What a parse places again by reference (an instance's shared value
  // lists): counted as built, as if copied, but not cut at once, since the
  // file's own bytes raise the cap only once it is parsed; the next
  // SetBuildCap cuts the read if the count is past the cap then.
  void AddInstanced(std::uint64_t bytes) noexcept;

  // A read starts: it may hold allowance bytes more than are in use now; the
  // build count starts at 0 and the cap at none.
  void StartRead(std::uint64_t allowance) noexcept;
  // No limit and no cap any more.
  void EndRead() noexcept;
  void SetBuildCap(std::uint64_t cap) noexcept;

  std::uint64_t InUse() const noexcept { return inUse_.load(std::memory_order_relaxed); }
  std::uint64_t Built() const noexcept { return built_.load(std::memory_order_relaxed); }
  // Bytes the host may still be charged before the limit refuses a block or
  // the build cap cuts the read: the smaller room of the two (0 once cut).
  std::uint64_t RoomToBuild() const noexcept;
  // Whether the build cap cut the read in progress.
  bool Cut() const noexcept { return cut_.load(std::memory_order_relaxed); }
  // True the first time it is asked after the cut: the read reports it once.
  bool TakeCutReport() noexcept;

private:
  friend class BatchedHostCharges;
  bool Reserve(std::size_t bytes) noexcept;
  // A piece for a thread's batch, counted as built: false (nothing charged,
  // no cut) when the limit or the cap is too near for it.
  bool ReservePiece(std::uint64_t bytes) noexcept;
  // The unused rest of a batch's pieces, back as if never charged.
  void ReturnPiece(std::uint64_t bytes) noexcept;

  // Written by every charge of the read's threads: a cache line apart from
  // what every allocation only reads, which would otherwise be taken from
  // the threads with each charge (or not, as the object happens to lie).
  alignas(64) std::atomic<std::uint64_t> inUse_{0};
  std::atomic<std::uint64_t> built_{0};
  alignas(64) std::atomic<std::uint64_t> limit_{kNone};
  std::atomic<std::uint64_t> cap_{kNone};
  std::atomic<bool> cut_{false};
  std::atomic<bool> cutReported_{false};
  std::atomic<bool> reading_{false};
};

MemoryBudget& TheMemoryBudget();

// While it lives, the constructing thread is one of budget's read threads
// (null: of none): the reading thread for the whole read, and each worker
// while it runs a pass that thread started (ThreadPool). The one before it
// comes back when it ends, so they nest.
class ChargedThread {
public:
  explicit ChargedThread(MemoryBudget* budget) noexcept;
  ~ChargedThread();
  ChargedThread(const ChargedThread&) = delete;
  ChargedThread& operator=(const ChargedThread&) = delete;

  // The calling thread's budget, or null.
  static MemoryBudget* Current() noexcept;

private:
  MemoryBudget* previous_;
};

// While it lives, the host blocks the constructing thread charges to budget
// are taken from pieces of pieceBytes reserved at once, so that threads
// building side by side do not all change the shared counts for every
// block; the unused rest goes back when it ends, leaving the counts as if
// each block had been charged alone. A piece that does not fit any more is
// not taken: the blocks are then charged one by one, with the usual limit
// and cut. One per thread at a time.
class BatchedHostCharges {
public:
  static constexpr std::uint64_t kPieceBytes = 1 << 20;
  explicit BatchedHostCharges(MemoryBudget& budget, std::uint64_t pieceBytes = kPieceBytes) noexcept;
  ~BatchedHostCharges();
  BatchedHostCharges(const BatchedHostCharges&) = delete;
  BatchedHostCharges& operator=(const BatchedHostCharges&) = delete;
};

// While it lives, nothing the constructing thread allocates is charged, in
// a read or outside one: for blocks that live as long as the process (the
// prototype table, built by whichever caller comes first). No read may count
// them as its own, and since they never come back, a count charged with them
// would never return to where it was before them. A thread-local scope,
// because the blocks are made deep inside the model's own allocations
// (values, their lists), which cannot be told at each call, and
// ChargedThread(nullptr) would spare them only during a read. They nest.
class UnchargedScope {
public:
  UnchargedScope() noexcept;
  ~UnchargedScope();
  UnchargedScope(const UnchargedScope&) = delete;
  UnchargedScope& operator=(const UnchargedScope&) = delete;
};

// A block of the reader's own charged to the budget (when it charges the
// calling thread): size bytes aligned for any type. Throws std::bad_alloc
// past the limit or when the allocator fails.
void* AllocateCharged(std::size_t size);
// The same, answering null instead of throwing.
void* AllocateChargedNoThrow(std::size_t size) noexcept;
// Gives a block of AllocateCharged back; null-tolerant.
void FreeCharged(void* block) noexcept;

#endif
