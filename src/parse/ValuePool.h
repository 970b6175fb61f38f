// ValuePool<T>: recycles the small value objects a parse creates and drops
// by the million (one per number token, one per vector), so that a number
// costs no heap allocation in the steady state. Objects are ordinary heap
// objects: any of them may also be destroyed with delete; a recycled one is
// simply kept for the next Acquire. Each file's parse has its own pools
// (ParseState.h). Used under the read lock only.
#ifndef TESSARO_VALUEPOOL_H
#define TESSARO_VALUEPOOL_H

#include <cstddef>
#include <new>
#include <tuple>

#include "SFBool.h"
#include "SFFloat.h"
#include "SFIntBase.h"
#include "SFRotation.h"
#include "SFString.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"

template <class T>
class ValuePool {
public:
  ValuePool() = default;
  ValuePool(const ValuePool&) = delete;
  ValuePool& operator=(const ValuePool&) = delete;
  ~ValuePool() { Trim(); }

  // An object holding value (copy-assigned into a recycled one), or null
  // when memory ran out.
  T* Acquire(const T& value) {
    if (count_ == 0) return new (std::nothrow) T(value);
    T* object = free_[--count_];
    *object = value;
    return object;
  }

  // Takes object back (null is ignored); beyond the pool's room it is
  // destroyed. object must be exactly a T.
  void Recycle(T* object) {
    if (object == nullptr) return;
    if (count_ == kRoom) {
      delete object;
      return;
    }
    free_[count_++] = object;
  }

  // Destroys every object kept for reuse.
  void Trim() {
    while (count_ != 0) delete free_[--count_];
  }

private:
  // A parse holds few dropped numbers at a time; the room only needs to
  // cover those, not the file.
  static constexpr std::size_t kRoom = 64;
  T* free_[kRoom] = {};
  std::size_t count_ = 0;
};

// One pool for each value class a parse recycles.
class ValuePools {
public:
  template <class T>
  ValuePool<T>& Get() { return std::get<ValuePool<T>>(pools_); }

private:
  std::tuple<ValuePool<SFBool>, ValuePool<SFInt32>, ValuePool<SFLong>, ValuePool<SFFloat>,
             ValuePool<SFString>, ValuePool<SFColor>, ValuePool<SFVec2f>, ValuePool<SFVec3f>,
             ValuePool<SFRotation>>
      pools_;
};

// An object of pools' pool for T holding value, or null when memory ran out.
template <class T>
T* AcquireValue(ValuePools& pools, const T& value) {
  return pools.Get<T>().Acquire(value);
}

// Takes object back into pools' pool for T (null is ignored).
template <class T>
void RecycleValue(ValuePools& pools, T* object) {
  pools.Get<T>().Recycle(object);
}


#endif
