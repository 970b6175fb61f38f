// SFFloat's text form: "%f".
#include "SFFloat.h"

bool SFFloat::ConvertText(const char* text, std::size_t length) {
  value_ = 0.0f;
  float value = 0.0f;
  if (FromText(text, length, value) != NumberStatus::Valid) {
    return false;
  }
  value_ = value;
  return true;
}

NumberStatus SFFloat::FromText(const char* text, std::size_t length, float& value) {
  if (length == 0 || length > kMaxNumberText) return NumberStatus::Malformed;
  return ScanFloat(text, length, value);
}
