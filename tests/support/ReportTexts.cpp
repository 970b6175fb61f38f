// Report lines composed from the message table the importer itself uses.
#include "ReportTexts.h"

#include "MessageTable.h"
#include "TextFormat.h"

namespace report {

namespace {

std::string Prefix(long line) { return FormatText(LookupMessageText(kMsgLinePrefix), {line}); }

}  // namespace

std::string Plain(MessageId id) { return LookupMessageText(id) + "\n"; }

std::string Plain(MessageId id, const std::string& argument) {
  return FormatText(LookupMessageText(id), {argument}) + "\n";
}

std::string AtLine(long line, MessageId id) { return Prefix(line) + Plain(id); }

std::string AtLine(long line, MessageId id, const std::string& argument) {
  return Prefix(line) + Plain(id, argument);
}

std::string AtLine(long line, MessageId id, const std::string& field, const std::string& type) {
  return Prefix(line) + FormatText(LookupMessageText(id), {field, type}) + "\n";
}

std::string UnknownWord(long line, const std::string& word, const std::string& field, const std::string& type) {
  return Prefix(line) + FormatText(LookupMessageText(kMsgUnknownWord), {word, field, type}) + "\n";
}

std::string LineOnly(long line) { return Prefix(line) + "\n"; }

std::string AtLineText(long line, const std::string& text) { return Prefix(line) + text + "\n"; }

}  // namespace report
