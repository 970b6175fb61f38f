// Number conversion of token text, with the C library's sscanf semantics in
// the C locale (including its overflow and underflow results), whatever
// locale the host has set. Texts in the shapes the scanners produce take a
// fast path proven equal to sscanf; anything else is handed to sscanf itself
// under the C locale. The value classes apply their own rules on top.
#ifndef TESSARO_NUMBERTEXT_H
#define TESSARO_NUMBERTEXT_H

#include <cstddef>
#include <cstdint>

// Longest text any number conversion accepts.
constexpr std::size_t kMaxNumberText = 50;

// What a text gives: a value, no number at all, or a number the value's type
// cannot hold.
enum class NumberStatus { Valid, Malformed, OutOfRange };

// Each converts a text of at most kMaxNumberText characters (need not end
// with NUL). Unless Malformed, value is what sscanf(text, format, &value)
// gives in the C locale, and Malformed is exactly when that sscanf fails.
// OutOfRange: for floats, a number beyond the largest float (sscanf gives an
// infinity); for integers, one that 32 bits hold neither signed nor
// unsigned, outside -2^31 to 2^32 - 1 (sscanf keeps its low 32 bits). From
// 2^31 up a Valid integer is its 32-bit pattern, as 0xFFFFFFFF is -1.
NumberStatus ScanFloat(const char* text, std::size_t length, float& value);        // "%f"
NumberStatus ScanDecimal(const char* text, std::size_t length, std::int32_t& value);  // "%d"
NumberStatus ScanHex(const char* text, std::size_t length, std::int32_t& value);      // "%x"
NumberStatus ScanInteger(const char* text, std::size_t length, std::int32_t& value);  // "%i"
// count (2 to 4) floats as "%f%f..." converts them; Malformed unless all
// convert, OutOfRange when one is beyond the largest float.
NumberStatus ScanFloats(const char* text, std::size_t length, float* values, int count);

#endif
