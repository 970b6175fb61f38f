// Number conversion with sscanf semantics. Texts shaped like the scanners'
// number tokens (an optional minus, digits, a fraction, an exponent, nothing
// else) are converted here; every other text goes to sscanf on a bounded
// stack copy, so no conversion allocates. The fast paths reproduce glibc's
// results exactly: integers as strtol/strtoul give them (saturated to 64
// bits, then truncated to 32), floats correctly rounded as strtof gives them.
#include "NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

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

int DigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return 99;
}

// The digits of base from p up to end, all of which must be digits of base
// (at least one). False for any other text.
bool ParseMagnitude(const char* p, const char* end, int base, std::uint64_t& magnitude, bool& overflow) {
  if (p == end) {
    return false;
  }
  magnitude = 0;
  overflow = false;
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
  for (; p != end; ++p) {
    const int digit = DigitValue(*p);
    if (digit >= base) {
      return false;
    }
    const auto d = static_cast<std::uint64_t>(digit);
    if (magnitude > (limit - d) / static_cast<std::uint64_t>(base)) {
      overflow = true;
    } else {
      magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
    }
  }
  return true;
}

// strtol's 64-bit result, then the conversion to int that scanf stores.
std::int32_t SignedResult(bool negative, std::uint64_t magnitude, bool overflow) {
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t bits = 0;
  if (negative) {
    bits = (overflow || magnitude > kMaxPositive + 1) ? kMaxPositive + 1 : (0 - magnitude);
  } else {
    bits = (overflow || magnitude > kMaxPositive) ? kMaxPositive : magnitude;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// strtoul's result (a negative text negates modulo 2^64), truncated likewise.
std::int32_t UnsignedResult(bool negative, std::uint64_t magnitude, bool overflow) {
  std::uint64_t bits = overflow ? std::numeric_limits<std::uint64_t>::max() : magnitude;
  if (negative && !overflow) {
    bits = 0 - bits;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

bool IsHexPrefix(const char* p, const char* end) {
  return end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

// 10^k for k = 0..10: exact in a float, since 5^10 < 2^24.
constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::uint64_t kMaxExactMantissa = 1u << 24;
// 10^k for k = 0..22: exact in a double, since 5^22 < 2^53.
constexpr double kDoublePowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kMaxExactDoubleMantissa = 1ull << 53;

// The float nearest to mantissa x 10^exponent, through one correctly rounded
// double operation. Rounding that double to float again could round twice
// the wrong way only when it lies within one double ulp of a midpoint
// between two floats; false then, and the caller asks strtof. The results
// (1e-22 to 9e37) are normal floats, where the 29 bits below float
// precision are the low bits of the double's mantissa.
bool DoubleToFloatExactly(std::uint64_t mantissa, int exponent, float& value) {
  const double m = static_cast<double>(mantissa);
  const double d = exponent < 0 ? m / kDoublePowersOfTen[-exponent] : m * kDoublePowersOfTen[exponent];
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint64_t below = bits & ((1ull << 29) - 1);
  const std::uint64_t half = 1ull << 28;
  if (below + 1 >= half && below <= half + 1) {
    return false;
  }
  value = static_cast<float>(d);
  return true;
}

enum class FloatShape { Fast, Decimal, Other };

// Classifies the text; for Fast, value is the correctly rounded result: a
// mantissa and a power of ten that are both exact floats need one rounding
// only, the one IEEE division or multiplication does.
FloatShape ParseFloat(const char* p, const char* end, float& value) {
  const bool negative = p != end && *p == '-';
  if (negative) {
    ++p;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;  // significant digits in mantissa
  int exponent = 0;
  bool anyDigit = false;
  bool exact = true;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    anyDigit = true;
    if (digits < 19) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      digits += mantissa != 0 ? 1 : 0;
    } else {
      exact = false;
    }
  }
  if (p != end && *p == '.') {
    ++p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
      anyDigit = true;
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        digits += mantissa != 0 ? 1 : 0;
        --exponent;
      } else {
        exact = false;
      }
    }
  }
  if (!anyDigit) {
    return FloatShape::Other;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) {
      ++p;
    }
    if (p == end) {
      return FloatShape::Other;
    }
    int written = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
      if (written < 10000) {
        written = written * 10 + (*p - '0');
      }
    }
    exponent += negativeExponent ? -written : written;
  }
  if (p != end) {
    return FloatShape::Other;
  }
  if (!exact) {
    return FloatShape::Decimal;
  }
  while (mantissa != 0 && mantissa % 10 == 0 && exponent < 0) {
    mantissa /= 10;
    ++exponent;
  }
  float result = 0.0f;
  if (mantissa == 0) {
    result = 0.0f;
  } else if (mantissa <= kMaxExactMantissa && exponent >= -10 && exponent <= 10) {
    result = static_cast<float>(mantissa);
    result = exponent < 0 ? result / kPowersOfTen[-exponent] : result * kPowersOfTen[exponent];
  } else if (mantissa > kMaxExactDoubleMantissa || exponent < -22 || exponent > 22 ||
             !DoubleToFloatExactly(mantissa, exponent, result)) {
    return FloatShape::Decimal;
  }
  value = negative ? -result : result;
  return FloatShape::Fast;
}

}  // namespace

bool ScanFloat(const char* text, std::size_t length, float& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  float fast = 0.0f;
  switch (ParseFloat(text, end, fast)) {
    case FloatShape::Fast:
      value = fast;
      return true;
    case FloatShape::Decimal: {
      // The whole text is one number, which scanf hands to strtof as it is.
      TextCopy copy(text, length);
      value = std::strtof(copy.c_str(), nullptr);
      return true;
    }
    case FloatShape::Other:
      break;
  }
  TextCopy copy(text, length);
  return std::sscanf(copy.c_str(), "%f", &value) == 1;
}

bool ScanDecimal(const char* text, std::size_t length, std::int32_t& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  const char* p = text;
  const bool negative = p != end && *p == '-';
  std::uint64_t magnitude = 0;
  bool overflow = false;
  if (ParseMagnitude(negative ? p + 1 : p, end, 10, magnitude, overflow)) {
    value = SignedResult(negative, magnitude, overflow);
    return true;
  }
  TextCopy copy(text, length);
  int result = 0;
  if (std::sscanf(copy.c_str(), "%d", &result) != 1) {
    return false;
  }
  value = result;
  return true;
}

bool ScanHex(const char* text, std::size_t length, std::int32_t& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  const char* p = text;
  const bool negative = p != end && *p == '-';
  if (negative) {
    ++p;
  }
  std::uint64_t magnitude = 0;
  bool overflow = false;
  if (IsHexPrefix(p, end) && ParseMagnitude(p + 2, end, 16, magnitude, overflow)) {
    value = UnsignedResult(negative, magnitude, overflow);
    return true;
  }
  TextCopy copy(text, length);
  unsigned int result = 0;
  if (std::sscanf(copy.c_str(), "%x", &result) != 1) {
    return false;
  }
  value = static_cast<std::int32_t>(result);
  return true;
}

bool ScanInteger(const char* text, std::size_t length, std::int32_t& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  const char* p = text;
  const bool negative = p != end && *p == '-';
  if (negative) {
    ++p;
  }
  std::uint64_t magnitude = 0;
  bool overflow = false;
  bool parsed = false;
  if (IsHexPrefix(p, end)) {
    parsed = ParseMagnitude(p + 2, end, 16, magnitude, overflow);
  } else if (p != end && *p == '0') {
    parsed = ParseMagnitude(p, end, 8, magnitude, overflow);
  } else {
    parsed = ParseMagnitude(p, end, 10, magnitude, overflow);
  }
  if (parsed) {
    value = SignedResult(negative, magnitude, overflow);
    return true;
  }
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
