// Building token values, and reporting the ones that cannot be built.
#include "ScanActions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "CharacterSource.h"
#include "ErrorManager.h"
#include "IdentifierClassifier.h"
#include "ParseStack.h"
#include "SFBool.h"
#include "SFFloat.h"
#include "SFIntBase.h"
#include "SFString.h"
#include "ValuePool.h"

namespace {

// Scanners run inside grammar actions, which no exception may leave.
void ReportRejected(std::int32_t line, MessageId message) noexcept {
  try {
    AddLineReport(ReportKind::Syntax, line, LoadMessage(message));
  } catch (const std::bad_alloc&) {
  }
}

// The number without its plus sign: "+X" means what "X" means.
void SkipPlus(const char*& text, std::size_t& length) {
  if (length > 1 && text[0] == '+') {
    ++text;
    --length;
  }
}

// The lexeme with its escapes resolved: a backslash before a double quote or
// a backslash stands for that character; before any other it is itself.
std::string Unescaped(const char* text, std::size_t length) {
  std::string plain;
  plain.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const bool escape = text[i] == '\\' && i + 1 < length && (text[i + 1] == '"' || text[i + 1] == '\\');
    if (escape) ++i;
    plain += text[i];
  }
  return plain;
}

// Strings and words are SFStrings set by set(string).
template <class Set>
int ScanText(std::int32_t line, int token, TypeBase*& value, Set set) {
  value = nullptr;
  std::unique_ptr<SFString> string(new (std::nothrow) SFString());
  if (!string) {
    ReportOutOfMemory();
    return 0;
  }
  bool stored = false;
  try {
    stored = set(*string);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  if (!stored) {
    string.reset();
    ReportRejected(line, kMsgBadString);
    return 0;
  }
  value = string.release();
  return token;
}

// Numbers and booleans come from the value pool: one per token adds up.
template <class Value>
int ScanLiteral(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                MessageId rejected, TypeBase*& value) {
  value = nullptr;
  Value* literal = AcquireValue(pools, Value());
  if (literal == nullptr) {
    ReportOutOfMemory();
    return 0;
  }
  if (!literal->SetFromText(text, length)) {
    RecycleValue(pools, literal);
    ReportRejected(line, rejected);
    return 0;
  }
  value = literal;
  return token;
}

// The reports of a number its class rejects: one for a text that is no
// number, one for a number the class cannot hold.
struct RejectedNumber {
  MessageId malformed;
  MessageId outOfRange;
};
constexpr RejectedNumber kIntegerMessages{kMsgBadInteger, kMsgIntegerOutOfRange};
constexpr RejectedNumber kFloatMessages{kMsgBadFloat, kMsgFloatOutOfRange};

template <class Value>
int ScanNumber(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
               const RejectedNumber& messages, TypeBase*& value) {
  value = nullptr;
  decltype(Value().Get()) number{};
  const NumberStatus status = Value::FromText(text, length, number);
  if (status != NumberStatus::Valid) {
    ReportRejected(line, status == NumberStatus::OutOfRange ? messages.outOfRange : messages.malformed);
    return 0;
  }
  Value* literal = AcquireValue(pools, Value(number));
  if (literal == nullptr) {
    ReportOutOfMemory();
    return 0;
  }
  value = literal;
  return token;
}

}  // namespace

int ScanInt32Token(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                   TypeBase*& value) {
  SkipPlus(text, length);
  return ScanNumber<SFInt32>(pools, text, length, line, token, kIntegerMessages, value);
}

int ScanLongToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value) {
  SkipPlus(text, length);
  return ScanNumber<SFLong>(pools, text, length, line, token, kIntegerMessages, value);
}

int ScanFloatToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                   TypeBase*& value) {
  SkipPlus(text, length);
  return ScanNumber<SFFloat>(pools, text, length, line, token, kFloatMessages, value);
}

int ScanBoolToken(ValuePools& pools, const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value) {
  return ScanLiteral<SFBool>(pools, text, length, line, token, kMsgBadBoolean, value);
}


int ScanStringToken(const char* text, std::size_t length, std::int32_t& line, int token,
                    TypeBase*& value) {
  const bool escaped = std::memchr(text, '\\', length) != nullptr;
  const bool standIns = CharacterSource::HasStandIns(text, length);
  const int code = ScanText(line, token, value, [&](SFString& string) {
    if (!escaped && !standIns) return string.SetFromToken(text, length, true);
    if (!standIns) return string.SetFromToken(Unescaped(text, length), true);
    const std::string bytes = CharacterSource::RestoreBytes(text, length);
    return string.SetFromToken(escaped ? Unescaped(bytes.data(), bytes.size()) : bytes, true);
  });
  if (code != 0) line = AdvanceLine(line, static_cast<std::size_t>(std::count(text, text + length, '\n')));
  return code;
}

int ScanWordToken(const char* text, std::size_t length, std::int32_t line, int token,
                  TypeBase*& value) {
  return ScanText(line, token, value, [&](SFString& string) { return string.SetFromText(text, length); });
}

int ScanIdentifierToken(const char* text, std::size_t length, std::int32_t line,
                        const IdentifierClassifier& classifier, SFNodeBase* innermost, TypeBase*& value) {
  value = nullptr;
  std::unique_ptr<SFString> name(new (std::nothrow) SFString());
  if (!name) {
    ReportOutOfMemory();
    return 0;
  }
  if (!name->SetFromText(text, length)) {
    name.reset();
    ReportRejected(line, kMsgBadString);
    return 0;
  }
  const int token = classifier.Classify(innermost, name->GetText());
  value = name.release();
  return token;
}

bool Int32TokenValue(const char* text, std::size_t length, std::int32_t& value) {
  SkipPlus(text, length);
  return SFInt32::FromText(text, length, value) == NumberStatus::Valid;
}

bool LongTokenValue(const char* text, std::size_t length, std::int32_t& value) {
  SkipPlus(text, length);
  return SFLong::FromText(text, length, value) == NumberStatus::Valid;
}

bool FloatTokenValue(const char* text, std::size_t length, float& value) {
  SkipPlus(text, length);
  return SFFloat::FromText(text, length, value) == NumberStatus::Valid;
}

std::int32_t AdvanceLine(std::int32_t line, std::size_t count) {
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  if (count >= static_cast<std::size_t>(kLast - line)) return kLast;
  return line + static_cast<std::int32_t>(count);
}
