// Vrml2Scanner: the VRML 2 scanner of one parse (ParseScanner.h); its
// token codes are Vrml2Grammar.y's, its lexical rules Vrml2Scanner.l.
#ifndef TESSARO_VRML2SCANNER_H
#define TESSARO_VRML2SCANNER_H

#include "ParseScanner.h"

class Vrml2Scanner final : public ParseScanner {
public:
  // The scanner of parse, which must outlive it (ParseScanner::State).
  explicit Vrml2Scanner(ParseState& parse);
  // Classifies against openNodes; numbers come from the current parse.
  explicit Vrml2Scanner(const ParseStack& openNodes);

  // Its state, with the flex runtime (Vrml2Scanner.l).
  struct State;
};

#endif
