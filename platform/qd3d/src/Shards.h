// Shards of state that many threads change at once: each thread is given
// one of kShards as it first asks, so threads making objects side by side
// mostly touch cache lines of their own. A ShardedCount is a count kept that
// way: one cell per shard, the count their sum.
#ifndef TESSARO_QD3D_SHARDS_H
#define TESSARO_QD3D_SHARDS_H

#include <atomic>
#include <cstddef>

namespace q3 {

constexpr std::size_t kShards = 16;

// The calling thread's shard, from 0 to kShards - 1; the same for the
// thread's lifetime.
std::size_t ThisThreadsShard() noexcept;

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
