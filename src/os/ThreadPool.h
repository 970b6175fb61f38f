// ThreadPool: the worker threads of one read. They start on the first pass
// that needs them, sleep on a condition variable between passes (nothing
// spins), and are joined when the pool is destroyed, which the read driver
// does before VRMLRead returns. A pass is a loop over [0, count) cut into
// chunks; the calling thread takes chunks too, so a worker that could not be
// started, or is slow to wake, leaves its chunks to it.
#ifndef TESSARO_THREADPOOL_H
#define TESSARO_THREADPOOL_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "Parallel.h"

class ThreadPool {
public:
  // Up to threads at once, the calling thread among them (0 counts as 1,
  // more than kMaxReadThreads as that many). One thread: every pass runs on
  // the calling thread and no thread is ever started.
  explicit ThreadPool(unsigned threads) noexcept;
  // Wakes and joins every worker.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  unsigned Threads() const noexcept { return threads_; }

  // work(begin, end) over [0, count) in chunks of at least minChunk, one
  // chunk per thread at most (below 2 * minChunk it all runs on the calling
  // thread): ChunkCount chunks laid out by ChunkBegin, so chunk k covers the
  // k-th share of the range. False when a chunk's work threw (std::bad_alloc
  // or anything else): that chunk may be part done, the others are done; no
  // exception leaves. A pass started while another is running on this pool
  // (from inside one of its chunks, or from another thread) runs on its
  // calling thread alone. Workers charge what they allocate to the memory
  // budget of the thread that started the pass (ChargedThread).
  bool RunInChunks(std::size_t count, std::size_t minChunk, const ChunkWork& work) noexcept;

  // Workers started and not yet joined.
  std::size_t Workers() const noexcept { return workers_.size(); }

private:
  struct Pass;

  // At least wanted workers, as far as threads can be started.
  void StartWorkers(std::size_t wanted) noexcept;
  void Serve() noexcept;
  // Runs the pass's chunks until none is left to take.
  static void TakeChunks(Pass& pass) noexcept;

  const unsigned threads_;
  std::vector<std::thread> workers_;  // touched by the pass's caller and the destructor only
  std::mutex mutex_;
  std::condition_variable chunksWaiting_;  // a pass has chunks to take, or the pool ends
  std::condition_variable passDone_;       // the last worker left the pass
  Pass* pass_ = nullptr;                   // the pass running, under mutex_
  bool ending_ = false;                    // under mutex_
  std::atomic<bool> busy_{false};          // a pass is running
};

#endif
