// Expected report texts made from the message table, as the host reads them
// (one report a line), so that tests name a message by its id instead of
// repeating its text.
#ifndef TESSARO_TESTS_REPORTTEXTS_H
#define TESSARO_TESTS_REPORTTEXTS_H

#include <string>

#include "MessageIds.h"

namespace report {

// A report without a line: the message's text and a line break.
std::string Plain(MessageId id);
std::string Plain(MessageId id, const std::string& argument);
// A report of a line: "Line 3:  " and the message.
std::string AtLine(long line, MessageId id);
std::string AtLine(long line, MessageId id, const std::string& argument);
std::string AtLine(long line, MessageId id, const std::string& field, const std::string& type);
// A line report whose message the host does not see (only its line).
std::string LineOnly(long line);
// A line report of a text that is not in the table.
std::string AtLineText(long line, const std::string& text);

// The reports every reader gives.
// The syntax stop, with the line of the token the parse stopped at.
inline std::string SyntaxError(long line) { return AtLine(line, kMsgInvalidVrml); }
// The stop of a parse whose nesting filled the parser's stacks, at the line
// where they filled.
inline std::string NestedTooDeeply(long line) { return AtLine(line, kMsgNestedTooDeeply); }
inline std::string InternalError() { return Plain(kMsgInternalError); }
inline std::string OutOfMemory() { return Plain(kMsgInsufficientMemory); }
inline std::string UnsupportedNode(long line, const std::string& type) {
  return AtLine(line, kMsgUnsupportedNode, type);
}
inline std::string UnsupportedField(long line, const std::string& field, const std::string& type) {
  return AtLine(line, kMsgUnsupportedField, field, type);
}
// A word that is not one of an enum or bit-mask field's words.
std::string UnknownWord(long line, const std::string& word, const std::string& field, const std::string& type);

}  // namespace report

#endif
