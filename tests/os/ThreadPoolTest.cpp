// The pool of a read: threads started on the first pass that needs them and
// kept for the later ones, all of them working at once, joined when the pool
// goes; none with one thread; a pass from inside a pass or from a second
// thread runs where it was started; workers (and the one-off loop's threads)
// charge the starting thread's memory budget.
#include "ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "MemoryBudget.h"

namespace {

// Holds each chunk that arrives until all expected are in, so that each runs
// on a thread of its own; false for a chunk that waited a minute in vain.
class AllAtOnce {
public:
  explicit AllAtOnce(std::size_t expected) : expected_(expected) {}
  bool Arrive() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrived_;
    all_.notify_all();
    return all_.wait_for(lock, std::chrono::minutes(1), [this] { return arrived_ >= expected_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable all_;
  std::size_t arrived_ = 0;
  const std::size_t expected_;
};

// The threads that ran the chunks of one pass of chunks chunks, all at once.
std::set<std::thread::id> ThreadsOfAPass(ThreadPool& pool, std::size_t chunks) {
  AllAtOnce together(chunks);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<bool> allCame{true};
  EXPECT_TRUE(pool.RunInChunks(chunks, 1, [&](std::size_t, std::size_t) {
    if (!together.Arrive()) allCame = false;
    const std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  }));
  EXPECT_TRUE(allCame) << "the chunks ran one after another";
  return threads;
}

struct PassCase {
  std::size_t count;    // with chunks of at least 10
  std::size_t workers;  // expected after the pass
};

struct PoolCase {
  unsigned threads;
  std::vector<PassCase> passes;  // in this order, on one pool
};

TEST(ThreadPoolTest, StartsThreadsWhenAPassNeedsThemKeepsThemAndJoinsThem) {
  const PoolCase cases[] = {
      {4, {{15, 0}, {25, 1}, {19, 1}, {1000, 3}, {30, 3}, {1000, 3}}},
      {1, {{1000, 0}, {100000, 0}}},
      {64, {{40, 3}, {100000, 63}}},
  };
  const unsigned long liveBefore = WorkerThreadsAlive();
  for (const PoolCase& c : cases) {
    const unsigned long long startedBefore = WorkerThreadsStarted();
    {
      ThreadPool pool(c.threads);
      EXPECT_EQ(pool.Workers(), 0u) << "none before a pass";
      for (const PassCase& pass : c.passes) {
        std::vector<int> hits(pass.count);
        EXPECT_TRUE(pool.RunInChunks(pass.count, 10, [&](std::size_t begin, std::size_t end) {
          for (std::size_t i = begin; i < end; ++i) ++hits[i];
        }));
        EXPECT_EQ(hits, std::vector<int>(pass.count, 1));
        EXPECT_EQ(pool.Workers(), pass.workers) << c.threads << " threads, after " << pass.count;
        EXPECT_EQ(WorkerThreadsStarted() - startedBefore, pass.workers) << "each started once";
        EXPECT_EQ(WorkerThreadsAlive() - liveBefore, pass.workers) << "sleeping between passes";
      }
    }
    EXPECT_EQ(WorkerThreadsAlive(), liveBefore) << "joined with the pool";
  }
}

TEST(ThreadPoolTest, ItsThreadsWorkAtOnceAndServeEveryPass) {
  ThreadPool pool(4);
  const std::set<std::thread::id> first = ThreadsOfAPass(pool, 4);
  EXPECT_EQ(first.size(), 4u);
  EXPECT_EQ(first.count(std::this_thread::get_id()), 1u) << "the calling thread takes a chunk";
  EXPECT_EQ(ThreadsOfAPass(pool, 4), first) << "the same threads again";
  EXPECT_EQ(pool.Workers(), 3u);
}

// A pass started inside a chunk, or by a second thread while a pass runs,
// runs on its own thread in one chunk; nothing waits for ever.
TEST(ThreadPoolTest, APassWhileAPassRunsRunsWhereItWasStarted) {
  ThreadPool pool(4);
  std::atomic<int> nestedElsewhere{0};
  std::atomic<int> nestedChunks{0};
  EXPECT_TRUE(pool.RunInChunks(4, 1, [&](std::size_t, std::size_t) {
    const std::thread::id outer = std::this_thread::get_id();
    EXPECT_TRUE(pool.RunInChunks(100, 1, [&](std::size_t begin, std::size_t end) {
      ++nestedChunks;
      if (std::this_thread::get_id() != outer || begin != 0 || end != 100) ++nestedElsewhere;
    }));
  }));
  EXPECT_EQ(nestedChunks.load(), 4);
  EXPECT_EQ(nestedElsewhere.load(), 0);

  std::vector<std::atomic<int>> hits(2 * 1000);
  const auto passes = [&](std::size_t first) {
    for (int n = 0; n < 50; ++n) {
      EXPECT_TRUE(pool.RunInChunks(1000, 10, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++hits[first + i];
      }));
    }
  };
  std::thread second(passes, 1000);
  passes(0);
  second.join();
  for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 50) << "index " << i;
}

// On the pool's threads and on the one-off loop's alike.
TEST(ThreadPoolTest, WorkersChargeTheBudgetOfTheThreadThatStartedThePass) {
  MemoryBudget budget;
  MemoryBudget* const callers[] = {&budget, nullptr, &budget};
  ThreadPool pool(4);
  {
    for (MemoryBudget* caller : callers) {
      const ChargedThread charged(caller);
      AllAtOnce together(4);
      std::atomic<int> others{0};
      const auto work = [&](std::size_t, std::size_t) {
        together.Arrive();
        if (ChargedThread::Current() != caller) ++others;
      };
      EXPECT_TRUE(pool.RunInChunks(4, 1, work));
      EXPECT_EQ(others.load(), 0) << (caller ? "the read's budget" : "no budget");
    }
  }
}

}  // namespace
