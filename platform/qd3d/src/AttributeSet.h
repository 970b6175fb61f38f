// Attribute sets: at most one value of each attribute type. The normal, the
// one attribute held by the million (every face corner has a set of its
// own), sits inline; the material types share one block, allocated by the
// first Add of any of them. Which types exist and where their data goes
// lives in AttributeSet.cpp's table.
#ifndef TESSARO_QD3D_ATTRIBUTESET_H
#define TESSARO_QD3D_ATTRIBUTESET_H

#include "Object.h"

namespace q3 {

struct AttributeSet final : Object {
  static constexpr TQ3ObjectType kType = kQ3SetTypeAttribute;
  static constexpr int kNormalFloats = 3;
  static constexpr int kMaterialFloats = 11;  // the table's other sizes added up

  AttributeSet() : Object(kQ3SetTypeAttribute) {}
  // May throw: the material block is copied too.
  AttributeSet(const AttributeSet& other);
  ~AttributeSet() override;
  AttributeSet& operator=(const AttributeSet&) = delete;

  Object* Clone() const override { return new AttributeSet(*this); }

  TQ3Uns32 held = 0;  // bit t set: type t is held
  float normal[kNormalFloats] = {};
  float* material = nullptr;  // kMaterialFloats values, or null until needed
};

}  // namespace q3

#endif
