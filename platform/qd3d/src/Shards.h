// Shards of state that many threads change at once: each thread is given
// one of kShards as it first asks, so threads making objects side by side
// mostly touch cache lines of their own. A ShardedCount is a count kept that
// way: one cell per shard, the count their sum.
#ifndef TESSARO_QD3D_SHARDS_H
#define TESSARO_QD3D_SHARDS_H

#include <atomic>
#include <cstddef>
#include <mutex>

// On ELF the thread-local shard sits in the static TLS block: a load from the
// thread pointer instead of a call to __tls_get_addr for every object made.
// A host that opens the layer after it started (a plug-in) takes its few bytes
// from the room the C library keeps spare in that block for such libraries.
#if defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define TESSARO_TLS_INITIAL_EXEC __attribute__((tls_model("initial-exec")))
#else
#define TESSARO_TLS_INITIAL_EXEC
#endif

namespace q3 {

constexpr std::size_t kShards = 16;

// 1 + the calling thread's shard; 0 until the thread first asks. Constant
// initialised, so reading it needs no initialisation guard.
inline thread_local unsigned threadShard TESSARO_TLS_INITIAL_EXEC = 0;

// Gives the calling thread its shard; returns what threadShard now holds.
unsigned AssignThisThreadsShard() noexcept;

// The calling thread's shard, from 0 to kShards - 1; the same for the
// thread's lifetime.
inline std::size_t ThisThreadsShard() noexcept {
  unsigned shard = threadShard;
  if (shard == 0) shard = AssignThisThreadsShard();
  return shard - 1;
}

// A shard's lock: rarely wanted by two threads at once. A waiting thread
// sleeps in the thread library rather than spinning.
using ShardLock = std::mutex;

class ShardedCount {
public:
  void Add(long delta) noexcept { cells_[ThisThreadsShard()].value.fetch_add(delta); }
  // Exact when no thread changes the count meanwhile.
  long Sum() const noexcept {
    long sum = 0;
    for (const Cell& cell : cells_) sum += cell.value.load();
    return sum;
  }

private:
  struct alignas(64) Cell {
    std::atomic<long> value{0};
  };
  Cell cells_[kShards];
};

}  // namespace q3

#endif
