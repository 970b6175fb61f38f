// The read lock is a function-local static: its first construction is
// thread-safe, so two first reads on two threads cannot race to create it.
#include "ReadLock.h"

std::recursive_mutex& ReadLock() {
  // Never destroyed, so a host thread that still reads while the process
  // exits finds it alive.
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}
