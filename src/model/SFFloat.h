// SFFloat: a 32-bit float field value (also the time fields), converted from
// text as the C library's "%f" converts it; a number beyond the largest
// float is not valid (it would be infinite).
#ifndef TESSARO_SFFLOAT_H
#define TESSARO_SFFLOAT_H

#include "NumberText.h"
#include "TypeBase.h"

class SFFloat : public TypeBase {
public:
  SFFloat() = default;
  explicit SFFloat(float value) : value_(value) {}

  float Get() const { return value_; }
  void Set(float value) { value_ = value; }

  ValueClass GetValueClass() const override { return ValueClass::SFFloat; }

  // The conversion of SetFromText, without an object: value is set unless
  // the text is Malformed.
  static NumberStatus FromText(const char* text, std::size_t length, float& value);

protected:
  bool ConvertText(const char* text, std::size_t length) override;

private:
  float value_ = 0.0f;
};

template <>
struct ValueClassOf<SFFloat> {
  static constexpr ValueClass value = ValueClass::SFFloat;
};

#endif
