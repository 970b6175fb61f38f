// Forgetting where a parse stood.
#include "ParseState.h"

void ParseState::Reset() {
  nodeStack.Clear();
  groupStack.Clear();
  root = nullptr;
  stopLine.reset();
}
