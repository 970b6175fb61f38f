// The integer text forms. SFInt32 reads hexadecimal after a leading 0x and
// decimal otherwise, skipping leading zeros so that they never mean octal;
// SFLong reads what "%i" reads, octal included. Both read the common short
// decimal directly.
#include "SFIntBase.h"

namespace {

// The common token, an optional minus and one to nine decimal digits, read
// directly: it cannot overflow, and leading zeros mean nothing in decimal.
bool ShortDecimal(const char* text, std::size_t length, std::int32_t& value) {
  const bool negative = text[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  if (length == first || length - first > 9) {
    return false;
  }
  std::int32_t magnitude = 0;
  for (std::size_t i = first; i < length; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
    if (digit > 9) {
      return false;
    }
    magnitude = magnitude * 10 + static_cast<std::int32_t>(digit);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool SFInt32::ConvertText(const char* text, std::size_t length) {
  return ConvertWith(&SFInt32::FromText, text, length);
}

NumberStatus SFInt32::FromText(const char* text, std::size_t length, std::int32_t& result) {
  if (length == 0 || length > kMaxNumberText) {
    return NumberStatus::Malformed;
  }
  if (ShortDecimal(text, length, result)) {
    return NumberStatus::Valid;
  }
  std::size_t first = 0;
  while (first < length && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  if (first == length) {
    return NumberStatus::Malformed;
  }
  std::int32_t value = 0;
  NumberStatus converted = NumberStatus::Malformed;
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
  if (converted == NumberStatus::Valid) {
    result = value;
  }
  return converted;
}

bool SFLong::ConvertText(const char* text, std::size_t length) {
  return ConvertWith(&SFLong::FromText, text, length);
}

// A short decimal without a leading zero (which would mean octal) reads as
// "%i" reads it, and directly.
NumberStatus SFLong::FromText(const char* text, std::size_t length, std::int32_t& value) {
  if (length == 0 || length > kMaxNumberText) {
    return NumberStatus::Malformed;
  }
  const std::size_t first = text[0] == '-' ? 1 : 0;
  const bool octal = first < length && text[first] == '0' && length - first > 1;
  if (!octal && ShortDecimal(text, length, value)) {
    return NumberStatus::Valid;
  }
  std::int32_t converted = 0;
  const NumberStatus status = ScanInteger(text, length, converted);
  if (status == NumberStatus::Valid) value = converted;
  return status;
}
