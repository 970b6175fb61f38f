// The thread count of a read, and the one-off loop over a pool of its own.
#include "Parallel.h"

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "ThreadPool.h"

namespace {

unsigned MachineThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return cores < kMaxReadThreads ? cores : kMaxReadThreads;
}

}  // namespace

unsigned ThreadCountFrom(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return MachineThreads();
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0') return MachineThreads();
  if (errno == ERANGE || value > kMaxReadThreads) return kMaxReadThreads;
  return value == 0 ? MachineThreads() : static_cast<unsigned>(value);
}

unsigned ReadThreadCount() { return ThreadCountFrom(std::getenv("TESSARO_THREADS")); }

bool RunInChunks(std::size_t count, unsigned threads, std::size_t minChunk,
                 const std::function<void(std::size_t, std::size_t)>& work) {
  ThreadPool pool(threads);
  return pool.RunInChunks(count, minChunk, work);
}
