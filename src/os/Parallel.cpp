// The thread count of a read, the chunk layout and the worker count that
// the read's ThreadPool builds on.
#include "Parallel.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>


namespace {

std::atomic<unsigned long> workersAlive{0};
std::atomic<unsigned long long> workersStarted{0};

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

std::size_t ChunkCount(std::size_t count, unsigned threads, std::size_t minChunk) noexcept {
  const std::size_t most = minChunk == 0 ? count : count / minChunk;
  return threads < most ? threads : (most == 0 ? 1 : most);
}

std::size_t ChunkBegin(std::size_t count, std::size_t chunks, std::size_t k) noexcept {
  // Without count * k, which could wrap.
  return static_cast<std::size_t>(static_cast<unsigned long long>(count) / chunks * k +
                                  static_cast<unsigned long long>(count) % chunks * k / chunks);
}

bool RunChunk(const ChunkWork& work, std::size_t begin, std::size_t end) noexcept {
  try {
    work(begin, end);
    return true;
  } catch (...) {
    return false;
  }
}

unsigned long WorkerThreadsAlive() noexcept { return workersAlive.load(); }

unsigned long long WorkerThreadsStarted() noexcept { return workersStarted.load(); }

void worker_count::Starting() noexcept {
  ++workersAlive;
  ++workersStarted;
}

void worker_count::NotStarted() noexcept {
  --workersAlive;
  --workersStarted;
}

void worker_count::Ended() noexcept { --workersAlive; }

