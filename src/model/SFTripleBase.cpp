// Three-float values: text form, colour clamping and vector arithmetic.
#include "SFTripleBase.h"

#include <cmath>

#include "NumberText.h"

void SFTripleBase::Set(float x, float y, float z) {
  x_ = x;
  y_ = y;
  z_ = z;
}

float SFTripleBase::GetComponent(std::int32_t index) const {
  switch (index) {
    case 0:
      return x_;
    case 1:
      return y_;
    case 2:
      return z_;
    default:
      return 0.0f;
  }
}

void SFTripleBase::GetAll(float& x, float& y, float& z) const {
  x = x_;
  y = y_;
  z = z_;
}

float SFTripleBase::Length() const {
  return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
}

void SFTripleBase::Scale(float factor) {
  x_ *= factor;
  y_ *= factor;
  z_ *= factor;
}

SFVec3f SFTripleBase::Normalize() const {
  const float length = Length();
  if (length == 0.0f) {
    return SFVec3f(1.0f, 0.0f, 0.0f);
  }
  return SFVec3f(x_ / length, y_ / length, z_ / length);
}

bool SFTripleBase::operator==(const SFTripleBase& other) const {
  return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
}

bool SFTripleBase::ConvertText(const char* text, std::size_t length) {
  float values[3] = {0.0f, 0.0f, 0.0f};
  if (length == 0 || length > kMaxNumberText || ScanFloats(text, length, values, 3) != NumberStatus::Valid) {
    Set(0.0f, 0.0f, 0.0f);
    return false;
  }
  Set(values[0], values[1], values[2]);
  return true;
}

namespace {

// 0 for anything not >= 0 (a NaN included), 1 above 1.
float Clamp01(float c) {
  if (!(c >= 0.0f)) {
    return 0.0f;
  }
  return c <= 1.0f ? c : 1.0f;
}

}  // namespace

void SFColor::Set(float red, float green, float blue) {
  SFTripleBase::Set(Clamp01(red), Clamp01(green), Clamp01(blue));
}
