// Number conversion with sscanf semantics in the C locale. Texts shaped like
// the scanners' number tokens (a sign, digits, a fraction, an exponent,
// nothing else) are converted here: floats by fast_float, correctly rounded
// as strtof rounds; integers as strtol/strtoul give them (saturated to 64
// bits, then truncated to 32), their range told from the digits. Every other
// text goes to sscanf on a bounded stack copy under the C locale. No
// conversion allocates or reads the host's locale.
#include "NumberText.h"

#include <fast_float/fast_float.h>
#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <limits>
#include <system_error>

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

// The C locale for this thread while sscanf runs, so that the host's
// LC_NUMERIC (a decimal comma) never changes what a text means.
#if defined(_WIN32)
// The runtime's locale made this thread's own for the scope, and its numeric
// part "C"; a locale name too long for the buffer is left as it is.
class CLocaleScope {
public:
  CLocaleScope() : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    if (current == nullptr || std::strcmp(current, "C") == 0 || std::strlen(current) >= sizeof saved_) return;
    std::strcpy(saved_, current);
    std::setlocale(LC_NUMERIC, "C");
  }
  ~CLocaleScope() {
    if (saved_[0] != '\0') std::setlocale(LC_NUMERIC, saved_);
    if (previousMode_ != -1) _configthreadlocale(previousMode_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  int previousMode_;
  char saved_[128] = {};
};
#else
// glibc hands out its built-in C locale object here, which neither
// allocates nor fails.
class CLocaleScope {
public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() {
    if (previous_ != nullptr) {
      uselocale(previous_);
    }
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t previous_;
};
#endif

// The digits of base from p up to end, all of which must be digits of base
// (at least one); a magnitude beyond 64 bits sets overflow. False for any
// other text.
bool ParseMagnitude(const char* p, const char* end, int base, std::uint64_t& magnitude, bool& overflow) {
  magnitude = 0;
  const std::from_chars_result result = std::from_chars(p, end, magnitude, base);
  overflow = result.ec == std::errc::result_out_of_range;
  if (overflow) {
    magnitude = 0;
  }
  return result.ptr == end && (result.ec == std::errc() || overflow);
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

// Whether the number of that sign and magnitude fits 32 bits, signed or
// unsigned: -2^31 to 2^32 - 1.
NumberStatus IntegerRange(bool negative, std::uint64_t magnitude, bool overflow) {
  const std::uint64_t most = negative ? std::uint64_t{1} << 31 : 0xFFFFFFFFu;
  return !overflow && magnitude <= most ? NumberStatus::Valid : NumberStatus::OutOfRange;
}

// The same for a text sscanf converted: strtoll reads the digits scanf read
// (base 0 as "%i" does), saturated when they overflow 64 bits.
NumberStatus TextRange(const char* text, int base) {
  errno = 0;
  const long long wide = std::strtoll(text, nullptr, base);
  const bool fits = errno != ERANGE && wide >= -(1LL << 31) && wide <= 0xFFFFFFFFLL;
  return fits ? NumberStatus::Valid : NumberStatus::OutOfRange;
}

NumberStatus FloatRange(float value) { return std::isinf(value) ? NumberStatus::OutOfRange : NumberStatus::Valid; }

bool IsHexPrefix(const char* p, const char* end) {
  return end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

// The float nearest to a text that is one decimal number as the scanners
// write it (a sign, digits with an optional fraction, at least one digit, an
// optional exponent, nothing else), correctly rounded as strtof rounds in the
// C locale (overflow to infinity, underflow to a denormal or zero), whatever
// locale the host has set. False for any other text: fast_float takes the
// same shapes once its own infinities and NaNs are kept out, and it must
// take the whole text.
bool ConvertDecimal(const char* p, const char* end, float& value) {
  const char* start = p;  // what fast_float reads: a minus sign stays
  if (p != end && *p == '+') {
    start = ++p;  // "+X" means "X"
  } else if (p != end && *p == '-') {
    ++p;
  }
  if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) {
    return false;
  }
  const fast_float::from_chars_result result = fast_float::from_chars(start, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

NumberStatus ScanFloat(const char* text, std::size_t length, float& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  if (ConvertDecimal(text, end, value)) {
    return FloatRange(value);
  }
  TextCopy copy(text, length);
  const CLocaleScope cLocale;
  if (std::sscanf(copy.c_str(), "%f", &value) != 1) return NumberStatus::Malformed;
  return FloatRange(value);
}

NumberStatus ScanDecimal(const char* text, std::size_t length, std::int32_t& value) {
  const char* end = text + (length > kMaxNumberText ? kMaxNumberText : length);
  const char* p = text;
  const bool negative = p != end && *p == '-';
  std::uint64_t magnitude = 0;
  bool overflow = false;
  if (ParseMagnitude(negative ? p + 1 : p, end, 10, magnitude, overflow)) {
    value = SignedResult(negative, magnitude, overflow);
    return IntegerRange(negative, magnitude, overflow);
  }
  TextCopy copy(text, length);
  const CLocaleScope cLocale;
  int result = 0;
  if (std::sscanf(copy.c_str(), "%d", &result) != 1) {
    return NumberStatus::Malformed;
  }
  value = result;
  return TextRange(copy.c_str(), 10);
}

NumberStatus ScanHex(const char* text, std::size_t length, std::int32_t& value) {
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
    return IntegerRange(negative, magnitude, overflow);
  }
  TextCopy copy(text, length);
  const CLocaleScope cLocale;
  unsigned int result = 0;
  if (std::sscanf(copy.c_str(), "%x", &result) != 1) {
    return NumberStatus::Malformed;
  }
  value = static_cast<std::int32_t>(result);
  return TextRange(copy.c_str(), 16);
}

NumberStatus ScanInteger(const char* text, std::size_t length, std::int32_t& value) {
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
    return IntegerRange(negative, magnitude, overflow);
  }
  TextCopy copy(text, length);
  const CLocaleScope cLocale;
  int result = 0;
  if (std::sscanf(copy.c_str(), "%i", &result) != 1) {
    return NumberStatus::Malformed;
  }
  value = result;
  return TextRange(copy.c_str(), 0);
}

NumberStatus ScanFloats(const char* text, std::size_t length, float* values, int count) {
  TextCopy copy(text, length);
  const CLocaleScope cLocale;
  int converted = 0;
  switch (count) {
    case 2:
      converted = std::sscanf(copy.c_str(), "%f%f", &values[0], &values[1]);
      break;
    case 3:
      converted = std::sscanf(copy.c_str(), "%f%f%f", &values[0], &values[1], &values[2]);
      break;
    case 4:
      converted = std::sscanf(copy.c_str(), "%f%f%f%f", &values[0], &values[1], &values[2], &values[3]);
      break;
    default:
      return NumberStatus::Malformed;
  }
  if (converted != count) return NumberStatus::Malformed;
  for (int i = 0; i < count; ++i) {
    if (FloatRange(values[i]) != NumberStatus::Valid) return NumberStatus::OutOfRange;
  }
  return NumberStatus::Valid;
}
