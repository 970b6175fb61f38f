// Formats message texts with the two conversions the string table uses, %s and
// %li, into a string that grows as needed: a long path or name is never cut.
// Which arguments a message takes is left to its caller.
#ifndef TESSARO_TEXTFORMAT_H
#define TESSARO_TEXTFORMAT_H

#include <initializer_list>
#include <string>
#include <string_view>

class FormatArgument {
public:
  // Implicit, so that calls read FormatText(format, {path}) and {line}.
  FormatArgument(std::string_view text) : text_(text) {}
  FormatArgument(const std::string& text) : text_(text) {}
  FormatArgument(const char* text) : text_(text != nullptr ? text : "") {}
  FormatArgument(long number) : number_(number), isNumber_(true) {}

  bool IsNumber() const { return isNumber_; }
  std::string_view Text() const { return text_; }
  long Number() const { return number_; }

private:
  std::string_view text_;
  long number_ = 0;
  bool isNumber_ = false;
};

// Replaces each conversion of format, left to right, by the next argument:
// %s by a text, %li (also %ld, %d, %i) by a number in decimal; %% gives %.
// A conversion without a matching argument (none left, or of the other kind)
// becomes empty; any other % sequence is copied as written.
std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments);

#endif
