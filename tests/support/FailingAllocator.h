// Failure injection for the global allocator: a test lets a number of
// allocations through, then one fails (or every one from there on). Only
// executables built with FAILING_ALLOCATOR have it; they set TESSARO_THREADS
// to 1 as they start, so that a read's allocations come in one order.
#ifndef TESSARO_TESTS_FAILINGALLOCATOR_H
#define TESSARO_TESTS_FAILINGALLOCATOR_H

namespace failing_allocator {

// The allocation after `allowed` more fails; the ones after it succeed.
void FailOnceAfter(long allowed);
// Every allocation after `allowed` more fails, until Stop.
void FailAllAfter(long allowed);
// No allocation fails.
void Stop();
// Whether an allocation failed since the last FailOnceAfter or FailAllAfter.
bool Failed();
// Called at the first failure of each arming, for tests that want to know
// where it happened (for example inside a guarded section); null: none.
void OnFirstFailure(void (*hook)());

// Arms on construction, stops on destruction (also when an assertion returns).
class Arming {
public:
  explicit Arming(long allowed, bool fromThereOn = false) {
    if (fromThereOn) FailAllAfter(allowed);
    else FailOnceAfter(allowed);
  }
  ~Arming() { Stop(); }
  Arming(const Arming&) = delete;
  Arming& operator=(const Arming&) = delete;
};

}  // namespace failing_allocator

#endif
