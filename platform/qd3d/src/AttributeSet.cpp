// The Q3AttributeSet functions. Data is copied in and out by the size its
// type implies; a type outside the table is refused, never guessed at.
#include "AttributeSet.h"

#include <cstring>

namespace q3 {

namespace {

struct Slot {
  int offset;  // into AttributeSet::values
  int floats;
};

// ORDER: by attribute type code, from kFirstType; offsets add up in turn.
constexpr TQ3AttributeType kFirstType = kQ3AttributeTypeNormal;
constexpr Slot kSlots[] = {
    {0, 3},   // kQ3AttributeTypeNormal: TQ3Vector3D
    {3, 1},   // kQ3AttributeTypeAmbientCoefficient: float
    {4, 3},   // kQ3AttributeTypeDiffuseColor: TQ3ColorRGB
    {7, 3},   // kQ3AttributeTypeSpecularColor: TQ3ColorRGB
    {10, 1},  // kQ3AttributeTypeSpecularControl: float
    {11, 3},  // kQ3AttributeTypeTransparencyColor: TQ3ColorRGB
};
constexpr TQ3AttributeType kLastType = kQ3AttributeTypeTransparencyColor;
static_assert(kLastType - kFirstType + 1 == sizeof kSlots / sizeof kSlots[0], "one slot per type");
static_assert(kSlots[5].offset + kSlots[5].floats == AttributeSet::kFloats, "slots fill the values");

bool Known(TQ3AttributeType type) { return type >= kFirstType && type <= kLastType; }
const Slot& SlotOf(TQ3AttributeType type) { return kSlots[type - kFirstType]; }
TQ3Uns32 Bit(TQ3AttributeType type) { return TQ3Uns32{1} << type; }

}  // namespace

}  // namespace q3

using q3::AttributeSet;

extern "C" {

QD3D_API TQ3AttributeSet QD3D_CALL Q3AttributeSet_New(void) { return q3::Create<AttributeSet>(); }

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Add(TQ3AttributeSet attributeSet, TQ3AttributeType type,
                                                const void* data) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr || data == nullptr || !q3::Known(type)) return kQ3Failure;
  const q3::Slot& slot = q3::SlotOf(type);
  std::memcpy(set->values + slot.offset, data, sizeof(float) * slot.floats);
  set->held |= q3::Bit(type);
  return kQ3Success;
}

QD3D_API TQ3Boolean QD3D_CALL Q3AttributeSet_Contains(TQ3AttributeSet attributeSet, TQ3AttributeType type) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  return set != nullptr && q3::Known(type) && (set->held & q3::Bit(type)) != 0 ? kQ3True : kQ3False;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Get(TQ3AttributeSet attributeSet, TQ3AttributeType type, void* data) {
  if (data == nullptr || Q3AttributeSet_Contains(attributeSet, type) != kQ3True) return kQ3Failure;
  const q3::Slot& slot = q3::SlotOf(type);
  std::memcpy(data, static_cast<AttributeSet*>(attributeSet)->values + slot.offset, sizeof(float) * slot.floats);
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Clear(TQ3AttributeSet attributeSet, TQ3AttributeType type) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr || !q3::Known(type)) return kQ3Failure;
  set->held &= ~q3::Bit(type);
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Empty(TQ3AttributeSet attributeSet) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr) return kQ3Failure;
  set->held = 0;
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_GetNextAttributeType(TQ3AttributeSet attributeSet,
                                                                 TQ3AttributeType* type) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr || type == nullptr) return kQ3Failure;
  // Compared before adding, so that no input can overflow.
  TQ3AttributeType next = *type < q3::kFirstType ? q3::kFirstType
                          : *type >= q3::kLastType ? q3::kLastType + 1
                                                   : *type + 1;
  for (; next <= q3::kLastType; ++next) {
    if ((set->held & q3::Bit(next)) != 0) {
      *type = next;
      return kQ3Success;
    }
  }
  *type = kQ3AttributeTypeNone;
  return kQ3Success;
}

}  // extern "C"
