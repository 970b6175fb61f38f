// The VRML 1 scanner as the grammar sees it: the next token, the value it
// carries and the line being read. Attaching a file is Vrml1Reader.h's
// Vrml1RestartScanner; the lexical rules are in Vrml1Scanner.l.
#ifndef TESSARO_VRML1SCANNER_H
#define TESSARO_VRML1SCANNER_H

#include <cstddef>
#include <cstdint>

#include "NumberRuns.h"
#include "Vrml1Reader.h"

class FlexScanner;
class TypeBase;

// The line being read, from 1; Vrml1Parse sets it before each parse.
extern std::int32_t Vrml1LineNumber;
// The value object of the last literal or identifier token; whoever takes
// the token takes the object (and sets this back to null). Keyword and
// punctuation tokens leave it alone.
extern TypeBase* Vrml1TokenValue;

// The code of the next token (Vrml1Tokens.h), 0 at the end of input, after a
// rejected literal and when memory ran out.
int Vrml1NextToken();

// The numbers of the last TOK_V1_FLOAT_RUN or TOK_V1_INT32_RUN, which the
// grammar takes once (NumberRuns.h); count 0 when no run waits.
NumberRun Vrml1TakeRun();

// True once the scanner ran out of memory in this read; it then gives end of
// input until it is restarted, and the parse counts as stopped.
bool Vrml1ScannerFailed();

// The runtime under this scanner; the parse ends with its EndParse.
FlexScanner& Vrml1Scanner();

// Test hook: a block of the scanner's buffer larger than bytes cannot be
// allocated, as if memory were exhausted. 0 restores the normal limit.
void Vrml1SetScannerAllocationLimit(std::size_t bytes);

#endif
