// ParseScanner: the token pump both languages' scanners share, over their
// own flex runtime and number runs.
#include "ParseScanner.h"

#include <utility>

#include "FlexScanner.h"
#include "ParseState.h"

ParseScanner::State::State(FlexScanner& flex, NumberRuns::IntegerValue integerValue, ParseState& of)
    : runtime(flex), runs(integerValue), parse(of) {}

ParseScanner::ParseScanner(std::unique_ptr<State> state, FollowToken follow)
    : state_(std::move(state)), follow_(follow) {}

ParseScanner::~ParseScanner() = default;

void ParseScanner::Restart(TextFile* stream, ThreadPool& pool) {
  state_->line = 1;
  state_->runs.Reset(pool);
  state_->runtime.Restart(stream);
}

void ParseScanner::EndScan() { state_->runs.Release(); }

int ParseScanner::NextToken() {
  const int code = state_->runtime.NextToken(state_->tokenValue);
  follow_(state_->runs, code);
  return code;
}

TypeBase* ParseScanner::TakeTokenValue() { return std::exchange(state_->tokenValue, nullptr); }

NumberRun ParseScanner::TakeRun() { return state_->runs.Take(); }

bool ParseScanner::Failed() const { return state_->runtime.Failed(); }

void ParseScanner::SetAllocationLimit(std::size_t bytes) { state_->runtime.SetAllocationLimit(bytes); }
