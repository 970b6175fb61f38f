// The token actions both scanners share: each builds the value object of one
// literal or identifier token and returns its token code. A literal that its
// value class rejects is reported (kind Syntax, with the line and the message
// of that class; a number too large for its class has a message of its own)
// and an object that cannot be allocated is reported as exhausted memory; both return 0, which ends the token stream. The patterns
// that decide what text reaches these actions are the scanners' own.
#ifndef TESSARO_SCANACTIONS_H
#define TESSARO_SCANACTIONS_H

#include <cstddef>
#include <cstdint>

class IdentifierClassifier;
class SFNodeBase;
class TypeBase;
class ValuePools;

// On success value receives the new object and the caller owns it; on
// failure value is null. A number's leading plus sign means nothing: the
// value is that of the text without it, whatever the class. Numbers and
// booleans come from pools, the parse's (ParseState::pools).
int ScanInt32Token(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                   TypeBase*& value);  // SFInt32 (VRML 2)
int ScanLongToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value);  // SFLong (VRML 1)
int ScanFloatToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                   TypeBase*& value);
int ScanBoolToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value);
// text is the whole lexeme, quotes included; the SFString holds what lies
// between them, with each backslash that escapes a double quote or a
// backslash removed (before any other character it stays) and each stand-in
// pair of the character source turned back into its byte. line advances by
// the line feeds inside, once the value is made.
int ScanStringToken(const char* text, std::size_t length, std::int32_t& line, int token,
                    TypeBase*& value);
// An SFString holding text as it stands: a string written without quotes.
int ScanWordToken(const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value);
// An SFString holding the identifier, and the code classifier gives it
// against innermost, the innermost open node (null: none).
int ScanIdentifierToken(const char* text, std::size_t length, std::int32_t line,
                        const IdentifierClassifier& classifier, SFNodeBase* innermost, TypeBase*& value);

// The value a number token's text gives its token, without the object: the
// same conversion (plus sign included) as the token actions above.
bool Int32TokenValue(const char* text, std::size_t length, std::int32_t& value);  // SFInt32
bool LongTokenValue(const char* text, std::size_t length, std::int32_t& value);   // SFLong
bool FloatTokenValue(const char* text, std::size_t length, float& value);

// line + count, held at the largest line number instead of overflowing.
std::int32_t AdvanceLine(std::int32_t line, std::size_t count);

#endif
