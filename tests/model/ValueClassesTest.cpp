// Field value classes: the text conversion rules of each class family, the
// colour clamping, vector arithmetic, images and multi-valued lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "FieldValues.h"
#include "MemoryBudget.h"

namespace {

const std::string k50Digits(50, '1');
const std::string k51Digits(51, '1');

struct IntCase {
  std::string text;
  std::int32_t result;
  std::int32_t value;
};

TEST(SFInt32, ConvertsDecimalAndHexNeverOctal) {
  const IntCase cases[] = {
      {"0x1F", 1, 31},        {"0X1f", 1, 31},           {"007", 1, 7},        {"0", 1, 0},
      {"000", 1, 0},          {"-12", 1, -12},           {"010", 1, 10},       {"  0x1F", 1, 31},
      {"0xFFFFFFFF", 1, -1},  {"0x1FFFFFFFF", 0, 0},     {"-0x1f", 1, 0},      {"0x", 1, 0},
      {"2147483647", 1, 2147483647},                     {"99999999999", 0, 0},
      {"99999999999999999999", 0, 0},                    {"12ab", 1, 12},      {"  ", 0, 0},
      {"4294967295", 1, -1},  {"4294967296", 0, 0},      {"-2147483649", 0, 0}, {"-2147483648", 1, -2147483647 - 1},
      {"-0x80000001", 1, 0},  {"0x00000000FFFFFFFF", 1, -1},
      {"", 0, 0},             {"\t", 0, 0},              {"abc", 0, 0},        {"-", 0, 0},
      {"00x5", 0, 0},         {std::string(50, '0'), 1, 0},                    {std::string(49, '0') + "9", 1, 9},
      {std::string(51, '0'), 0, 0},
  };
  for (const IntCase& c : cases) {
    SFInt32 value(77);
    EXPECT_EQ(c.result, value.SetFromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value.Get()) << '"' << c.text << '"';
  }
}

// Up to nine digits are read on a short path; around its edges the results
// are those of the general one.
TEST(SFInt32, ShortAndLongDecimalsAlike) {
  const IntCase cases[] = {
      {"123456789", 1, 123456789},   {"-123456789", 1, -123456789}, {"1234567890", 1, 1234567890},
      {"-1234567890", 1, -1234567890}, {"-0", 1, 0},                {"-007", 1, -7},
      {"000000009", 1, 9},           {"0000000009", 1, 9},          {"9-", 1, 9},
      {"1 2", 1, 1},                 {"+5", 1, 5},                  {"--5", 0, 0},
  };
  for (const IntCase& c : cases) {
    SFInt32 value(77);
    EXPECT_EQ(c.result, value.SetFromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value.Get()) << '"' << c.text << '"';
  }
}

TEST(SFLong, ConvertsLikePercentI) {
  const IntCase cases[] = {
      {"010", 1, 8},  {"0x10", 1, 16}, {"-0x10", 1, -16}, {"12", 1, 12}, {"-7", 1, -7}, {"08", 1, 0},
      {"0", 1, 0},    {"99999999999", 0, 0},              {"", 0, 0},    {"x", 0, 0},   {k51Digits, 0, 0},
      {"0x100000000", 0, 0}, {"037777777777", 1, -1}, {"-2147483649", 0, 0}, {"4294967296", 0, 0},
      {"123456789", 1, 123456789}, {"-987654321", 1, -987654321}, {"-0", 1, 0}, {"-017", 1, -15}, {"-09", 1, 0},
      {"2147483648", 1, -2147483647 - 1}, {"1-2", 1, 1},
  };
  for (const IntCase& c : cases) {
    SFLong value(77);
    EXPECT_EQ(c.result, value.SetFromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value.Get()) << '"' << c.text << '"';
  }
}

struct FloatCase {
  std::string text;
  std::int32_t result;
  float value;
};

TEST(SFFloat, ConvertsLikePercentF) {
  const float max = std::numeric_limits<float>::max();
  const FloatCase cases[] = {
      {"1.5", 1, 1.5f},     {"-0.25e2", 1, -25.0f}, {".5", 1, 0.5f},         {"3", 1, 3.0f},
      {"1e40", 0, 0.0f},    {"-1e40", 0, 0.0f},     {"1e-50", 1, 0.0f},      {"1e-45", 1, 1.4e-45f},
      {" 2", 1, 2.0f},      {"2abc", 1, 2.0f},      {"", 0, 0.0f},           {k51Digits, 0, 0.0f},
      {"abc", 0, 0.0f},     {"-", 0, 0.0f},         {k50Digits, 0, 0.0f},    {"3.4028235e38", 1, max},
      {"3.4028236e38", 0, 0.0f}, {"-3.4028235e38", 1, -max}, {" 1e39", 0, 0.0f}, {"inf", 0, 0.0f},
  };
  for (const FloatCase& c : cases) {
    SFFloat value(9.0f);
    EXPECT_EQ(c.result, value.SetFromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value.Get()) << '"' << c.text << '"';
  }
}

TEST(SFBool, ConvertsWordsAndDigits) {
  const IntCase cases[] = {
      {"true", 1, 1},       {"TRUE", 1, 1}, {" \tFalse\t ", 1, 0}, {"1", 1, 1},  {"0", 1, 0},   {"tRuE", 1, 1},
      {"yes", 0, 0},        {"", 0, 0},     {" \t ", 0, 0},        {"2", 0, 0},  {"TRUEX", 0, 0},
      {"\nTRUE", 0, 0},     {"T RUE", 0, 0}, {std::string(46, ' ') + "TRUE", 1, 1},
      {std::string(47, ' ') + "TRUE", 0, 0},
  };
  for (const IntCase& c : cases) {
    SFBool value(1);
    EXPECT_EQ(c.result, value.SetFromText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value.Get()) << '"' << c.text << '"';
  }
  EXPECT_EQ(1, SFBool(5).Get());
}

TEST(SFString, StoresAnyNonEmptyText) {
  SFString value("old");
  EXPECT_EQ(0, value.SetFromText(std::string()));
  EXPECT_EQ("", value.Get());
  EXPECT_EQ(1, value.SetFromText(k51Digits + k51Digits));
  EXPECT_EQ(k51Digits + k51Digits, value.Get());
  EXPECT_STREQ("", SFString(static_cast<const char*>(nullptr)).c_str());
  value = "assigned";
  EXPECT_TRUE(value == SFString("assigned"));
  EXPECT_FALSE(value == SFString("Assigned"));
}

TEST(SFString, SetFromTokenStripsOuterQuotesOnly) {
  struct {
    std::string token;
    bool strip;
    std::int32_t result;
    std::string value;
  } const cases[] = {
      {"\"abc\"", true, 1, "abc"},  {"\"", true, 1, ""},          {"\"\"", true, 1, ""},
      {"abc\"", true, 1, "abc"},    {"\"a\\\"b\"", true, 1, "a\\\"b"}, {"\"abc\"", false, 1, "\"abc\""},
      {"", true, 0, ""},            {"x", true, 1, "x"},
  };
  for (const auto& c : cases) {
    SFString value("old");
    EXPECT_EQ(c.result, value.SetFromToken(c.token, c.strip)) << c.token;
    EXPECT_EQ(c.value, value.Get()) << c.token;
  }
}

struct TripleCase {
  std::string text;
  std::int32_t result;
  float x, y, z;
};

TEST(SFTripleBase, ConvertsThreeFloatsAndClampsColoursOnSet) {
  const TripleCase cases[] = {
      {"1 2 3", 1, 1, 2, 3}, {"1.5 -0.2 0.5 9", 1, 1.5f, -0.2f, 0.5f}, {"1 2", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},      {"1 2 " + k51Digits, 0, 0, 0, 0}, {"1 2 1e39", 0, 0, 0, 0},
      {"-1e39 2 3", 0, 0, 0, 0}, {"1 3.4028235e38 3", 1, 1, 3.4028235e38f, 3},
  };
  for (const TripleCase& c : cases) {
    SFVec3f vector(7, 7, 7);
    EXPECT_EQ(c.result, vector.SetFromText(c.text)) << c.text;
    EXPECT_TRUE(vector == SFVec3f(c.x, c.y, c.z)) << c.text;
  }
  SFColor colour(7, 7, 7);
  EXPECT_EQ(1, colour.SetFromText("1.5 -0.2 0.5"));
  EXPECT_TRUE(colour == SFColor(1, 0, 0.5f));
}

TEST(SFColor, SetClampsConstructorDoesNot) {
  SFColor set;
  set.Set(1.5f, -0.2f, 0.5f);
  EXPECT_EQ(1.0f, set.GetComponent(0));
  EXPECT_EQ(0.0f, set.GetComponent(1));
  EXPECT_EQ(0.5f, set.GetComponent(2));
  set.Set(std::nanf(""), 1.0f, 0.0f);
  EXPECT_EQ(0.0f, set.GetComponent(0));

  const SFColor constructed(1.5f, -0.2f, 0.5f);
  float r = 0, g = 0, b = 0;
  constructed.GetAll(r, g, b);
  EXPECT_EQ(1.5f, r);
  EXPECT_EQ(-0.2f, g);
  EXPECT_EQ(0.5f, b);
  EXPECT_EQ(0.0f, constructed.GetComponent(3));
  EXPECT_EQ(0.0f, constructed.GetComponent(-1));
}

TEST(SFTripleBase, VectorArithmetic) {
  EXPECT_TRUE(SFVec3f(0, 0, 0).Normalize() == SFVec3f(1, 0, 0));
  const SFVec3f unit = SFVec3f(0, 3, 4).Normalize();
  EXPECT_FLOAT_EQ(0.0f, unit.GetComponent(0));
  EXPECT_FLOAT_EQ(0.6f, unit.GetComponent(1));
  EXPECT_FLOAT_EQ(0.8f, unit.GetComponent(2));
  EXPECT_FLOAT_EQ(5.0f, SFVec3f(0, 3, 4).Length());
  SFVec3f scaled(1, -2, 3);
  scaled.Scale(2);
  EXPECT_TRUE(scaled == SFVec3f(2, -4, 6));
}

TEST(SFVec2fAndRotation, ConvertAndAnswerComponents) {
  SFVec2f vector(5, 5);
  EXPECT_EQ(1, vector.SetFromText("0.5 -1"));
  EXPECT_TRUE(vector == SFVec2f(0.5f, -1));
  EXPECT_EQ(0, vector.SetFromText("0.5"));
  EXPECT_TRUE(vector == SFVec2f(0, 0));
  EXPECT_EQ(0, vector.SetFromText("1e39 1"));
  EXPECT_TRUE(vector == SFVec2f(0, 0));

  SFRotation rotation;
  EXPECT_EQ(1, rotation.SetFromText("0 2 0 1.57"));
  EXPECT_TRUE(rotation == SFRotation(0, 2, 0, 1.57f));
  EXPECT_TRUE(rotation.GetAxis() == SFVec3f(0, 1, 0));
  EXPECT_EQ(1.57f, rotation.GetAngle().Get());
  EXPECT_EQ(1.57f, rotation.GetComponent(3));
  EXPECT_EQ(0.0f, rotation.GetComponent(4));
  EXPECT_TRUE(SFRotation(0, 0, 0, 1).GetAxis() == SFVec3f(1, 0, 0));
  EXPECT_EQ(0, rotation.SetFromText("0 1 0"));
  EXPECT_TRUE(rotation == SFRotation(0, 0, 0, 0));
  EXPECT_EQ(0, rotation.SetFromText("0 1 0 1e39"));
  EXPECT_TRUE(rotation == SFRotation(0, 0, 0, 0));
}

TEST(SFImage, InitChecksComponentsAndPixelsStartAtZero) {
  SFImage image;
  EXPECT_EQ(0, image.Init(2, 2, 5));
  EXPECT_EQ(0u, image.GetWidth());
  EXPECT_EQ(0u, image.GetComponents());
  EXPECT_EQ(1, image.Init(0, 0, 0));
  EXPECT_EQ(0u, image.GetPixelCount());

  ASSERT_EQ(1, image.Init(2, 2, 3));
  image.SetPixel(0, 0xFF0000);
  image.SetPixel(3, 7);
  image.SetPixel(4, 9);  // beyond the last pixel
  EXPECT_EQ(0xFF0000u, image.GetPixel(0));
  EXPECT_EQ(0u, image.GetPixel(1));
  EXPECT_EQ(7u, image.GetPixel(3));
  EXPECT_EQ(0u, image.GetPixel(4));
  EXPECT_EQ(0, image.Init(1, 1, 7));
  EXPECT_EQ(0u, image.GetPixel(0));
}

TEST(SFImage, PixelCountDoesNotWrap) {
  // 65536 x 65537 wraps to 65536 in 32 bits; pixel 70000 must still count.
  SFImage image;
  if (sizeof(void*) < 8) {
    // More pixels than a 32-bit process addresses: the image is refused.
    EXPECT_EQ(0, image.Init(65536, 65537, 1));
    EXPECT_EQ(0u, image.GetPixelCount());
    return;
  }
  ASSERT_EQ(1, image.Init(65536, 65537, 1));
  EXPECT_EQ(65536ull * 65537ull, image.GetPixelCount());
  image.SetPixel(70000, 5);
  EXPECT_EQ(5u, image.GetPixel(70000));
  // A count whose storage no address space holds fails, as a badly formed image.
  EXPECT_EQ(0, image.Init(0xFFFFFFFFu, 0xFFFFFFFFu, 1));
  EXPECT_EQ(0u, image.GetPixelCount());
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

// The largest image is the one whose 32-bit pixels the process could address
// in one array: PTRDIFF_MAX / 4 pixels, 2^29 - 1 (2 GB) on 32-bit and
// 2^61 - 1 on 64-bit, whatever memory there is.
TEST(SFImage, LargestImageIsTheAddressableOne) {
  struct Size {
    std::uint32_t width;
    std::uint32_t height;
    bool accepted;
  };
  const std::vector<Size> sizes =
      sizeof(void*) < 8 ? std::vector<Size>{{256999, 2089, true},  // 233 * 1103 * 2089 = 2^29 - 1
                                            {32768, 16384, false},  // 2^29
                                            {0xFFFFFFFFu, 1, false}}
                        : std::vector<Size>{{0x7FFFFFFFu, 0x40000000u, true},  // 2^61 - 2^30
                                            {0x80000000u, 0x40000000u, false},  // 2^61
                                            {0xFFFFFFFFu, 0xFFFFFFFFu, false}};
  for (const Size& size : sizes) {
    SFImage image;
    EXPECT_EQ(size.accepted ? 1 : 0, image.Init(size.width, size.height, 1)) << size.width << " x " << size.height;
    EXPECT_EQ(size.accepted ? static_cast<std::uint64_t>(size.width) * size.height : 0u, image.GetPixelCount());
  }
}

TEST(SFImage, HugeImageCommitsOnlyWrittenPixels) {
  const long before = ResidentKilobytes();
  SFImage image;
  ASSERT_EQ(1, image.Init(20000, 20000, 4));  // 1.6 GB of pixels if committed
  for (std::uint64_t i = 0; i < 16; ++i) {
    image.SetPixel(i, static_cast<std::uint32_t>(i));
  }
  EXPECT_EQ(15u, image.GetPixel(15));
  EXPECT_EQ(0u, image.GetPixel(20000ull * 20000ull - 1));
  if (before > 0) {
    EXPECT_LT(ResidentKilobytes() - before, 64 * 1024);
  }
}

TEST(MFBaseValue, GetOutsideTheListGivesDefault) {
  MFFloat list;
  EXPECT_TRUE(list.Add(SFFloat(2.5f)));
  EXPECT_TRUE(list.Add(SFFloat(3.5f)));
  EXPECT_EQ(2u, list.Count());
  EXPECT_EQ(3.5f, list.Get(1).Get());
  EXPECT_EQ(0.0f, list.Get(-1).Get());
  EXPECT_EQ(0.0f, list.Get(2).Get());
  EXPECT_EQ(0, list.SetFromText("1"));

  MFColor colours;
  colours.Add(SFColor(1.5f, 0, 0));  // a copy, unclamped like its source
  EXPECT_TRUE(colours.Get(0) == SFColor(1.5f, 0, 0));
  const MFColor copy(colours);
  EXPECT_EQ(1u, copy.Count());
}

// A copy of a list costs a reference, not the elements; whichever copy
// changes takes elements of its own, and no other copy sees the change.
TEST(MFBaseValue, CopiesShareTheElementsUntilOneChanges) {
  MFVec3f original;
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(original.Add(SFVec3f(static_cast<float>(i), 0, 0)));
  const std::uint64_t before = TheMemoryBudget().InUse();
  MFVec3f copy(original);
  MFVec3f assigned;
  assigned = original;
  EXPECT_EQ(TheMemoryBudget().InUse(), before);
  ASSERT_TRUE(copy.Add(SFVec3f(-1, -1, -1)));
  EXPECT_GE(TheMemoryBudget().InUse(), before + original.ElementBytes()) << "the changed copy holds elements of its own";
  EXPECT_EQ(original.Count(), 100000u);
  EXPECT_EQ(assigned.Count(), 100000u);
  ASSERT_EQ(copy.Count(), 100001u);
  EXPECT_EQ(copy.At(100000), SFVec3f(-1, -1, -1));
  EXPECT_EQ(copy.At(99999), SFVec3f(99999, 0, 0));
  original.Clear();
  EXPECT_EQ(original.Count(), 0u);
  EXPECT_EQ(assigned.At(99999), SFVec3f(99999, 0, 0)) << "the last holder keeps the elements alive";
}

TEST(ValueClass, IdentifiesExactClass) {
  const SFColor colour;
  const SFVec3f vector;
  EXPECT_TRUE(IsExactly<SFColor>(colour));
  EXPECT_FALSE(IsExactly<SFVec3f>(colour));
  EXPECT_FALSE(IsExactly<SFTripleBase>(colour));
  EXPECT_TRUE(IsExactly<SFVec3f>(vector));
  EXPECT_FALSE(IsExactly<SFIntBase>(SFInt32()));
  EXPECT_TRUE(IsExactly<MFInt32>(MFInt32()));
  EXPECT_FALSE(IsExactly<MFFloat>(MFInt32()));
}

}  // namespace
