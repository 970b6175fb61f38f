// The Q3AttributeSet functions. Data is copied in and out by the size its
// type implies; a type outside the table is refused, never guessed at.
#include "AttributeSet.h"

#include "Slab.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace q3 {

namespace {

// ORDER: by attribute type code, from kFirstType.
constexpr TQ3AttributeType kFirstType = kQ3AttributeTypeNormal;
constexpr int kFloats[] = {
    3,  // kQ3AttributeTypeNormal: TQ3Vector3D, inline
    1,  // kQ3AttributeTypeAmbientCoefficient: float
    3,  // kQ3AttributeTypeDiffuseColor: TQ3ColorRGB
    3,  // kQ3AttributeTypeSpecularColor: TQ3ColorRGB
    1,  // kQ3AttributeTypeSpecularControl: float
    3,  // kQ3AttributeTypeTransparencyColor: TQ3ColorRGB
};
constexpr TQ3AttributeType kLastType = kQ3AttributeTypeTransparencyColor;
static_assert(kLastType - kFirstType + 1 == sizeof kFloats / sizeof kFloats[0], "one size per type");
static_assert(kFloats[0] == AttributeSet::kNormalFloats, "the normal fills its place");
static_assert(kLastType < 16, "held has a bit for every type");
// A first material block for diffuse, specular and transparency colours and
// the specular control: what every material set holds.
constexpr int kFirstMaterialRoom = 10;

static_assert(sizeof(void*) != 8 || sizeof(AttributeSet) == 40, "a set fills a 40-byte slab cell");

bool Known(TQ3AttributeType type) { return type >= kFirstType && type <= kLastType; }
int FloatsOf(TQ3AttributeType type) { return kFloats[type - kFirstType]; }
std::uint16_t Bit(TQ3AttributeType type) { return static_cast<std::uint16_t>(1u << type); }
bool IsMaterial(TQ3AttributeType type) { return type != kQ3AttributeTypeNormal; }

// Where a material type's values start in the block: after those of every
// held material type below it.
int MaterialOffset(const AttributeSet& set, TQ3AttributeType type) {
  int offset = 0;
  for (TQ3AttributeType t = kFirstType + 1; t < type; ++t) {
    if ((set.held & Bit(t)) != 0) offset += FloatsOf(t);
  }
  return offset;
}

int MaterialUsed(const AttributeSet& set) { return MaterialOffset(set, kLastType + 1); }

// Where a held type's data lies.
const float* DataOf(const AttributeSet& set, TQ3AttributeType type) {
  return IsMaterial(type) ? set.material + MaterialOffset(set, type) : set.normal;
}

// Where type's data goes, making room in the material block for a type not
// held yet (the later types' values move up); null when memory runs out.
float* PlaceFor(AttributeSet& set, TQ3AttributeType type) {
  if (!IsMaterial(type)) return set.normal;
  const int offset = MaterialOffset(set, type);
  if ((set.held & Bit(type)) != 0) return set.material + offset;
  const int used = MaterialUsed(set);
  const int needed = used + FloatsOf(type);
  if (needed > set.materialRoom) {
    const int room = needed < kFirstMaterialRoom ? kFirstMaterialRoom : needed;
    float* block = new (std::nothrow) float[room];
    if (block == nullptr) return nullptr;
    if (used != 0) std::memcpy(block, set.material, sizeof(float) * used);
    delete[] set.material;
    set.material = block;
    set.materialRoom = static_cast<std::uint16_t>(room);
  }
  std::memmove(set.material + offset + FloatsOf(type), set.material + offset, sizeof(float) * (used - offset));
  return set.material + offset;
}

// Drops type; the later material types' values close the gap.
void Forget(AttributeSet& set, TQ3AttributeType type) {
  if ((set.held & Bit(type)) == 0) return;
  if (IsMaterial(type)) {
    const int offset = MaterialOffset(set, type);
    const int end = offset + FloatsOf(type);
    std::memmove(set.material + offset, set.material + end, sizeof(float) * (MaterialUsed(set) - end));
  }
  set.held = static_cast<std::uint16_t>(set.held & ~Bit(type));
}

}  // namespace

AttributeSet::AttributeSet(const AttributeSet& other) : Object(other), held(other.held) {
  std::copy(other.normal, other.normal + kNormalFloats, normal);
  const int used = MaterialUsed(other);
  if (used != 0) {
    material = new float[used];
    materialRoom = static_cast<std::uint16_t>(used);
    std::copy(other.material, other.material + used, material);
  }
}

AttributeSet::~AttributeSet() { delete[] material; }

namespace {
// Made on first use: a set made while other static objects are constructed
// finds it ready, whatever their order.
Slab& SetSlab() {
  static Slab slab(sizeof(AttributeSet));
  return slab;
}
}  // namespace

// The class is final: every set is exactly a cell.
void* AttributeSet::operator new(std::size_t) { return SetSlab().Allocate(); }

void AttributeSet::operator delete(void* cell) noexcept { SetSlab().Free(cell); }

void AttributeSet::DestroyInto(CellBatch& batch) noexcept {
  this->~AttributeSet();
  batch.Free(SetSlab(), this);
}

long LiveAttributeSets() noexcept { return SetSlab().Live(); }

}  // namespace q3

using q3::AttributeSet;

extern "C" {

QD3D_API TQ3AttributeSet QD3D_CALL Q3AttributeSet_New(void) { return q3::Create<AttributeSet>(); }

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Add(TQ3AttributeSet attributeSet, TQ3AttributeType type,
                                                const void* data) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr || data == nullptr || !q3::Known(type)) return kQ3Failure;
  float* place = q3::PlaceFor(*set, type);
  if (place == nullptr) return kQ3Failure;
  std::memcpy(place, data, sizeof(float) * q3::FloatsOf(type));
  set->held = static_cast<std::uint16_t>(set->held | q3::Bit(type));
  return kQ3Success;
}

QD3D_API TQ3Boolean QD3D_CALL Q3AttributeSet_Contains(TQ3AttributeSet attributeSet, TQ3AttributeType type) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  return set != nullptr && q3::Known(type) && (set->held & q3::Bit(type)) != 0 ? kQ3True : kQ3False;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Get(TQ3AttributeSet attributeSet, TQ3AttributeType type, void* data) {
  if (data == nullptr || Q3AttributeSet_Contains(attributeSet, type) != kQ3True) return kQ3Failure;
  std::memcpy(data, q3::DataOf(*static_cast<AttributeSet*>(attributeSet), type), sizeof(float) * q3::FloatsOf(type));
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Clear(TQ3AttributeSet attributeSet, TQ3AttributeType type) {
  AttributeSet* set = q3::As<AttributeSet>(attributeSet);
  if (set == nullptr || !q3::Known(type)) return kQ3Failure;
  q3::Forget(*set, type);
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
