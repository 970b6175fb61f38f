// The integer text forms. SFInt32 reads hexadecimal after a leading 0x and
// decimal otherwise, skipping leading zeros so that they never mean octal;
// SFLong reads what "%i" reads, octal included.
#include "SFIntBase.h"

#include "NumberText.h"

std::int32_t SFInt32::ConvertText(const char* text, std::size_t length) {
  value_ = 0;
  if (length == 0 || length > kMaxNumberText) {
    return 0;
  }
  std::size_t first = 0;
  while (first < length && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  if (first == length) {
    return 0;
  }
  std::int32_t value = 0;
  bool converted = false;
  if (text[first] == '0' && first + 1 < length && (text[first + 1] == 'x' || text[first + 1] == 'X')) {
    converted = ScanHex(text, length, value);
  } else {
    // Zeros are skipped from the start of the text itself, not after blanks;
    // a text of zeros only is converted whole.
    std::size_t digits = 0;
    while (digits < length && text[digits] == '0') {
      ++digits;
    }
    if (digits == length) {
      digits = 0;
    }
    converted = ScanDecimal(text + digits, length - digits, value);
  }
  if (!converted) {
    return 0;
  }
  value_ = value;
  return 1;
}

std::int32_t SFLong::ConvertText(const char* text, std::size_t length) {
  value_ = 0;
  if (length == 0 || length > kMaxNumberText) {
    return 0;
  }
  std::int32_t value = 0;
  if (!ScanInteger(text, length, value)) {
    return 0;
  }
  value_ = value;
  return 1;
}
