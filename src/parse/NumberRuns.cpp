// NumberRuns: following the open list, and reading a run of plain numbers.
#include "NumberRuns.h"

#include "ScanActions.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n'; }
// After one of these a number token ends where the number does: no rule
// matches further.
bool EndsNumber(char c) { return IsSeparator(c) || c == ']' || c == '#'; }

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

// The end of the number at p, a sign, a mantissa ("1", "1.", "1.5", ".5")
// and an exponent ("e-3"), when a character that ends a number follows it
// before end; null otherwise. integer: neither full stop nor exponent.
const char* NumberEnd(const char* p, const char* end, bool& integer) {
  if (p != end && (*p == '+' || *p == '-')) ++p;
  const char* digits = p;
  p = SkipDigits(p, end);
  bool mantissa = p != digits;
  integer = true;
  if (p != end && *p == '.') {
    integer = false;
    const char* fraction = ++p;
    p = SkipDigits(p, end);
    mantissa = mantissa || p != fraction;
  }
  if (!mantissa) return nullptr;
  if (p != end && (*p == 'e' || *p == 'E')) {
    integer = false;
    if (++p != end && (*p == '+' || *p == '-')) ++p;
    const char* exponent = p;
    p = SkipDigits(p, end);
    if (p == exponent) return nullptr;
  }
  return p != end && EndsNumber(*p) ? p : nullptr;
}

}  // namespace

void NumberRuns::Reset() {
  named_ = RunShape();
  open_ = RunShape();
  pendingInTuple_ = 0;
  waiting_ = 0;
}

void NumberRuns::Named(RunShape field) {
  named_ = field;
  open_ = RunShape();
}

void NumberRuns::Bracket() {
  open_ = named_;
  named_ = RunShape();
  pendingInTuple_ = 0;
}

void NumberRuns::Number() {
  named_ = RunShape();
  if (open_.tuple == 0) return;
  if (++pendingInTuple_ == open_.tuple) pendingInTuple_ = 0;
}

// The number's value as its own token would have it: in a float list an
// integer token is an integer converted to float.
bool NumberRuns::Convert(const char* text, std::size_t length, bool integer, std::size_t index) {
  if (open_.integers) return integer && integerValue_(text, length, integers_[index]);
  if (!integer) return FloatTokenValue(text, length, floats_[index]);
  std::int32_t value = 0;
  if (!integerValue_(text, length, value)) return false;
  floats_[index] = static_cast<float>(value);
  return true;
}

std::size_t NumberRuns::Read(const char* text, const char* end, std::size_t& lines) {
  std::size_t count = 0;
  std::size_t taken = 0;  // the length, numbers and line feeds of the whole tuples
  std::size_t takenCount = 0;
  std::size_t takenLines = 0;
  std::size_t linesSoFar = 0;
  int inTuple = 0;
  const char* p = text;
  while (count != kRoom) {
    bool integer = true;
    const char* numberEnd = NumberEnd(p, end, integer);
    if (numberEnd == nullptr || !Convert(p, static_cast<std::size_t>(numberEnd - p), integer, count)) break;
    ++count;
    if (++inTuple == open_.tuple) {
      inTuple = 0;
      taken = static_cast<std::size_t>(numberEnd - text);
      takenCount = count;
      takenLines = linesSoFar;
    }
    for (p = numberEnd; p != end && IsSeparator(*p); ++p) linesSoFar += *p == '\n' ? 1 : 0;
  }
  if (takenCount == 0) return 0;
  run_ = open_;
  waiting_ = takenCount;
  lines = takenLines;
  return taken;
}

bool NumberRuns::ExtendMatch(char* text, int& length, char*& position, char& held, const char* bufferEnd,
                             std::size_t& lines) {
  *position = held;
  const std::size_t taken = Read(text, bufferEnd, lines);
  if (taken == 0) {
    *position = '\0';
    return false;
  }
  position = text + taken;
  held = *position;
  *position = '\0';
  length = static_cast<int>(taken);
  return true;
}

NumberRun NumberRuns::Take() {
  NumberRun run;
  run.shape = run_;
  run.floats = floats_;
  run.integers = integers_;
  run.count = waiting_;
  waiting_ = 0;
  return run;
}
