// The message formatter: a small, bounded-by-construction stand-in for the
// printf family. It reads only the arguments it was given, so a message with
// more conversions than arguments cannot read past them.
#include "TextFormat.h"

namespace {

// The length of the conversion that starts at format[at] (just after '%'),
// 0 when it is none of ours.
std::size_t ConversionLength(std::string_view format, std::size_t at, bool& isNumber) {
  const std::string_view rest = format.substr(at);
  isNumber = false;
  if (rest.substr(0, 1) == "s") return 1;
  isNumber = true;
  if (rest.substr(0, 2) == "li" || rest.substr(0, 2) == "ld") return 2;
  if (rest.substr(0, 1) == "d" || rest.substr(0, 1) == "i") return 1;
  return 0;
}

void AppendArgument(std::string& out, const FormatArgument* argument, bool wantNumber) {
  if (argument == nullptr || argument->IsNumber() != wantNumber) return;
  if (wantNumber) {
    out += std::to_string(argument->Number());
  } else {
    out += argument->Text();
  }
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 64);
  const FormatArgument* next = arguments.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    out += format.substr(i, percent == std::string_view::npos ? percent : percent - i);
    if (percent == std::string_view::npos) break;
    if (percent + 1 < format.size() && format[percent + 1] == '%') {
      out += '%';
      i = percent + 2;
      continue;
    }
    bool isNumber = false;
    const std::size_t length = ConversionLength(format, percent + 1, isNumber);
    if (length == 0) {
      out += '%';
      i = percent + 1;
      continue;
    }
    AppendArgument(out, next != arguments.end() ? next : nullptr, isNumber);
    if (next != arguments.end()) ++next;
    i = percent + 1 + length;
  }
  return out;
}
