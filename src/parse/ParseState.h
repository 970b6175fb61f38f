// ParseState: what the parse of one file works with besides its tree: the
// node and group stacks, the root Group the grammar adds to, and the value
// pools. The read driver owns one per file and hands it to the scanner
// (ParseScanner::State) and to ParseScope; the grammar reaches it through
// its scanner.
#ifndef TESSARO_PARSESTATE_H
#define TESSARO_PARSESTATE_H

#include <cstdint>
#include <optional>

#include "ParseStack.h"
#include "ValuePool.h"

class SFNodeBase;

struct ParseState {
  ParseStack nodeStack;
  ParseStack groupStack;
  // The root Group of the parse in progress; the tree is the driver's.
  SFNodeBase* root = nullptr;
  ValuePools pools;
  // ErrorManager::OutOfMemoryEvents() when the parse began.
  std::uint64_t outOfMemoryEventsAtStart = 0;
  // The line where the grammar stopped, reported once it has returned.
  std::optional<std::int32_t> stopLine;

  // Forgets where the parse stood; the tree and the pools stay.
  void Reset();
};

#endif
