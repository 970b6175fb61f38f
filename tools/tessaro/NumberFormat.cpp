// Number text for the dump and the summary.
#include "NumberFormat.h"

#include <cmath>
#include <cstdio>

void AppendNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";  // printf may write "-nan" for some NaNs
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  char text[32];
  // A value that rounds to zero at this precision is still printed by %g
  // (1e-30); only the sign of an exact zero is dropped.
  const int length = std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
  if (length > 0) out.append(text, static_cast<std::size_t>(length));
}

void AppendTriple(std::string& out, double x, double y, double z) {
  out += '(';
  AppendNumber(out, x);
  out += ' ';
  AppendNumber(out, y);
  out += ' ';
  AppendNumber(out, z);
  out += ')';
}
