// The fast number conversions against the C library's sscanf: every text the
// scanners can produce, the shapes around them, and the overflow, underflow
// and rounding boundaries must convert to the same value bit for bit; and
// the numbers beyond what a float or 32 bits hold are told apart.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "NumberText.h"

namespace {

bool SameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

void ExpectFloatLikeSscanf(const std::string& text) {
  float expected = -7.0f;
  const bool expectedOk = std::sscanf(text.c_str(), "%f", &expected) == 1;
  float actual = -7.0f;
  const NumberStatus status = ScanFloat(text.data(), text.size(), actual);
  ASSERT_EQ(expectedOk, status != NumberStatus::Malformed) << '"' << text << '"';
  if (expectedOk) {
    EXPECT_TRUE(SameFloat(expected, actual)) << '"' << text << "\": " << expected << " vs " << actual;
    EXPECT_EQ(std::isinf(expected), status == NumberStatus::OutOfRange) << '"' << text << '"';
  }
}

template <class Reference, class Scan>
void ExpectIntLikeSscanf(const std::string& text, const char* format, Reference reference, Scan scan) {
  int expected = -7;
  const bool expectedOk = reference(text.c_str(), expected);
  std::int32_t actual = -7;
  const bool actualOk = scan(text.data(), text.size(), actual) != NumberStatus::Malformed;
  ASSERT_EQ(expectedOk, actualOk) << format << " \"" << text << '"';
  if (expectedOk) {
    EXPECT_EQ(expected, actual) << format << " \"" << text << '"';
  }
}

#if defined(_WIN32)

// msvcrt's sscanf clamps an overflowing integer to 32 bits, glibc's does not.
// The library converts the texts its scanners produce as glibc does on every
// platform (through a 64-bit strtol or strtoul, clamped there, then cut to 32
// bits) and leaves every other text to the platform's sscanf. So on Windows
// the expected value of a token-shaped text comes from those steps, and that
// of any other text from msvcrt.
bool Digits(const char* p, bool (*isDigit)(char)) {
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p) {
    if (!isDigit(*p)) return false;
  }
  return true;
}
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The scanners' shapes: an optional '-', then digits of the base (base 0:
// "0x" and hex digits, "0" and octal digits, or decimal digits).
bool TokenShaped(const char* text, int base) {
  const char* p = *text == '-' ? text + 1 : text;
  const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (base == 16) return hex && Digits(p + 2, IsHexDigit);
  if (base == 10) return Digits(p, IsDecimalDigit);
  if (hex) return Digits(p + 2, IsHexDigit);
  return p[0] == '0' ? Digits(p, IsOctalDigit) : Digits(p, IsDecimalDigit);
}

// Base 10 stands for %d, base 0 for %i.
bool SignedReference(const char* text, int base, int& value) {
  if (!TokenShaped(text, base)) {
    return (base == 10 ? std::sscanf(text, "%d", &value) : std::sscanf(text, "%i", &value)) == 1;
  }
  value = static_cast<int>(static_cast<unsigned long long>(std::strtoll(text, nullptr, base)));
  return true;
}

bool UnsignedReference(const char* text, int& value) {
  if (!TokenShaped(text, 16)) return std::sscanf(text, "%x", reinterpret_cast<unsigned*>(&value)) == 1;
  value = static_cast<int>(static_cast<unsigned>(std::strtoull(text, nullptr, 16)));
  return true;
}

void ExpectAllIntsLikeSscanf(const std::string& text) {
  ExpectIntLikeSscanf(
      text, "%d", [](const char* t, int& v) { return SignedReference(t, 10, v); }, ScanDecimal);
  ExpectIntLikeSscanf(
      text, "%x", [](const char* t, int& v) { return UnsignedReference(t, v); }, ScanHex);
  ExpectIntLikeSscanf(
      text, "%i", [](const char* t, int& v) { return SignedReference(t, 0, v); }, ScanInteger);
}

#else

void ExpectAllIntsLikeSscanf(const std::string& text) {
  ExpectIntLikeSscanf(
      text, "%d", [](const char* t, int& v) { return std::sscanf(t, "%d", &v) == 1; }, ScanDecimal);
  ExpectIntLikeSscanf(
      text, "%x", [](const char* t, int& v) { return std::sscanf(t, "%x", reinterpret_cast<unsigned*>(&v)) == 1; },
      ScanHex);
  ExpectIntLikeSscanf(
      text, "%i", [](const char* t, int& v) { return std::sscanf(t, "%i", &v) == 1; }, ScanInteger);
}

#endif

const char* const kFloatTexts[] = {
    // token shapes
    "0", "-0", "1", "-1", "3", "1.5", "-0.25e2", ".5", "-.5", "1e5", "1E+5", "1.5e-3", "1.", "0.0", "-0.0",
    "0.8", "0.2", "1.570796", "0.785398", "-1.570796", "0.123456789", "3.14159265358979",
    "16777216", "16777217", "16777218", "33554433", "123456789012", "0.1", "0.3", "0.7", "1e10", "1e11",
    "1e-10", "1e-11", "9999999", "99999999", "0.00000001", "100000000", "1000000000000000000000",
    "12345678901234567890123", "0.000000000000000000000000000001", "1.00000000000000000000000001",
    // signs and full stops as VRML97 and VRML 1.0 write them
    "+3", "+1.5e2", "+.5", "+0", "+0.", "0.", "-2.", "10.e2", "-1.E-3", "+1e-3", "+3.4028236e38", "+1e-46",
    // overflow, underflow, denormals
    "3.4028235e38", "3.4028236e38", "3.4028234e38", "1e39", "-1e39", "1e99999", "-1e99999", "1e-38",
    "1.17549435e-38", "1e-45", "1.4e-45", "7e-46", "8e-46", "1e-46", "1e-99999", "0e99999",
    "340282356779733661637539395458142568448", "-340282356779733661637539395458142568448",
    // not token shapes: left to sscanf
    " 1.5", "\t-2", "+5", "+.5e", "1e", "1e+", "1e-", "-", ".", "-.", "e5", "x", "0x", "0x1p3", "0X1.8P1",
    "inf", "-inf", "infinity", "infin", "nan", "nan(12)", "NAN", "1.5.5", "12ab", "1,5", "1 2", "--1",
    "1e5e5", "  ",
    // 50 characters
    "0.0000000000000000000000000000000000000000000000001",
    "1234567890123456789012345678901234567890.123456789",
};

TEST(NumberText, FloatsConvertLikeSscanf) {
  for (const char* text : kFloatTexts) {
    ExpectFloatLikeSscanf(text);
  }
}

TEST(NumberText, GeneratedFloatTokensConvertLikeSscanf) {
  std::mt19937 random(20240611);
  auto digits = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      s += static_cast<char>('0' + random() % 10);
    }
    return s;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (random() % 2) {
      text += '-';
    }
    const int form = static_cast<int>(random() % 3);
    if (form != 1) {
      text += digits(1 + static_cast<int>(random() % 12));
    }
    if (form != 2) {
      text += '.' + digits(1 + static_cast<int>(random() % 12));
    }
    if (random() % 3 == 0) {
      text += (random() % 2) ? 'e' : 'E';
      const int sign = static_cast<int>(random() % 3);
      if (sign == 1) {
        text += '-';
      } else if (sign == 2) {
        text += '+';
      }
      text += digits(1 + static_cast<int>(random() % 2));
    }
    ExpectFloatLikeSscanf(text);
    if (HasFailure()) {
      return;
    }
  }
}

// The new token forms: a leading plus sign, a mantissa ending in a full stop.
TEST(NumberText, GeneratedSignedAndFullStopFloatsConvertLikeSscanf) {
  std::mt19937 random(31);
  for (int i = 0; i < 50000; ++i) {
    std::string text = (random() % 2) ? "+" : "-";
    const int length = 1 + static_cast<int>(random() % 12);
    for (int d = 0; d < length; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 2) text += '.';
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
    ExpectFloatLikeSscanf(text);
    if (HasFailure()) return;
  }
}

// Decimal texts within a hair of the midpoint between two adjacent floats,
// where converting through a double could round twice.
TEST(NumberText, TextsNearFloatMidpointsConvertLikeSscanf) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> magnitude(-6.0f, 8.0f);
  for (int i = 0; i < 100000; ++i) {
    const float f = std::pow(10.0f, magnitude(random));
    const double midpoint = (static_cast<double>(f) + std::nextafter(f, 2.0f * f)) / 2.0;
    for (int precision : {9, 12, 15, 16}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*g", precision, midpoint);
      ExpectFloatLikeSscanf(text);
      std::snprintf(text, sizeof text, "%.*f", precision - 8 > 0 ? precision - 8 : 1, midpoint);
      ExpectFloatLikeSscanf(text);
    }
    if (HasFailure()) {
      return;
    }
  }
}

const char* const kIntegerTexts[] = {
    "0", "-0", "7", "-12", "007", "010", "08", "09", "0x1F", "0X1f", "-0x1f", "0x", "0X", "-0x", "0xFFFFFFFF",
    "0x7FFFFFFF", "0x80000000", "0x100000000", "0x1FFFFFFFF", "0x8000000000000000", "0xFFFFFFFFFFFFFFFF",
    "0x10000000000000000", "-0x8000000000000000", "-0xFFFFFFFFFFFFFFFF", "-0x1FFFFFFFFFFFFFFFFFF",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "99999999999",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
    "18446744073709551615", "18446744073709551616", "99999999999999999999", "-99999999999999999999",
    "0777", "-0777", "01777777777777777777777", "02000000000000000000000", "0xg", "0x1g",
    // plus signs
    "+3", "+0", "+007", "+010", "+0x1F", "+0X1f", "+2147483648", "+99999999999999999999",
    // left to sscanf
    " 12", "\t-3", "+5", "-", "+-1", "x", "", "  ", "1.5", "12ab", "0x-1", "1e5",
    "12345678901234567890123456789012345678901234567890",
};

TEST(NumberText, IntegersConvertLikeSscanf) {
  for (const char* text : kIntegerTexts) {
    ExpectAllIntsLikeSscanf(text);
  }
}

TEST(NumberText, GeneratedIntegerTokensConvertLikeSscanf) {
  std::mt19937 random(7);
  const char* const hexDigits = "0123456789abcdefABCDEF";
  for (int i = 0; i < 50000; ++i) {
    std::string text = (random() % 3 == 0) ? "-" : "";
    const int length = 1 + static_cast<int>(random() % 22);
    if (random() % 3 == 0) {
      text += (random() % 2) ? "0x" : "0X";
      for (int d = 0; d < length; ++d) {
        text += hexDigits[random() % 22];
      }
    } else {
      for (int d = 0; d < length; ++d) {
        text += static_cast<char>('0' + random() % 10);
      }
    }
    ExpectAllIntsLikeSscanf(text);
    if (HasFailure()) {
      return;
    }
  }
}

// Where 32 bits end: -2^31 to 2^32 - 1 in every base and sign, the upper
// half as its bit pattern; beyond, in either direction, out of range.
using IntegerScan = NumberStatus (*)(const char*, std::size_t, std::int32_t&);

struct IntegerRangeCase {
  const char* format;
  IntegerScan scan;
  const char* text;
  NumberStatus status;
  std::int32_t value;  // when Valid
};

constexpr NumberStatus kValid = NumberStatus::Valid;
constexpr NumberStatus kOut = NumberStatus::OutOfRange;

const IntegerRangeCase kIntegerRanges[] = {
    {"%d", ScanDecimal, "2147483647", kValid, 2147483647},
    {"%d", ScanDecimal, "-2147483648", kValid, -2147483647 - 1},
    {"%d", ScanDecimal, "-2147483649", kOut, 0},
    {"%d", ScanDecimal, "4294967295", kValid, -1},
    {"%d", ScanDecimal, "4294967296", kOut, 0},
    {"%d", ScanDecimal, "4294967297", kOut, 0},
    {"%d", ScanDecimal, "99999999999999999999", kOut, 0},
    {"%d", ScanDecimal, "-99999999999999999999", kOut, 0},
    {"%d", ScanDecimal, " 4294967296", kOut, 0},
    {"%d", ScanDecimal, " -2147483648", kValid, -2147483647 - 1},
    {"%x", ScanHex, "0xFFFFFFFF", kValid, -1},
    {"%x", ScanHex, "0x100000000", kOut, 0},
    {"%x", ScanHex, "0x000000000FFFFFFFF", kValid, -1},
    {"%x", ScanHex, "-0x80000000", kValid, -2147483647 - 1},
    {"%x", ScanHex, "-0x80000001", kOut, 0},
    {"%x", ScanHex, "-0xFFFFFFFF", kOut, 0},
    {"%x", ScanHex, "0x10000000000000000", kOut, 0},
    {"%x", ScanHex, " 0x1FFFFFFFF", kOut, 0},
    {"%x", ScanHex, " 0xFFFFFFFF", kValid, -1},
    {"%i", ScanInteger, "4294967295", kValid, -1},
    {"%i", ScanInteger, "4294967296", kOut, 0},
    {"%i", ScanInteger, "-2147483649", kOut, 0},
    {"%i", ScanInteger, "0xFFFFFFFF", kValid, -1},
    {"%i", ScanInteger, "0x100000000", kOut, 0},
    {"%i", ScanInteger, "037777777777", kValid, -1},
    {"%i", ScanInteger, "040000000000", kOut, 0},
    {"%i", ScanInteger, "-020000000000", kValid, -2147483647 - 1},
    {"%i", ScanInteger, "-020000000001", kOut, 0},
    {"%i", ScanInteger, " 040000000000", kOut, 0},
};

TEST(NumberText, IntegersBeyond32BitsAreOutOfRange) {
  for (const IntegerRangeCase& c : kIntegerRanges) {
    std::int32_t value = 7;
    EXPECT_EQ(c.scan(c.text, std::strlen(c.text), value), c.status) << c.format << " \"" << c.text << '"';
    if (c.status == kValid) {
      EXPECT_EQ(value, c.value) << c.format << " \"" << c.text << '"';
    }
  }
}

// The host's locale for the life of the object, then the C locale again.
class HostLocale {
public:
  explicit HostLocale(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
  ~HostLocale() { std::setlocale(LC_ALL, "C"); }
  bool set() const { return set_; }

private:
  bool set_;
};

struct Converted {
  NumberStatus ok[4];
  float f;
  std::int32_t d, x, i;
};

Converted ConvertAll(const std::string& text) {
  Converted c{};
  c.ok[0] = ScanFloat(text.data(), text.size(), c.f);
  c.ok[1] = ScanDecimal(text.data(), text.size(), c.d);
  c.ok[2] = ScanHex(text.data(), text.size(), c.x);
  c.ok[3] = ScanInteger(text.data(), text.size(), c.i);
  return c;
}

// A desktop host that sets a German locale (a decimal comma) must read the
// same values as in the C locale, where the tables above compare with sscanf.
TEST(NumberText, HostLocaleChangesNoValue) {
  std::vector<std::string> texts(std::begin(kFloatTexts), std::end(kFloatTexts));
  texts.insert(texts.end(), std::begin(kIntegerTexts), std::end(kIntegerTexts));
  std::vector<Converted> inC;
  for (const std::string& text : texts) inC.push_back(ConvertAll(text));
  float tripleInC[3] = {};
  ASSERT_EQ(NumberStatus::Valid, ScanFloats("1.5 -2.25e1 3.4028235e38", 24, tripleInC, 3));

  HostLocale german("de_DE.UTF-8");
  if (!german.set()) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh generates it)";
  }
  float probe = 0.0f;
  ASSERT_EQ(1, std::sscanf("3.4028235e38", "%f", &probe));
  ASSERT_EQ(3.0f, probe) << "the C library should now read a decimal comma";

  for (std::size_t n = 0; n < texts.size(); ++n) {
    const Converted c = ConvertAll(texts[n]);
    const std::string& t = texts[n];
    EXPECT_EQ(inC[n].ok[0], c.ok[0]) << '"' << t << '"';
    if (c.ok[0] != NumberStatus::Malformed && inC[n].ok[0] != NumberStatus::Malformed) {
      EXPECT_TRUE(SameFloat(inC[n].f, c.f)) << '"' << t << "\": " << c.f;
    }
    EXPECT_EQ(inC[n].ok[1], c.ok[1]) << '"' << t << '"';
    if (c.ok[1] != NumberStatus::Malformed) {
      EXPECT_EQ(inC[n].d, c.d) << '"' << t << '"';
    }
    EXPECT_EQ(inC[n].ok[2], c.ok[2]) << '"' << t << '"';
    if (c.ok[2] != NumberStatus::Malformed) {
      EXPECT_EQ(inC[n].x, c.x) << '"' << t << '"';
    }
    EXPECT_EQ(inC[n].ok[3], c.ok[3]) << '"' << t << '"';
    if (c.ok[3] != NumberStatus::Malformed) {
      EXPECT_EQ(inC[n].i, c.i) << '"' << t << '"';
    }
  }
  float triple[3] = {};
  ASSERT_EQ(NumberStatus::Valid, ScanFloats("1.5 -2.25e1 3.4028235e38", 24, triple, 3));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(SameFloat(tripleInC[k], triple[k])) << k << ": " << triple[k];
  }
}

TEST(NumberText, TextNeedsNoTerminator) {
  const char text[] = {'1', '2', '5', '9'};
  std::int32_t value = 0;
  ASSERT_EQ(NumberStatus::Valid, ScanDecimal(text, 3, value));
  EXPECT_EQ(125, value);
  float f = 0;
  ASSERT_EQ(NumberStatus::Valid, ScanFloat(text, 2, f));
  EXPECT_EQ(12.0f, f);
}

}  // namespace
