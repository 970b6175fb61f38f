// Threads are given shards in turn.
#include "Shards.h"

namespace q3 {

std::size_t ThisThreadsShard() noexcept {
  static std::atomic<std::size_t> next{0};
  thread_local const std::size_t shard = next.fetch_add(1, std::memory_order_relaxed) % kShards;
  return shard;
}

}  // namespace q3
