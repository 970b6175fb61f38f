// MFBaseValue<T>: the multi-valued fields, a list of T held by value in the
// order added. Used for MFString, MFFloat, MFColor, MFVec3f, MFInt32 (also
// VRML 1's MFLong and bit masks), MFVec2f and MFRotation. Node lists are
// MFBaseRef (MFBaseRef.h). Elements live in a SegmentedList; integers, the
// longest lists of most files, are kept as bare 32-bit numbers.
//
// A copy of a list shares its elements with the original, counted: USE,
// PROTO instances and the VRML 1 state place one parsed list as often as
// the file says at the cost of a reference. The shared elements are never
// changed; a list that changes while it shares them first takes a copy of
// its own (Add, Reserve), so a change is never seen through another copy.
#ifndef TESSARO_MFBASEVALUE_H
#define TESSARO_MFBASEVALUE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "ChargedAllocator.h"
#include "SFFloat.h"
#include "SFIntBase.h"
#include "SFRotation.h"
#include "SFString.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"
#include "SegmentedList.h"
#include "TypeBase.h"

// How a list keeps its elements: as the value objects themselves, or, for
// a class whose whole state is one plain number, as that number (Load then
// makes the object again, so At gives a copy instead of a reference).
template <class T>
struct MFElementStorage {
  using Stored = T;
  static const T& Load(const Stored& stored) { return stored; }
  static const Stored& Keep(const T& value) { return value; }
};
template <>
struct MFElementStorage<SFInt32> {
  using Stored = std::int32_t;
  static SFInt32 Load(Stored stored) { return SFInt32(stored); }
  static Stored Keep(const SFInt32& value) { return value.Get(); }
};

template <class T>
class MFBaseValue : public TypeBase {
  using Storage = MFElementStorage<T>;
  using List = SegmentedList<typename Storage::Stored>;

public:
  MFBaseValue() = default;
  // A copy shares the elements and allocates nothing.
  MFBaseValue(const MFBaseValue&) = default;
  MFBaseValue& operator=(const MFBaseValue&) = default;

  // Appends a copy. False, and the list unchanged, when memory ran out.
  bool Add(const T& value) {
    try {
      Writable().PushBack(Storage::Keep(value));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // Appends count elements in their stored form (for MFInt32, the
  // numbers). False, and the list unchanged, when memory ran out.
  bool AddStored(const typename Storage::Stored* elements, std::uint32_t count) {
    try {
      Writable().Append(elements, count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // A copy of element index; outside 0..Count()-1 a default-constructed T.
  T Get(std::int32_t index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= Count()) {
      return T();
    }
    return Storage::Load((*elements_)[static_cast<std::uint32_t>(index)]);
  }
  std::uint32_t Count() const { return elements_ != nullptr ? elements_->Size() : 0; }

  // Element access without a copy (for MFInt32, a copy of the number), for
  // the geometry builders' long lists; index must be below Count().
  decltype(auto) At(std::uint32_t index) const { return Storage::Load((*elements_)[index]); }
  // Room for count elements in all; false when memory ran out.
  bool Reserve(std::uint32_t count) {
    try {
      Writable().Reserve(count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void Clear() { elements_.reset(); }

  // Bytes of the element storage, whether shared or not: what a copy of
  // the elements would cost.
  std::uint64_t ElementBytes() const { return elements_ != nullptr ? elements_->Bytes() : 0; }

  ValueClass GetValueClass() const override;

private:
  // The elements for a change: a list of this value's own, copied from the
  // shared one first when another value holds it too. May throw std::bad_alloc.
  List& Writable() {
    if (elements_ == nullptr) {
      elements_ = std::allocate_shared<List>(ChargedAllocator<List>());
    } else if (elements_.use_count() > 1) {
      elements_ = std::allocate_shared<List>(ChargedAllocator<List>(), *elements_);
    }
    return *elements_;
  }

  // Null while there are no elements. Parsing and building run on one
  // thread; the builders' threads only read, so the count of a list that
  // changes is exact.
  std::shared_ptr<List> elements_;
};

template <class T>
struct MFClassOf {
  static constexpr ValueClass value = ValueClass::Other;
};
template <>
struct MFClassOf<SFString> {
  static constexpr ValueClass value = ValueClass::MFString;
};
template <>
struct MFClassOf<SFFloat> {
  static constexpr ValueClass value = ValueClass::MFFloat;
};
template <>
struct MFClassOf<SFColor> {
  static constexpr ValueClass value = ValueClass::MFColor;
};
template <>
struct MFClassOf<SFVec3f> {
  static constexpr ValueClass value = ValueClass::MFVec3f;
};
template <>
struct MFClassOf<SFInt32> {
  static constexpr ValueClass value = ValueClass::MFInt32;
};
template <>
struct MFClassOf<SFVec2f> {
  static constexpr ValueClass value = ValueClass::MFVec2f;
};
template <>
struct MFClassOf<SFRotation> {
  static constexpr ValueClass value = ValueClass::MFRotation;
};

template <class T>
ValueClass MFBaseValue<T>::GetValueClass() const {
  return MFClassOf<T>::value;
}

template <class T>
struct ValueClassOf<MFBaseValue<T>> {
  static constexpr ValueClass value = MFClassOf<T>::value;
};

using MFString = MFBaseValue<SFString>;
using MFFloat = MFBaseValue<SFFloat>;
using MFColor = MFBaseValue<SFColor>;
using MFVec3f = MFBaseValue<SFVec3f>;
using MFInt32 = MFBaseValue<SFInt32>;
using MFVec2f = MFBaseValue<SFVec2f>;
using MFRotation = MFBaseValue<SFRotation>;

#endif
