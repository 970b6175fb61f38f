// ParseScanner: a flex scanner of one parse as its grammar sees it: the next
// token, the value it carries, the line being read and the runs of numbers it
// reads whole. Everything it keeps is its own State (flex's extra data), so
// two scanners never share anything. Each language derives its scanner
// (Vrml1Scanner, Vrml2Scanner) and gives it its flex runtime and the tokens
// that open its numeric lists; the lexical rules are in its .l file.
#ifndef TESSARO_PARSESCANNER_H
#define TESSARO_PARSESCANNER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "NumberRuns.h"

class FlexScanner;
class TextFile;
class ThreadPool;
class TypeBase;
struct ParseState;

class ParseScanner {
public:
  // What a scanner keeps; a language's state derives from it and holds the
  // runtime.
  struct State {
    // The scanner of parse, which must outlive it: identifiers are
    // classified against the top of its node stack, numbers come from its
    // pools.
    State(FlexScanner& flex, NumberRuns::IntegerValue integerValue, ParseState& parse);
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    FlexScanner& runtime;  // the derived state's
    NumberRuns runs;
    ParseState& parse;
    std::int32_t line = 1;
    TypeBase* tokenValue = nullptr;
  };

  virtual ~ParseScanner();
  ParseScanner(const ParseScanner&) = delete;
  ParseScanner& operator=(const ParseScanner&) = delete;

  // Makes stream the input from its current position, from line 1; whatever
  // was buffered from an earlier stream is dropped. Long numeric lists are
  // converted over pool's threads.
  void Restart(TextFile* stream, ThreadPool& pool);
  // The parse is over: the room the numbers took goes back.
  void EndScan();

  // The code of the next token, 0 at the end of input, after a rejected
  // literal and when memory ran out.
  int NextToken();
  // The value object of the last literal or identifier token, now the
  // caller's; null once taken. Keyword and punctuation tokens leave it alone.
  TypeBase* TakeTokenValue();
  // The numbers of the last run token, which the grammar takes once
  // (NumberRuns.h); count 0 when no run waits.
  NumberRun TakeRun();
  // The line being read, from 1.
  std::int32_t Line() const { return state_->line; }
  // The parse the scanner works for (its node stack, pools and stop line).
  ParseState& Parse() const { return state_->parse; }
  // True once the scanner ran out of memory since its restart; it then gives
  // end of input until it is restarted, and the parse counts as stopped.
  bool Failed() const;

  // The runtime under this scanner; the parse ends with its EndParse.
  FlexScanner& Runtime() { return state_->runtime; }

  // Test hook: a block of the scanner's buffer larger than bytes cannot be
  // allocated, as if memory were exhausted. 0 restores the normal limit.
  void SetAllocationLimit(std::size_t bytes);

protected:
  // follow: how the language's open numeric list follows the token codes the
  // grammar receives (NumberRuns::Bracket, Number, Named).
  using FollowToken = void (*)(NumberRuns& runs, int code);
  ParseScanner(std::unique_ptr<State> state, FollowToken follow);

private:
  std::unique_ptr<State> state_;
  FollowToken follow_;
};

#endif
