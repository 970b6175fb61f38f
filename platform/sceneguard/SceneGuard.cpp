// The guard keeps only a nesting depth: the importer needs sections that open
// and close in balance, and tests need to see that they do.
#include "SceneGuard.h"

#include <atomic>

namespace {
std::atomic<long> depth{0};
}

extern "C" {

SCENEGUARD_API void SCENEGUARD_CALL SceneGuard_Open(void) { ++depth; }

SCENEGUARD_API void SCENEGUARD_CALL SceneGuard_Close(void) {
  long current = depth.load();
  while (current > 0 && !depth.compare_exchange_weak(current, current - 1)) {
  }
}

SCENEGUARD_API long SCENEGUARD_CALL SceneGuard_Depth(void) { return depth.load(); }

}  // extern "C"
