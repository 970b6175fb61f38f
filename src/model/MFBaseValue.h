// MFBaseValue<T>: the multi-valued fields, a list of T held by value in the
// order added. Used for MFString, MFFloat, MFColor, MFVec3f, MFInt32 (also
// VRML 1's MFLong and bit masks), MFVec2f and MFRotation. Node lists are
// MFBaseRef (MFBaseRef.h).
#ifndef TESSARO_MFBASEVALUE_H
#define TESSARO_MFBASEVALUE_H

#include <new>
#include <stdexcept>
#include <vector>

#include "SFFloat.h"
#include "SFIntBase.h"
#include "SFRotation.h"
#include "SFString.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"
#include "TypeBase.h"

template <class T>
class MFBaseValue : public TypeBase {
public:
  MFBaseValue() = default;

  // Appends a copy. False, and the list unchanged, when memory ran out.
  bool Add(const T& value) {
    try {
      elements_.push_back(value);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // A copy of element index; outside 0..Count()-1 a default-constructed T.
  T Get(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) {
      return T();
    }
    return elements_[static_cast<std::size_t>(index)];
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(elements_.size()); }

  // Element access without a copy, for the geometry builders' long lists;
  // index must be below Count().
  const T& At(std::uint32_t index) const { return elements_[index]; }
  // Room for count elements in all; false when memory ran out.
  bool Reserve(std::uint32_t count) {
    try {
      elements_.reserve(count);
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
    return true;
  }
  void Clear() { elements_.clear(); }

  ValueClass GetValueClass() const override;

private:
  std::vector<T> elements_;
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
