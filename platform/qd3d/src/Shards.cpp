// Threads are given shards in turn.
#include "Shards.h"

namespace q3 {

unsigned AssignThisThreadsShard() noexcept {
  static std::atomic<unsigned> next{0};
  threadShard = 1 + next.fetch_add(1, std::memory_order_relaxed) % static_cast<unsigned>(kShards);
  return threadShard;
}

}  // namespace q3
