// The golden comparison itself: a tolerance that swallowed real changes would
// silently weaken every golden test.
#include <gtest/gtest.h>

#include "GoldenCompare.h"

namespace {

TEST(GoldenCompare, NumbersWithinToleranceOnlyWhenTolerant) {
  const struct {
    const char* expected;
    const char* actual;
    bool tolerant;
    bool exact;
  } cases[] = {
      {"point (1 2 3) attributes none", "point (1 2 3) attributes none", true, true},
      {"ambient 0.2", "ambient 0.200001", true, false},
      {"matrix [-4.37114e-08 1; 0 1]", "matrix [0 1; 0 1]", true, false},
      {"radius 123456", "radius 123457", true, false},
      {"ambient 0.2", "ambient 0.21", false, false},
      {"radius 1e+06", "radius 1.1e+06", false, false},
      {"display group, 2 objects", "display group, 3 objects", false, false},
      {"(1 2 3)", "(1 2 -3)", false, false},
      {"box", "boxes", false, false},
      {"caps top", "caps top|bottom", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + " / " + c.actual);
    EXPECT_EQ(DescribeMismatch(c.expected, c.actual, NumberMatch::Tolerant).empty(), c.tolerant);
    EXPECT_EQ(DescribeMismatch(c.expected, c.actual, NumberMatch::Exact).empty(), c.exact);
  }
}

TEST(GoldenCompare, NamesTheFirstDifferenceWithContext) {
  const std::string expected = "a\nb\nc\nd\ne\nf\n";
  const std::string actual = "a\nb\nc\nd\nE\nf\n";
  EXPECT_EQ(DescribeMismatch(expected, actual, NumberMatch::Exact),
            "first difference at line 5 (expected 6 lines, got 6):\n"
            " b\n c\n d\n-e\n-f\n+E\n+f\n");
}

TEST(GoldenCompare, MissingAndExtraLinesDiffer) {
  EXPECT_EQ(DescribeMismatch("a\n", "a\nb\n", NumberMatch::Exact),
            "first difference at line 2 (expected 1 lines, got 2):\n a\n-(end of expected text)\n+b\n");
  EXPECT_FALSE(DescribeMismatch("a\nb\n", "a\n", NumberMatch::Tolerant).empty());
  EXPECT_FALSE(DescribeMismatch("a\n", "a", NumberMatch::Exact).empty());
  EXPECT_TRUE(DescribeMismatch("", "", NumberMatch::Exact).empty());
}

}  // namespace
