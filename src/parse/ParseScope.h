// ParseScope: one parse of one file, as both readers set it up and tear it
// down: a new root Group at the bottom of the node stack (and of the group
// stack for VRML 1) and a fresh DEF scope; at the end
// the parse state is forgotten and the scanner's grown buffer given back.
// The tree stays the caller's, whatever happened.
#ifndef TESSARO_PARSESCOPE_H
#define TESSARO_PARSESCOPE_H

#include <cstddef>
#include <cstdint>

class FlexScanner;
class SFNodeBase;
struct FileNodes;
struct ParseState;

class ParseScope {
public:
  enum class Stacks { Nodes, NodesAndGroups };

  // The parse of parse and nodes, the file's, which must outlive the scope.
  // *root receives the new root Group, null when it could not be allocated.
  // A failure to begin is reported; Ready() then says false.
  ParseScope(ParseState& parse, FileNodes& nodes, SFNodeBase** root, Stacks stacks, FlexScanner& scanner);
  ~ParseScope();
  ParseScope(const ParseScope&) = delete;
  ParseScope& operator=(const ParseScope&) = delete;

  bool Ready() const { return ready_; }
  // The parse's result: the grammar's, or 1 when the scanner ran out of
  // memory and so ended the input early. Reports the stop the grammar noted,
  // with its line: nesting too deep for result 2, else a syntax error; none
  // once memory ran out during the parse, as the stop follows from that,
  // which has been reported.
  std::int32_t Result(std::int32_t grammarResult) const;

private:
  bool Begin(SFNodeBase** root, Stacks stacks);
  // What a parse leaves behind, whatever its outcome: the bindings go, the
  // nodes they named stay with the tree or with DiscardedNodes.
  void Forget();

  ParseState& parse_;
  FileNodes& nodes_;
  FlexScanner& scanner_;
  bool ready_ = false;
};

// The grammars' yyerror: the parse stops at line, at a syntax error or
// because its nesting filled the parser's stacks (bison's result 2). Kept
// in parse.stopLine, which ParseScope::Result reports.
void NoteGrammarStop(ParseState& parse, std::int32_t line);

// The grammars' stack allocation (YYMALLOC): malloc that reports when
// memory runs out, so that the full stack bison then reports is not taken
// for deep nesting.
void* AllocateParserStack(std::size_t bytes);

#endif
