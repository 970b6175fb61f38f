// SFRotation's text form and components.
#include "SFRotation.h"

#include "NumberText.h"

void SFRotation::Set(float x, float y, float z, float angle) {
  x_ = x;
  y_ = y;
  z_ = z;
  angle_ = angle;
}

float SFRotation::GetComponent(std::int32_t index) const {
  switch (index) {
    case 0:
      return x_;
    case 1:
      return y_;
    case 2:
      return z_;
    case 3:
      return angle_;
    default:
      return 0.0f;
  }
}

SFVec3f SFRotation::GetAxis() const {
  return SFVec3f(x_, y_, z_).Normalize();
}

bool SFRotation::operator==(const SFRotation& other) const {
  return x_ == other.x_ && y_ == other.y_ && z_ == other.z_ && angle_ == other.angle_;
}

bool SFRotation::ConvertText(const char* text, std::size_t length) {
  float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (length == 0 || length > kMaxNumberText || ScanFloats(text, length, values, 4) != NumberStatus::Valid) {
    Set(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
  }
  Set(values[0], values[1], values[2], values[3]);
  return true;
}
