// The replacement global operator new/delete behind FailingAllocator.h.
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

#include "EnvironmentVariable.h"

namespace {

// Allocations to let through before failing; negative: none fails.
long g_allowed = -1;
bool g_persistent = false;
bool g_failed = false;
void (*g_hook)() = nullptr;

// The count of allocations is one sequence only on one thread: reads in
// these executables build everything on the calling thread
// (TESSARO_THREADS=1), so that the n-th allocation is the same each run.
const EnvironmentVariable kSerialReads("TESSARO_THREADS", "1");

bool ShouldFail() {
  if (g_allowed < 0) return false;
  if (g_allowed > 0) {
    --g_allowed;
    return false;
  }
  if (!g_persistent) g_allowed = -1;
  const bool first = !g_failed;
  g_failed = true;
  if (first && g_hook != nullptr) g_hook();
  return true;
}

// Out of line, so that the compiler does not pair the malloc and free seen
// through inlined new and delete expressions.
[[gnu::noinline]] void* Allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
[[gnu::noinline]] void Release(void* p) { std::free(p); }

}  // namespace

namespace failing_allocator {

void FailOnceAfter(long allowed) {
  g_failed = false;
  g_persistent = false;
  g_allowed = allowed;
}

void FailAllAfter(long allowed) {
  g_failed = false;
  g_persistent = true;
  g_allowed = allowed;
}

void Stop() {
  g_allowed = -1;
  g_persistent = false;
}

bool Failed() { return g_failed; }

void OnFirstFailure(void (*hook)()) { g_hook = hook; }

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  if (ShouldFail()) throw std::bad_alloc();
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ShouldFail() ? nullptr : Allocate(size); }
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
