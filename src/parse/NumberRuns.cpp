// NumberRuns: following the open list, and reading a run of plain numbers,
// in chunks over threads when it is long.
#include "NumberRuns.h"

#include <atomic>
#include <functional>
#include <new>

#include "CharacterSource.h"
#include "ThreadPool.h"
#include "ScanActions.h"

namespace {

// Chunks are cut at multiples of kUnit characters; a stage of a run goes
// over threads from two chunks of kMinChunkUnits (512 KiB, some 64K
// numbers) on, below which threads cost more than they save.
constexpr std::size_t kUnit = 4096;
constexpr std::size_t kMinChunkUnits = 64;
// How often, in numbers, a chunk looks whether an earlier one stopped.
constexpr std::size_t kStopCheck = 4096;

// The one place a run's chunks go over threads: work(begin, end) over units
// [begin, end) of [0, units), each call one chunk. Short texts, most runs,
// stay on this thread without asking how many threads there are.
template <class Work>
void ConvertInChunks(ThreadPool* pool, std::size_t units, const Work& work) {
  if (pool == nullptr || units < 2 * kMinChunkUnits) {
    work(0, units);
    return;
  }
  // By reference: the pass's function takes no heap block.
  pool->RunInChunks(units, kMinChunkUnits, std::cref(work));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n'; }
// After one of these a number token ends where the number does: no rule
// matches further.
bool EndsNumber(char c) { return IsSeparator(c) || c == ']' || c == '#'; }

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

// The end of the number at p, a sign, a mantissa ("1", "1.", "1.5", ".5")
// and an exponent ("e-3"), when a character that ends a number follows it
// before end; null otherwise, with atEnd set when the text ran out first.
// integer: neither full stop nor exponent.
const char* NumberEnd(const char* p, const char* end, bool& integer, bool& atEnd) {
  atEnd = false;
  if (p != end && (*p == '+' || *p == '-')) ++p;
  const char* digits = p;
  p = SkipDigits(p, end);
  bool mantissa = p != digits;
  integer = true;
  if (p != end && *p == '.') {
    integer = false;
    const char* fraction = ++p;
    p = SkipDigits(p, end);
    mantissa = mantissa || p != fraction;
  }
  if (p != end && mantissa && (*p == 'e' || *p == 'E')) {
    integer = false;
    if (++p != end && (*p == '+' || *p == '-')) ++p;
    const char* exponent = p;
    p = SkipDigits(p, end);
    if (p != end && p == exponent) return nullptr;
  }
  if (p == end) {
    atEnd = true;
    return nullptr;
  }
  return mantissa && EndsNumber(*p) ? p : nullptr;
}

// Where the chunk whose share starts at p begins: at the first token that
// starts at or after p, so that the chunk before reads a number that p cuts.
const char* ChunkStart(const char* p, const char* end) {
  while (p != end && !IsSeparator(*p)) ++p;
  while (p != end && IsSeparator(*p)) ++p;
  return p;
}

}  // namespace

void NumberRuns::Reset(ThreadPool& pool) {
  pool_ = &pool;
  named_ = RunShape();
  open_ = RunShape();
  pendingInTuple_ = 0;
  span_ = kFirstSpan;
  Release();
}

void NumberRuns::Release() {
  waiting_ = 0;
  chunks_ = std::vector<Chunk>();
  pieces_ = std::vector<NumberPiece>();
}

void NumberRuns::Named(RunShape field) {
  named_ = field;
  open_ = RunShape();
}

void NumberRuns::Bracket() {
  open_ = named_;
  named_ = RunShape();
  pendingInTuple_ = 0;
  span_ = kFirstSpan;
}

void NumberRuns::Number() {
  named_ = RunShape();
  if (open_.tuple == 0) return;
  if (++pendingInTuple_ == open_.tuple) pendingInTuple_ = 0;
}

// The number's value as its own token would have it: in a float list an
// integer token is an integer converted to float.
inline bool NumberRuns::Convert(const char* text, std::size_t length, bool integer, Chunk& chunk) const {
  if (open_.integers) return integer && integerValue_(text, length, chunk.integers.at[chunk.count]);
  if (!integer) return FloatTokenValue(text, length, chunk.floats.at[chunk.count]);
  std::int32_t whole = 0;
  if (!integerValue_(text, length, whole)) return false;
  chunk.floats.at[chunk.count] = static_cast<float>(whole);
  return true;
}

// The numbers that start in [begin, limit); the last may end beyond limit,
// never beyond end.
void NumberRuns::ReadChunk(Chunk& chunk, const char* text, const char* begin, const char* limit, const char* end,
                           std::size_t unit, FirstStop& firstStop, bool resume) const {
  chunk.read = true;
  chunk.stopped = false;
  chunk.atEnd = false;
  if (resume) {
    begin = text + chunk.stopAt;
  } else {
    chunk.count = 0;
    chunk.lines = 0;
  }
  const auto stop = [&chunk, text, unit, &firstStop](const char* at) {
    chunk.stopped = true;
    chunk.stopAt = static_cast<std::size_t>(at - text);
    std::size_t first = firstStop.load(std::memory_order_relaxed);
    while (unit < first && !firstStop.compare_exchange_weak(first, unit, std::memory_order_relaxed)) {
    }
  };
  try {
    // A number and its separator take two characters at least; the room
    // stays for the next run.
    const std::size_t most = chunk.count + static_cast<std::size_t>(limit - begin) / 2 + 1;
    if (open_.integers) {
      chunk.integers.Ensure(most, chunk.count);
    } else {
      chunk.floats.Ensure(most, chunk.count);
    }
  } catch (const std::bad_alloc&) {
    stop(begin);  // the run ends here; tokens read what follows
    return;
  }
  const char* p = begin;
  // Resumed where the text ended, perhaps among separators.
  for (; resume && p != end && IsSeparator(*p); ++p) chunk.lines += *p == '\n' ? 1 : 0;
  while (p < limit) {
    if (chunk.count % kStopCheck == 0 && firstStop.load(std::memory_order_relaxed) < unit) {
      chunk.stopped = true;  // an earlier chunk ends the run
      return;
    }
    bool integer = true;
    const char* numberEnd = NumberEnd(p, end, integer, chunk.atEnd);
    if (numberEnd == nullptr || !Convert(p, static_cast<std::size_t>(numberEnd - p), integer, chunk)) {
      stop(p);
      return;
    }
    chunk.ends[chunk.count % 4] = static_cast<std::size_t>(numberEnd - text);
    chunk.linesBefore[chunk.count % 4] = chunk.lines;
    ++chunk.count;
    for (p = numberEnd; p != end && IsSeparator(*p); ++p) chunk.lines += *p == '\n' ? 1 : 0;
  }
  if (p == end) {
    chunk.atEnd = true;
    stop(p);
  }
}

std::size_t NumberRuns::Read(const char* text, const char* end, std::size_t& lines, bool& atEnd, bool resume) {
  atEnd = false;
  waiting_ = 0;
  const std::size_t length = static_cast<std::size_t>(end - text);
  const std::size_t units = (length + kUnit - 1) / kUnit;
  if (units == 0) return 0;
  try {
    if (chunks_.size() < units) chunks_.resize(units);
    pieces_.reserve(units);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (std::size_t u = 0; u < units; ++u) chunks_[u].read = false;
  const auto start = [text, end, units](std::size_t unit) {
    if (unit == 0) return text;
    return unit == units ? end : ChunkStart(text + unit * kUnit, end);
  };
  // The first share on this thread alone, then the rest over threads.
  FirstStop firstStop(units);
  const std::size_t alone = units < kMinChunkUnits ? units : kMinChunkUnits;
  ReadChunk(chunks_[0], text, text, start(alone), end, 0, firstStop, resume);
  if (!chunks_[0].stopped) {
    ConvertInChunks(pool_, units - alone, [&](std::size_t begin, std::size_t limit) {
      ReadChunk(chunks_[alone + begin], text, start(alone + begin), start(alone + limit), end, alone + begin,
                firstStop, false);
    });
  }

  // The chunks in order up to the first that stopped; the last number kept
  // ends the last whole tuple.
  std::size_t count = 0;
  std::size_t last = 0;
  for (std::size_t u = 0; u < units; ++u) {
    if (!chunks_[u].read) continue;
    last = u;
    count += chunks_[u].count;
    if (chunks_[u].stopped) break;
  }
  atEnd = chunks_[last].atEnd;
  const std::size_t tuple = static_cast<std::size_t>(open_.tuple);
  const std::size_t taken = count - count % tuple;
  if (taken == 0) return 0;
  pieces_.clear();
  std::size_t before = 0;  // numbers and line feeds of the chunks before
  std::size_t linesBefore = 0;
  std::size_t runEnd = 0;
  for (std::size_t u = 0; u <= last; ++u) {
    const Chunk& chunk = chunks_[u];
    if (!chunk.read || chunk.count == 0) continue;
    if (before + chunk.count >= taken) {
      const std::size_t index = taken - 1 - before;  // among the chunk's last four
      runEnd = chunk.ends[index % 4];
      lines = linesBefore + chunk.linesBefore[index % 4];
      pieces_.push_back(NumberPiece{chunk.floats.at.get(), chunk.integers.at.get(), index + 1});
      break;
    }
    pieces_.push_back(NumberPiece{chunk.floats.at.get(), chunk.integers.at.get(), chunk.count});
    before += chunk.count;
    linesBefore += chunk.lines;
  }
  run_ = open_;
  waiting_ = taken;
  return runEnd;
}

bool NumberRuns::ExtendMatch(char* text, int& length, char*& position, char& held, const char* bufferEnd,
                             std::size_t& lines, CharacterSource& source) {
  *position = held;
  bool atEnd = false;
  std::size_t taken = Read(text, bufferEnd, lines, atEnd);
  const std::size_t buffered = static_cast<std::size_t>(bufferEnd - text);
  std::size_t spanLength = 0;
  const char* span = atEnd ? source.ReadAhead(text, buffered, span_, spanLength) : nullptr;
  if (span != nullptr) {
    // The buffer's numbers, read in one chunk, are read no more.
    const bool resume = (buffered + kUnit - 1) / kUnit <= kMinChunkUnits;
    taken = Read(span, span + spanLength, lines, atEnd, resume);
    // A list that fills its text ahead reads twice as much ahead next time.
    if (atEnd && span_ < kSpan) span_ *= 2;
    if (taken > buffered) {
      // The whole buffer is the match; the source holds the rest.
      source.GiveBack(taken);
      taken = buffered;
    } else {
      // A run inside the buffer after all: the source keeps what it read.
      source.GiveBack(buffered);
    }
  }
  if (taken == 0) {
    *position = '\0';
    return false;
  }
  position = text + taken;
  held = *position;
  *position = '\0';
  length = static_cast<int>(taken);
  return true;
}

NumberRun NumberRuns::Take() {
  NumberRun run;
  run.shape = run_;
  run.pieces = pieces_.data();
  run.pieceCount = pieces_.size();
  run.count = waiting_;
  waiting_ = 0;
  return run;
}
