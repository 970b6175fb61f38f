// Vrml1Scanner: the VRML 1 scanner of one parse (ParseScanner.h); its
// token codes are Vrml1Tokens.h's, its lexical rules Vrml1Scanner.l.
#ifndef TESSARO_VRML1SCANNER_H
#define TESSARO_VRML1SCANNER_H

#include "ParseScanner.h"

class Vrml1Scanner final : public ParseScanner {
public:
  // The scanner of parse, which must outlive it (ParseScanner::State).
  explicit Vrml1Scanner(ParseState& parse);

  // Its state, with the flex runtime (Vrml1Scanner.l).
  struct State;
};

#endif
