// The read lock is a function-local static: its first construction is
// thread-safe, so two first reads on two threads cannot race to create it.
#include "ReadLock.h"

#include <new>

std::recursive_mutex& ReadLock() {
  // Built in static storage and never destroyed: a host thread that still
  // reads while the process exits finds it alive, and taking it for the
  // first time cannot run out of memory.
  alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
  static std::recursive_mutex* lock = new (storage) std::recursive_mutex;
  return *lock;
}
