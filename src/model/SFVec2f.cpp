// SFVec2f's text form and components.
#include "SFVec2f.h"

#include "NumberText.h"

void SFVec2f::Set(float x, float y) {
  x_ = x;
  y_ = y;
}

float SFVec2f::GetComponent(std::int32_t index) const {
  if (index == 0) {
    return x_;
  }
  return index == 1 ? y_ : 0.0f;
}

bool SFVec2f::ConvertText(const char* text, std::size_t length) {
  float values[2] = {0.0f, 0.0f};
  if (length == 0 || length > kMaxNumberText || ScanFloats(text, length, values, 2) != NumberStatus::Valid) {
    Set(0.0f, 0.0f);
    return false;
  }
  Set(values[0], values[1]);
  return true;
}
