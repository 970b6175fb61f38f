// SFFloat's text form: "%f".
#include "SFFloat.h"

#include "NumberText.h"

bool SFFloat::ConvertText(const char* text, std::size_t length) {
  value_ = 0.0f;
  float value = 0.0f;
  if (!FromText(text, length, value)) {
    return false;
  }
  value_ = value;
  return true;
}

bool SFFloat::FromText(const char* text, std::size_t length, float& value) {
  return length != 0 && length <= kMaxNumberText && ScanFloat(text, length, value);
}
