// Line comparison for the golden runner. The tolerance absorbs what six
// significant digits make of last-bit differences between compilers (a
// rounding step in the sixth digit, or -4.37114e-08 against 0); a real change
// of a value is far larger.
#include "GoldenCompare.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "  (no line feed at the end)");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the decimal number at text[at] (-?digits[.digits][e[+-]digits]),
// or 0 when none starts there.
std::size_t NumberLength(const std::string& text, std::size_t at) {
  std::size_t i = at;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  if (i == digits || (i == digits + 1 && text[digits] == '.')) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i - at;
}

bool NumbersMatch(const std::string& a, const std::string& b) {
  const double x = std::strtod(a.c_str(), nullptr);
  const double y = std::strtod(b.c_str(), nullptr);
  return std::fabs(x - y) <= 1e-5 + 2e-5 * std::max(std::fabs(x), std::fabs(y));
}

bool LinesMatch(const std::string& expected, const std::string& actual, NumberMatch numbers) {
  if (numbers == NumberMatch::Exact) return expected == actual;
  std::size_t i = 0, j = 0;
  while (i < expected.size() && j < actual.size()) {
    const bool boundary = i == 0 || !std::isalnum(static_cast<unsigned char>(expected[i - 1]));
    const std::size_t n = boundary ? NumberLength(expected, i) : 0;
    const std::size_t m = boundary ? NumberLength(actual, j) : 0;
    if (n > 0 && m > 0) {
      if (!NumbersMatch(expected.substr(i, n), actual.substr(j, m))) return false;
      i += n;
      j += m;
    } else if (expected[i] == actual[j]) {
      ++i;
      ++j;
    } else {
      return false;
    }
  }
  return i == expected.size() && j == actual.size();
}

void AppendLines(std::string& out, const std::vector<std::string>& lines, std::size_t from,
                 std::size_t to, char mark) {
  for (std::size_t k = from; k < to && k < lines.size(); ++k) out += std::string(1, mark) + lines[k] + "\n";
}

}  // namespace

std::string DescribeMismatch(const std::string& expected, const std::string& actual,
                             NumberMatch numbers) {
  const std::vector<std::string> want = SplitLines(expected);
  const std::vector<std::string> got = SplitLines(actual);
  std::size_t line = 0;
  while (line < want.size() && line < got.size() && LinesMatch(want[line], got[line], numbers)) ++line;
  if (line == want.size() && line == got.size()) return "";
  std::string message = "first difference at line " + std::to_string(line + 1) + " (expected " +
                        std::to_string(want.size()) + " lines, got " + std::to_string(got.size()) +
                        "):\n";
  AppendLines(message, want, line < 3 ? 0 : line - 3, line, ' ');
  if (line >= want.size()) message += "-(end of expected text)\n";
  AppendLines(message, want, line, line + 4, '-');
  if (line >= got.size()) message += "+(end of actual text)\n";
  AppendLines(message, got, line, line + 4, '+');
  return message;
}
