// CombineNumbers: the one way both readers make a value of several numbers
// (SFColor, SFVec2f, SFVec3f, SFRotation) from the number values the grammar
// parsed for it. The numbers are given back to their pool: a parse makes and
// drops them by the million. The value lists' runs of numbers are
// AppendToList's.
#ifndef TESSARO_COMBINEDNUMBERS_H
#define TESSARO_COMBINEDNUMBERS_H

#include <type_traits>
#include <utility>

#include "ErrorManager.h"
#include "OwnedValue.h"
#include "SFFloat.h"
#include "ValuePool.h"

// Combined made of the numbers in order, all consumed, from and back to
// pools (the parse's). Null once reported: a number missing is an internal
// error (the grammar gave none), a value that cannot be allocated exhausted
// memory.
template <class Combined, class... Numbers>
[[gnu::always_inline]] inline Owned<Combined> CombineNumbers(ValuePools& pools, Owned<Numbers>... numbers) {
  static_assert((std::is_same_v<Numbers, SFFloat> && ...), "numbers are SFFloat values");
  if (((numbers == nullptr) || ...)) {
    ReportInternalError();
    return nullptr;
  }
  Owned<Combined> combined(AcquireValue(pools, Combined(numbers->Get()...)));
  (RecycleValue(pools, numbers.release()), ...);
  if (combined == nullptr) ReportOutOfMemory();
  return combined;
}

#endif
