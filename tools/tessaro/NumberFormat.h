// The one way the dump and the summary write numbers, so that their text is
// the same on every platform and compiler: six significant digits, no
// negative zero, and one spelling for non-finite values.
#ifndef TESSARO_TOOL_NUMBERFORMAT_H
#define TESSARO_TOOL_NUMBERFORMAT_H

#include <string>

// Appends value as "%.6g" would, with -0 as "0", NaN as "nan" and the
// infinities as "inf" and "-inf".
void AppendNumber(std::string& out, double value);
// Appends "(x y z)".
void AppendTriple(std::string& out, double x, double y, double z);

#endif
