// RunInChunks: plain std::threads, one per chunk but the first, which the
// calling thread runs itself while the others work.
#include "Parallel.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

unsigned MachineThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return cores < kMaxReadThreads ? cores : kMaxReadThreads;
}

// Runs one chunk; a throw marks the failure instead of leaving the thread.
void RunChunk(const std::function<void(std::size_t, std::size_t)>& work, std::size_t begin, std::size_t end,
              std::atomic<bool>& failed) noexcept {
  try {
    work(begin, end);
  } catch (...) {
    failed.store(true, std::memory_order_relaxed);
  }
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
  std::atomic<bool> failed{false};
  const std::size_t most = minChunk == 0 ? count : count / minChunk;
  const std::size_t chunks = threads < most ? threads : (most == 0 ? 1 : most);
  if (chunks <= 1) {
    RunChunk(work, 0, count, failed);
    return !failed.load();
  }
  const auto boundary = [count, chunks](std::size_t k) {
    // Without count * k, which could wrap.
    return static_cast<std::size_t>(static_cast<unsigned long long>(count) / chunks * k +
                                    static_cast<unsigned long long>(count) % chunks * k / chunks);
  };
  std::vector<std::thread> started;
  std::vector<std::size_t> leftToUs;  // chunks whose thread could not start
  try {
    started.reserve(chunks - 1);
    leftToUs.reserve(chunks - 1);
  } catch (const std::bad_alloc&) {
    RunChunk(work, 0, count, failed);
    return !failed.load();
  }
  for (std::size_t k = 1; k < chunks; ++k) {
    const std::size_t begin = boundary(k);
    const std::size_t end = boundary(k + 1);
    try {
      started.emplace_back([&work, &failed, begin, end] { RunChunk(work, begin, end, failed); });
    } catch (const std::system_error&) {
      leftToUs.push_back(k);
    } catch (const std::bad_alloc&) {
      leftToUs.push_back(k);
    }
  }
  RunChunk(work, 0, boundary(1), failed);
  for (const std::size_t k : leftToUs) RunChunk(work, boundary(k), boundary(k + 1), failed);
  for (std::thread& thread : started) thread.join();
  return !failed.load();
}
