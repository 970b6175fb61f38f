// The read's thread count from TESSARO_THREADS, and the chunked loop, on
// threads of its own and on a pool kept from pass to pass: every index once,
// in chunks of the share asked for, failures told and contained.
#include "Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "ThreadPool.h"

namespace {

unsigned Machine() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : (cores < kMaxReadThreads ? cores : kMaxReadThreads);
}

struct CountCase {
  const char* text;  // null: unset
  unsigned expected;  // 0: the machine's cores
};

TEST(ParallelTest, ThreadCountComesFromTheVariable) {
  const CountCase cases[] = {
      {nullptr, 0}, {"", 0},   {"0", 0},   {"1", 1},     {"2", 2},       {"16", 16},  {"64", 64},
      {"65", 64},   {"99999999999999999999", 64},        {"four", 0},    {"3x", 0},   {"-2", 0}, {" 3", 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(ThreadCountFrom(c.text), c.expected == 0 ? Machine() : c.expected) << (c.text ? c.text : "unset");
  }
}

// The chunks a run made, each as (begin, end), and the threads that ran them.
struct Seen {
  std::mutex mutex;
  std::vector<std::pair<std::size_t, std::size_t>> chunks;
  std::set<std::thread::id> threads;
  void Note(std::size_t begin, std::size_t end) {
    const std::lock_guard<std::mutex> lock(mutex);
    chunks.emplace_back(begin, end);
    threads.insert(std::this_thread::get_id());
  }
};

struct ChunkCase {
  std::size_t count;
  unsigned threads;
  std::size_t minChunk;
  std::size_t chunks;  // expected
};

// The loop on the pool of that many threads, one pool for every pass of
// that count.
class Loops {
public:
  const char* Name() const { return "pool"; }
  bool Run(std::size_t count, unsigned threads, std::size_t minChunk, const ChunkWork& work) {
    std::unique_ptr<ThreadPool>& pool = pools_[threads];
    if (!pool) pool = std::make_unique<ThreadPool>(threads);
    return pool->RunInChunks(count, minChunk, work);
  }

private:
  std::map<unsigned, std::unique_ptr<ThreadPool>> pools_;
};

TEST(ParallelTest, EveryIndexIsCoveredOnceInOrderedChunks) {
  const ChunkCase cases[] = {
      {0, 8, 10, 1},    {5, 8, 10, 1},       {19, 8, 10, 1},  {20, 8, 10, 2},     {100, 4, 10, 4},
      {1001, 7, 1, 7},  {100, 1, 1, 1},      {3, 64, 1, 3},   {10000, 64, 1, 64}, {7, 3, 0, 3},
  };
  {
    Loops loops;
    for (const ChunkCase& c : cases) {
      Seen seen;
      std::vector<std::atomic<int>> hits(c.count);
      const bool done = loops.Run(c.count, c.threads, c.minChunk, [&](std::size_t begin, std::size_t end) {
        seen.Note(begin, end);
        for (std::size_t i = begin; i < end; ++i) ++hits[i];
      });
      EXPECT_TRUE(done);
      std::sort(seen.chunks.begin(), seen.chunks.end());
      ASSERT_EQ(seen.chunks.size(), c.chunks) << c.count << " over " << c.threads << ", " << loops.Name();
      EXPECT_EQ(seen.chunks.front().first, 0u);
      EXPECT_EQ(seen.chunks.back().second, c.count);
      for (std::size_t k = 1; k < seen.chunks.size(); ++k) {
        EXPECT_EQ(seen.chunks[k].first, seen.chunks[k - 1].second) << "chunks meet";
      }
      for (const auto& [begin, end] : seen.chunks) {
        EXPECT_LE(end - begin - c.count / c.chunks, 1u) << "chunks of even shares: " << begin << " to " << end;
      }
      for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(hits[i].load(), 1) << "index " << i;
      if (c.chunks == 1) {
        EXPECT_EQ(*seen.threads.begin(), std::this_thread::get_id()) << "one chunk: on the calling thread";
      }
    }
  }
}

TEST(ParallelTest, AThrowingChunkIsToldAndTheOthersAreDone) {
  {
    Loops loops;
    std::vector<std::atomic<int>> hits(400);
    const bool done = loops.Run(hits.size(), 4, 1, [&](std::size_t begin, std::size_t end) {
      if (begin == 200) throw std::bad_alloc();
      if (begin == 300) throw 7;
      for (std::size_t i = begin; i < end; ++i) ++hits[i];
    });
    EXPECT_FALSE(done) << loops.Name();
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].load(), i < 200 ? 1 : 0) << "index " << i;
    // The pool serves the next pass as before.
    const bool again = loops.Run(hits.size(), 4, 1, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++hits[i];
    });
    EXPECT_TRUE(again) << loops.Name();
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].load(), i < 200 ? 2 : 1) << "index " << i;
  }
}

}  // namespace
