// The current parse's state and the accessors that forward to it.
#include "ParseState.h"

void ParseState::Reset() {
  nodeStack.Clear();
  groupStack.Clear();
  root = nullptr;
  stopLine.reset();
}

ParseStack& NodeStack() { return CurrentParse().nodeStack; }

ParseStack& GroupStack() { return CurrentParse().groupStack; }
