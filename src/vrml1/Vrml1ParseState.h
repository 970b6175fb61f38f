// Vrml1ParseState: what only a VRML 1 parse keeps: the property state stack,
// the unknown field whose report waits for the token after its value, and the
// recorded source of the nodes DEF names, which USE builds again.
// The read driver owns one per file and makes it current
// (Vrml1ParseBinding); CurrentVrml1StateStack() reaches the current one.
#ifndef TESSARO_VRML1PARSESTATE_H
#define TESSARO_VRML1PARSESTATE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SFString.h"
#include "ScopedCurrent.h"
#include "Vrml1SourceTree.h"
#include "Vrml1StateStack.h"

class SFNodeBase;

struct Vrml1ParseState {
  Vrml1StateStack stateStack;
  // Null when no report waits.
  std::unique_ptr<SFString> waitingField;
  Vrml1SourceRecorder sources;
  // Each open translated node with the VRML 1 type name the file wrote for
  // it, innermost last: several names make one node type, and reports name
  // the one written.
  std::vector<std::pair<const SFNodeBase*, std::string>> openTypes;
};

using Vrml1ParseBinding = ScopedCurrent<Vrml1ParseState>;

// The VRML 1 state of the file being read.
inline Vrml1ParseState& CurrentVrml1Parse() { return Vrml1ParseBinding::Get(); }

#endif
