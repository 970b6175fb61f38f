// SFFloat's text form: "%f".
#include "SFFloat.h"

#include "NumberText.h"

std::int32_t SFFloat::ConvertText(const char* text, std::size_t length) {
  value_ = 0.0f;
  if (length == 0 || length > kMaxNumberText) {
    return 0;
  }
  float value = 0.0f;
  if (!ScanFloat(text, length, value)) {
    return 0;
  }
  value_ = value;
  return 1;
}
