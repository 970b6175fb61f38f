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

ParseScope::ParseScope(ParseState& parse, FileNodes& nodes, SFNodeBase** root, Stacks stacks,
                       FlexScanner& scanner)
    : parse_(parse), nodes_(nodes), scanner_(scanner) {
  Forget();
  parse_.outOfMemoryEventsAtStart = TheErrorManager().OutOfMemoryEvents();
  nodes_.protos.Clear();
  ready_ = Begin(root, stacks);
}

ParseScope::~ParseScope() {
  Forget();
  // The declarations stay until the file's read ends: EXTERNPROTO instances
  // are expanded after the parse, and other files' may copy from them.
  nodes_.protos.EndParse();
  scanner_.EndParse();
}

void ParseScope::Forget() {
  parse_.Reset();
  nodes_.defScope.ResetScopes();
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
  const bool groups = stacks == Stacks::NodesAndGroups;
  if (!parse_.nodeStack.Push(tree) || (groups && !parse_.groupStack.Push(tree)) || !nodes_.defScope.PushScope()) {
    ReportOutOfMemory();
    return false;
  }
  parse_.root = tree;
  return true;
}

std::int32_t ParseScope::Result(std::int32_t grammarResult) const {
  const ParseState& parse = parse_;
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

void NoteGrammarStop(ParseState& parse, std::int32_t line) { parse.stopLine = line; }

void* AllocateParserStack(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) ReportOutOfMemory();
  return block;
}
