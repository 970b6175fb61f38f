// Vrml2Scanner: the VRML 2 scanner of one parse (ParseScanner.h); its
// token codes are Vrml2Grammar.y's, its lexical rules Vrml2Scanner.l.
#ifndef TESSARO_VRML2SCANNER_H
#define TESSARO_VRML2SCANNER_H

#include "ParseScanner.h"

class Vrml2Scanner final : public ParseScanner {
public:
  // The scanner of parse, which must outlive it: identifiers are classified
  // against its node stack, numbers come from its pools.
  explicit Vrml2Scanner(ParseState& parse);

  // Its state, with the flex runtime (Vrml2Scanner.l).
  struct State;
};

#endif
