// ASCII case folding for the few case-insensitive tests the importer makes
// (file headers, url prefixes). Other bytes pass unchanged, so multibyte text
// keeps its bytes; names in scenes are compared exactly elsewhere.
#ifndef TESSARO_ASCIICASE_H
#define TESSARO_ASCIICASE_H

#include <string>
#include <string_view>

char AsciiUpper(char c);
void AsciiUpperInPlace(std::string& text);
// True when a and b have the same length and equal letters, ignoring ASCII case.
bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b);
// True when text starts with prefix, ignoring ASCII case.
bool AsciiStartsWithIgnoringCase(std::string_view text, std::string_view prefix);

#endif
