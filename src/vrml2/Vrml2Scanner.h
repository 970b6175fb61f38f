// The VRML 2 scanner as the grammar sees it: the next token, the value it
// carries and the line being read. Attaching a file is Vrml2Reader.h's
// Vrml2RestartScanner; the lexical rules are in Vrml2Scanner.l.
#ifndef TESSARO_VRML2SCANNER_H
#define TESSARO_VRML2SCANNER_H

#include <cstddef>
#include <cstdint>

#include "NumberRuns.h"
#include "Vrml2Reader.h"

class FlexScanner;
class TypeBase;

// The line being read, from 1; Vrml2Parse sets it before each parse.
extern std::int32_t Vrml2LineNumber;
// The value object of the last literal or identifier token; whoever takes
// the token takes the object (and should set this back to null). Keyword
// and punctuation tokens leave it alone.
extern TypeBase* Vrml2TokenValue;

// The code of the next token (Vrml2Grammar.y lists them), 0 at the end of
// input, after a rejected literal and when memory ran out.
int Vrml2NextToken();

// The numbers of the last TOK_FLOAT_RUN or TOK_INT32_RUN, which the grammar
// takes once (NumberRuns.h); count 0 when no run waits.
NumberRun Vrml2TakeRun();

// The runtime under this scanner; the parse ends with its EndParse.
FlexScanner& Vrml2Scanner();

// Test hook: a block of the scanner's buffer larger than bytes cannot be
// allocated, as if memory were exhausted. 0 restores the normal limit.
void Vrml2SetScannerAllocationLimit(std::size_t bytes);

#endif
