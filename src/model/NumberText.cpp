// Number conversion with sscanf semantics. The text is copied into a bounded
// stack buffer (the callers limit it to kMaxNumberText characters) so that no
// conversion allocates.
#include "NumberText.h"

#include <cstdio>
#include <cstring>

namespace {

// A NUL-terminated copy of a text no longer than kMaxNumberText.
class TextCopy {
public:
  TextCopy(const char* text, std::size_t length) {
    if (length > kMaxNumberText) {
      length = kMaxNumberText;
    }
    std::memcpy(buffer_, text, length);
    buffer_[length] = '\0';
  }
  const char* c_str() const { return buffer_; }

private:
  char buffer_[kMaxNumberText + 1];
};

}  // namespace

bool ScanFloat(const char* text, std::size_t length, float& value) {
  TextCopy copy(text, length);
  return std::sscanf(copy.c_str(), "%f", &value) == 1;
}

bool ScanDecimal(const char* text, std::size_t length, std::int32_t& value) {
  TextCopy copy(text, length);
  int result = 0;
  if (std::sscanf(copy.c_str(), "%d", &result) != 1) {
    return false;
  }
  value = result;
  return true;
}

bool ScanHex(const char* text, std::size_t length, std::int32_t& value) {
  TextCopy copy(text, length);
  unsigned int result = 0;
  if (std::sscanf(copy.c_str(), "%x", &result) != 1) {
    return false;
  }
  value = static_cast<std::int32_t>(result);
  return true;
}

bool ScanInteger(const char* text, std::size_t length, std::int32_t& value) {
  TextCopy copy(text, length);
  int result = 0;
  if (std::sscanf(copy.c_str(), "%i", &result) != 1) {
    return false;
  }
  value = result;
  return true;
}

bool ScanFloats(const char* text, std::size_t length, float* values, int count) {
  TextCopy copy(text, length);
  switch (count) {
    case 2:
      return std::sscanf(copy.c_str(), "%f%f", &values[0], &values[1]) == 2;
    case 3:
      return std::sscanf(copy.c_str(), "%f%f%f", &values[0], &values[1], &values[2]) == 3;
    case 4:
      return std::sscanf(copy.c_str(), "%f%f%f%f", &values[0], &values[1], &values[2], &values[3]) == 4;
    default:
      return false;
  }
}
