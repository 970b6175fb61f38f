// Attribute sets: at most one value of each attribute type, held inline
// (no heap block per set). Which types exist and how large their data is
// lives in AttributeSet.cpp's table.
#ifndef TESSARO_QD3D_ATTRIBUTESET_H
#define TESSARO_QD3D_ATTRIBUTESET_H

#include "Object.h"

namespace q3 {

struct AttributeSet final : Object {
  static constexpr TQ3ObjectType kType = kQ3SetTypeAttribute;
  static constexpr int kFloats = 14;  // the sum of the table's sizes

  AttributeSet() : Object(kQ3SetTypeAttribute) {}
  AttributeSet(const AttributeSet&) = default;

  Object* Clone() const override { return new AttributeSet(*this); }

  TQ3Uns32 held = 0;  // bit t set: type t is held
  float values[kFloats] = {};
};

}  // namespace q3

#endif
