// MFBaseValue<T>: the multi-valued fields, a list of T held by value in the
// order added. Used for MFString, MFFloat, MFColor, MFVec3f, MFInt32 (also
// VRML 1's MFLong and bit masks), MFVec2f and MFRotation. Node lists are
// MFBaseRef (MFBaseRef.h). Elements live in a SegmentedList; integers, the
// longest lists of most files, are kept as bare 32-bit numbers.
#ifndef TESSARO_MFBASEVALUE_H
#define TESSARO_MFBASEVALUE_H

#include <cstdint>
#include <new>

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

public:
  MFBaseValue() = default;
  // Both may throw std::bad_alloc; an assignment that does leaves the list as it was.
  MFBaseValue(const MFBaseValue&) = default;
  MFBaseValue& operator=(const MFBaseValue&) = default;

  // Appends a copy. False, and the list unchanged, when memory ran out.
  bool Add(const T& value) {
    try {
      elements_.PushBack(Storage::Keep(value));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // Appends count elements in their stored form (for MFInt32, the
  // numbers). False, and the list unchanged, when memory ran out.
  bool AddStored(const typename Storage::Stored* elements, std::uint32_t count) {
    try {
      elements_.Append(elements, count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // A copy of element index; outside 0..Count()-1 a default-constructed T.
  T Get(std::int32_t index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= elements_.Size()) {
      return T();
    }
    return Storage::Load(elements_[static_cast<std::uint32_t>(index)]);
  }
  std::uint32_t Count() const { return elements_.Size(); }

  // Element access without a copy (for MFInt32, a copy of the number), for
  // the geometry builders' long lists; index must be below Count().
  decltype(auto) At(std::uint32_t index) const { return Storage::Load(elements_[index]); }
  // Room for count elements in all; false when memory ran out.
  bool Reserve(std::uint32_t count) {
    try {
      elements_.Reserve(count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void Clear() { elements_.Clear(); }

  ValueClass GetValueClass() const override;

private:
  SegmentedList<typename Storage::Stored> elements_;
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
