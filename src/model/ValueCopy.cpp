// Leaf value copies and their sizes.
#include "ValueCopy.h"

#include "FieldValues.h"

namespace {

template <class T>
std::unique_ptr<TypeBase> Same(const TypeBase& value) {
  return std::unique_ptr<TypeBase>(new T(static_cast<const T&>(value)));
}

template <class T>
std::uint64_t ListBytes(const TypeBase& value) {
  return sizeof(T) + static_cast<const T&>(value).ElementBytes();
}

}  // namespace

std::unique_ptr<TypeBase> CopyLeafValue(const TypeBase& value) {
  switch (value.GetValueClass()) {
    case ValueClass::SFBool: return Same<SFBool>(value);
    case ValueClass::SFFloat: return Same<SFFloat>(value);
    case ValueClass::SFInt32: return Same<SFInt32>(value);
    case ValueClass::SFLong: return Same<SFLong>(value);
    case ValueClass::SFString: return Same<SFString>(value);
    case ValueClass::SFColor: return Same<SFColor>(value);
    case ValueClass::SFVec3f: return Same<SFVec3f>(value);
    case ValueClass::SFVec2f: return Same<SFVec2f>(value);
    case ValueClass::SFRotation: return Same<SFRotation>(value);
    case ValueClass::MFString: return Same<MFString>(value);
    case ValueClass::MFFloat: return Same<MFFloat>(value);
    case ValueClass::MFColor: return Same<MFColor>(value);
    case ValueClass::MFVec3f: return Same<MFVec3f>(value);
    case ValueClass::MFInt32: return Same<MFInt32>(value);
    case ValueClass::MFVec2f: return Same<MFVec2f>(value);
    case ValueClass::MFRotation: return Same<MFRotation>(value);
    default: return nullptr;
  }
}

std::uint64_t ValueBytes(const TypeBase& value) {
  switch (value.GetValueClass()) {
    case ValueClass::MFString: return ListBytes<MFString>(value);
    case ValueClass::MFFloat: return ListBytes<MFFloat>(value);
    case ValueClass::MFColor: return ListBytes<MFColor>(value);
    case ValueClass::MFVec3f: return ListBytes<MFVec3f>(value);
    case ValueClass::MFInt32: return ListBytes<MFInt32>(value);
    case ValueClass::MFVec2f: return ListBytes<MFVec2f>(value);
    case ValueClass::MFRotation: return ListBytes<MFRotation>(value);
    default: return 64;  // a small value or a node object, as its allocation rounds
  }
}
