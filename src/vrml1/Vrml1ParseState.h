// Vrml1ParseState: what only a VRML 1 parse keeps: the property state stack,
// the unknown field whose report waits for the token after its value, and the
// recorded source of the nodes DEF names, which USE builds again. The read
// driver owns one per file; Vrml1ParseContext names it beside the file's
// other state for the grammar's actions.
#ifndef TESSARO_VRML1PARSESTATE_H
#define TESSARO_VRML1PARSESTATE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SFString.h"
#include "Vrml1SourceTree.h"
#include "Vrml1StateStack.h"

class SFNodeBase;
struct FileNodes;
struct ParseState;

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

// Everything one VRML 1 parse works on, all of it one file's: its stacks,
// root and value pools; its DEF names and placed and dropped nodes; its
// VRML 1 state. The parse's caller owns the three; this only names them.
struct Vrml1ParseContext {
  ParseState& parse;
  FileNodes& nodes;
  Vrml1ParseState& vrml1;
};

#endif
