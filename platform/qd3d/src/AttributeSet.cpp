// The Q3AttributeSet functions. Data is copied in and out by the size its
// type implies; a type outside the table is refused, never guessed at.
#include "AttributeSet.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace q3 {

AttributeSet::AttributeSet(const AttributeSet& other) : Object(other), held(other.held) {
  std::copy(other.normal, other.normal + kNormalFloats, normal);
  if (other.material != nullptr) {
    material = new float[kMaterialFloats];
    std::copy(other.material, other.material + kMaterialFloats, material);
  }
}

AttributeSet::~AttributeSet() { delete[] material; }

namespace {

struct Slot {
  bool inMaterial;  // in AttributeSet::material, else AttributeSet::normal
  int offset;
  int floats;
};

// ORDER: by attribute type code, from kFirstType; offsets add up in turn.
constexpr TQ3AttributeType kFirstType = kQ3AttributeTypeNormal;
constexpr Slot kSlots[] = {
    {false, 0, 3},  // kQ3AttributeTypeNormal: TQ3Vector3D
    {true, 0, 1},   // kQ3AttributeTypeAmbientCoefficient: float
    {true, 1, 3},   // kQ3AttributeTypeDiffuseColor: TQ3ColorRGB
    {true, 4, 3},   // kQ3AttributeTypeSpecularColor: TQ3ColorRGB
    {true, 7, 1},   // kQ3AttributeTypeSpecularControl: float
    {true, 8, 3},   // kQ3AttributeTypeTransparencyColor: TQ3ColorRGB
};
constexpr TQ3AttributeType kLastType = kQ3AttributeTypeTransparencyColor;
static_assert(kLastType - kFirstType + 1 == sizeof kSlots / sizeof kSlots[0], "one slot per type");
static_assert(kSlots[0].floats == AttributeSet::kNormalFloats, "the normal fills its place");
static_assert(kSlots[5].offset + kSlots[5].floats == AttributeSet::kMaterialFloats,
              "the material slots fill the block");

static_assert(sizeof(void*) != 8 || sizeof(AttributeSet) == 40, "a set fits a 48-byte heap block");

bool Known(TQ3AttributeType type) { return type >= kFirstType && type <= kLastType; }
const Slot& SlotOf(TQ3AttributeType type) { return kSlots[type - kFirstType]; }
TQ3Uns32 Bit(TQ3AttributeType type) { return TQ3Uns32{1} << type; }

// Where a held type's data lies.
const float* DataOf(const AttributeSet& set, const Slot& slot) {
  return (slot.inMaterial ? set.material : set.normal) + slot.offset;
}

// Where type's data goes, allocating the material block if needed; null
// when it cannot be had.
float* PlaceFor(AttributeSet& set, const Slot& slot) {
  if (!slot.inMaterial) return set.normal + slot.offset;
  if (set.material == nullptr) {
    set.material = new (std::nothrow) float[AttributeSet::kMaterialFloats]();
    if (set.material == nullptr) return nullptr;
  }
  return set.material + slot.offset;
}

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
  float* place = q3::PlaceFor(*set, slot);
  if (place == nullptr) return kQ3Failure;
  std::memcpy(place, data, sizeof(float) * slot.floats);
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
  std::memcpy(data, q3::DataOf(*static_cast<AttributeSet*>(attributeSet), slot), sizeof(float) * slot.floats);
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
