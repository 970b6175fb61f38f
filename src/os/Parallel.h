// Work of one read spread over the machine's cores: how many threads a read
// may use (TESSARO_THREADS), how a loop over [0, count) is cut into one chunk
// per thread, and the count of the library's worker threads. The passes
// themselves go to the read's ThreadPool, whose threads serve every pass of
// the read.
#ifndef TESSARO_PARALLEL_H
#define TESSARO_PARALLEL_H

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

// At most this many threads, whatever the machine or the variable says.
constexpr unsigned kMaxReadThreads = 64;

// The threads a read may use, read from TESSARO_THREADS at each call: a
// count from 1 (no threads: all on the calling thread) to kMaxReadThreads
// (larger counts are cut to it); unset, empty, 0 or not a number: the
// machine's cores.
unsigned ReadThreadCount();
// The same for a value of the variable (null: unset).
unsigned ThreadCountFrom(const char* text);

// The work of one chunk: work(begin, end) over [begin, end).
using ChunkWork = std::function<void(std::size_t, std::size_t)>;
// The chunks of a loop over count elements on up to threads threads, each
// chunk at least minChunk long: fewer for less work, 1 below 2 * minChunk.
std::size_t ChunkCount(std::size_t count, unsigned threads, std::size_t minChunk) noexcept;
// Where chunk k of chunks begins: chunk k covers the k-th share of the
// range, and ends where chunk k + 1 begins (chunk `chunks` begins at count).
std::size_t ChunkBegin(std::size_t count, std::size_t chunks, std::size_t k) noexcept;
// work(begin, end); false when it threw, whatever it threw.
bool RunChunk(const ChunkWork& work, std::size_t begin, std::size_t end) noexcept;

// The library's worker threads (ThreadPool's), for tests:
// alive now, and started so far.
unsigned long WorkerThreadsAlive() noexcept;
unsigned long long WorkerThreadsStarted() noexcept;
namespace worker_count {
void Starting() noexcept;
void NotStarted() noexcept;
void Ended() noexcept;
}  // namespace worker_count
// Appends a thread running body() to threads, counted above; false, and
// nothing appended, when no thread can be started.
template <class Body>
bool StartWorkerThread(std::vector<std::thread>& threads, Body body) noexcept {
  worker_count::Starting();
  try {
    threads.emplace_back([body] {
      body();
      worker_count::Ended();
    });
  } catch (...) {  // std::system_error, or std::bad_alloc for the thread's state
    worker_count::NotStarted();
    return false;
  }
  return true;
}

#endif
