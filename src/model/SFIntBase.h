// The 32-bit integer field values: SFInt32 (VRML 2 integers: decimal or 0x
// hexadecimal, leading zeros never octal) and SFLong (VRML 1 integers, read
// like the C library's "%i", so a leading 0 means octal). A number beyond
// 32 bits is not valid in either: it would otherwise wrap to another.
#ifndef TESSARO_SFINTBASE_H
#define TESSARO_SFINTBASE_H

#include "NumberText.h"
#include "TypeBase.h"

class SFIntBase : public TypeBase {
public:
  std::int32_t Get() const { return value_; }
  void Set(std::int32_t value) { value_ = value; }

protected:
  SFIntBase() = default;
  explicit SFIntBase(std::int32_t value) : value_(value) {}
  bool ConvertText(const char* text, std::size_t length) override = 0;
  // value_ from text by a class's conversion; 0 when it is not valid.
  using Conversion = NumberStatus (*)(const char* text, std::size_t length, std::int32_t& value);
  bool ConvertWith(Conversion convert, const char* text, std::size_t length) {
    std::int32_t value = 0;
    const bool converted = convert(text, length, value) == NumberStatus::Valid;
    value_ = converted ? value : 0;
    return converted;
  }

  std::int32_t value_ = 0;
};

class SFInt32 : public SFIntBase {
public:
  SFInt32() = default;
  explicit SFInt32(std::int32_t value) : SFIntBase(value) {}

  ValueClass GetValueClass() const override { return ValueClass::SFInt32; }

  // The conversion of SetFromText, without an object: value is set when
  // text is a valid SFInt32. OutOfRange: a number that 32 bits do not hold.
  static NumberStatus FromText(const char* text, std::size_t length, std::int32_t& value);

protected:
  bool ConvertText(const char* text, std::size_t length) override;
};

class SFLong : public SFIntBase {
public:
  SFLong() = default;
  explicit SFLong(std::int32_t value) : SFIntBase(value) {}

  ValueClass GetValueClass() const override { return ValueClass::SFLong; }

  // The conversion of SetFromText, without an object, as SFInt32's.
  static NumberStatus FromText(const char* text, std::size_t length, std::int32_t& value);

protected:
  bool ConvertText(const char* text, std::size_t length) override;
};

template <>
struct ValueClassOf<SFInt32> {
  static constexpr ValueClass value = ValueClass::SFInt32;
};
template <>
struct ValueClassOf<SFLong> {
  static constexpr ValueClass value = ValueClass::SFLong;
};

#endif
