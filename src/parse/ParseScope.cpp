// ParseScope: the setup and teardown both readers share.
#include "ParseScope.h"

#include <cstdlib>
#include <new>

#include "DefScopeHandler.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "FlexScanner.h"
#include "ParseState.h"
#include "SFNode.h"

namespace {

// What a parse leaves behind, whatever its outcome: the bindings go, the
// nodes they named stay with the tree or with DiscardedNodes.
void ForgetParse() {
  CurrentParse().Reset();
  CurrentFileNodes().defScope.ResetScopes();
}

}  // namespace

ParseScope::ParseScope(SFNodeBase** root, Stacks stacks, FlexScanner& scanner) : scanner_(scanner) {
  ForgetParse();
  CurrentParse().outOfMemoryEventsAtStart = TheErrorManager().OutOfMemoryEvents();
  CurrentFileNodes().protos.Clear();
  ready_ = Begin(root, stacks);
}

ParseScope::~ParseScope() {
  ForgetParse();
  // The declarations stay until the file's read ends: EXTERNPROTO instances
  // are expanded after the parse, and other files' may copy from them.
  CurrentFileNodes().protos.EndParse();
  scanner_.EndParse();
}

bool ParseScope::Begin(SFNodeBase** root, Stacks stacks) {
  if (root == nullptr) {
    ReportInternalError();
    return false;
  }
  auto* tree = new (std::nothrow) SFNode(NodeTypeId::Group);
  *root = tree;
  if (tree == nullptr) {
    ReportOutOfMemory();
    return false;
  }
  ParseState& parse = CurrentParse();
  const bool groups = stacks == Stacks::NodesAndGroups;
  if (!parse.nodeStack.Push(tree) || (groups && !parse.groupStack.Push(tree)) ||
      !CurrentFileNodes().defScope.PushScope()) {
    ReportOutOfMemory();
    return false;
  }
  parse.root = tree;
  return true;
}

std::int32_t ParseScope::Result(std::int32_t grammarResult) const {
  const ParseState& parse = CurrentParse();
  const bool memoryRanOut = TheErrorManager().OutOfMemoryEvents() != parse.outOfMemoryEventsAtStart;
  if (parse.stopLine.has_value() && !memoryRanOut) {
    const MessageId message = grammarResult == 2 ? kMsgNestedTooDeeply : kMsgInvalidVrml;
    try {
      AddLineReport(ReportKind::Fatal, *parse.stopLine, LoadMessage(message));
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
    }
  }
  return grammarResult == 0 && scanner_.Failed() ? 1 : grammarResult;
}

void NoteGrammarStop(std::int32_t line) { CurrentParse().stopLine = line; }

void* AllocateParserStack(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) ReportOutOfMemory();
  return block;
}
