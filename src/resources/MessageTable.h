// The library's message string table: the English text of every message id.
// Lookup behaves like a string resource load: an id without text gives the
// empty string. Formatting and composing reports is left to src/errors.
#ifndef TESSARO_MESSAGETABLE_H
#define TESSARO_MESSAGETABLE_H

#include <cstdint>
#include <string>

#include "MessageIds.h"

// The text of id, or the empty string when the table has none.
std::string LookupMessageText(std::uint32_t id);

#endif
