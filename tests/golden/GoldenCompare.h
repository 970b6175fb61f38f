// Compares a golden file's expected text with what a read produced, line by
// line, and describes the first difference with its context the way a
// unified diff does. Numbers may be compared with a tolerance.
#ifndef TESSARO_TESTS_GOLDENCOMPARE_H
#define TESSARO_TESTS_GOLDENCOMPARE_H

#include <string>

enum class NumberMatch {
  Exact,     // every character as it stands (report texts)
  Tolerant,  // numbers a and b match when |a - b| <= 1e-5 + 2e-5 max(|a|, |b|)
};

// Empty when the texts match; otherwise a message naming the first line that
// differs, with up to three lines of context before it and three lines of
// each side after it ("-" expected, "+" actual).
std::string DescribeMismatch(const std::string& expected, const std::string& actual,
                             NumberMatch numbers);

#endif
