// ThreadPool: plain std::threads under one mutex. A pass posts itself and
// wakes two workers; each worker that joins wakes two more while the pass
// has chunks for them, so the caller pays for two wake-ups and starts on its
// own chunk at once, and the last worker is called after a few rounds rather
// than one per worker. Chunks are claimed from an atomic counter. The pass
// lives on its caller's stack: the caller clears it only once every worker
// that joined it (counted under the mutex) has left, and a worker leaves
// only when no chunk is left to claim, so by then every chunk is done.
#include "ThreadPool.h"

#include <new>

#include "MemoryBudget.h"

namespace {

unsigned Bounded(unsigned threads) {
  if (threads == 0) return 1;
  return threads < kMaxReadThreads ? threads : kMaxReadThreads;
}

void Wake(std::condition_variable& sleepers, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) sleepers.notify_one();
}

}  // namespace

struct ThreadPool::Pass {
  const ChunkWork& work;
  std::size_t count;
  std::size_t chunks;
  MemoryBudget* charged;             // the caller's budget, taken on by the workers
  std::atomic<std::size_t> next{0};  // the first chunk no one has taken
  std::atomic<bool> failed{false};
  std::size_t joined = 0;            // workers in the pass, under the pool's mutex
  std::size_t called = 0;            // workers woken for it, under the pool's mutex

  bool ChunksLeft() const { return next.load(std::memory_order_relaxed) < chunks; }
  // How many more workers to wake, counted as called: two at a time, up to
  // one for each chunk but the caller's.
  std::size_t CallMore() {
    const std::size_t wanted = chunks - 1 > called ? chunks - 1 - called : 0;
    const std::size_t more = wanted < 2 ? wanted : 2;
    called += more;
    return more;
  }
};

ThreadPool::ThreadPool(unsigned threads) noexcept : threads_(Bounded(threads)) {}

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  chunksWaiting_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::StartWorkers(std::size_t wanted) noexcept {
  if (workers_.size() >= wanted) return;
  try {
    workers_.reserve(threads_ - 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  while (workers_.size() < wanted) {
    // Its chunks go to the others when it cannot be started.
    if (!StartWorkerThread(workers_, [this] { Serve(); })) return;
  }
}

void ThreadPool::Serve() noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    chunksWaiting_.wait(lock, [this] { return ending_ || (pass_ != nullptr && pass_->ChunksLeft()); });
    if (ending_) break;
    Pass& pass = *pass_;
    ++pass.joined;
    const std::size_t more = pass.CallMore();
    lock.unlock();
    Wake(chunksWaiting_, more);
    {
      const ChargedThread charged(pass.charged);
      TakeChunks(pass);
    }
    lock.lock();
    if (--pass.joined == 0) passDone_.notify_one();
  }
}

void ThreadPool::TakeChunks(Pass& pass) noexcept {
  for (std::size_t k = pass.next.fetch_add(1); k < pass.chunks; k = pass.next.fetch_add(1)) {
    const std::size_t begin = ChunkBegin(pass.count, pass.chunks, k);
    const std::size_t end = ChunkBegin(pass.count, pass.chunks, k + 1);
    if (!RunChunk(pass.work, begin, end)) pass.failed.store(true);
  }
}

bool ThreadPool::RunInChunks(std::size_t count, std::size_t minChunk, const ChunkWork& work) noexcept {
  const std::size_t chunks = ChunkCount(count, threads_, minChunk);
  if (chunks <= 1 || busy_.exchange(true)) return RunChunk(work, 0, count);
  StartWorkers(chunks - 1);
  Pass pass{work, count, chunks, ChargedThread::Current()};
  std::size_t more = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pass_ = &pass;
    more = pass.CallMore();
  }
  Wake(chunksWaiting_, more);
  TakeChunks(pass);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    passDone_.wait(lock, [&pass] { return pass.joined == 0; });
    pass_ = nullptr;
  }
  busy_.store(false);
  return !pass.failed.load();
}
