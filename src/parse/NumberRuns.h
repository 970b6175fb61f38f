// NumberRuns: the runs of plain numbers a scanner reads whole inside a
// numeric list ("point [", "coordIndex ["), handed to the grammar as one
// token instead of one flex match, one token and one reduction per number.
//
// A run holds only text that the number rules would cut and convert the
// same way: numbers of the list's kind (integers for an integer list, any
// number for a float list), each followed by a separator (blank, tab, comma,
// line feed), "]" or "#", with only separators between them, and each
// accepted by its class's conversion; and a whole number of the list's
// tuples (three numbers for a vec3f list). Anything else ends the run before
// it, and the scanner goes on from there as if there were no runs: a comment,
// a word, a number its class rejects (reported by its own token), a number
// that reaches the end of the text read (more text may continue it).
//
// A run that reaches the end of flex's buffer goes on in text read ahead
// from the character source, and what it leaves is given back to the
// source, so flex reads it next. A list reads kFirstSpan characters ahead
// at first and twice as many each time a run went through them, up to
// kSpan: most lists end soon after the buffer does. A long run is converted
// in chunks over threads: each chunk reads the numbers that start in its
// share of the text on its own, and the run is the chunks in order up to the
// first one that stopped, cut to whole tuples; its line feeds are counted
// per chunk. So the numbers, the end and the lines are those of one pass.
// The first share is read alone, so that a short run starts no threads;
// the chunks after one that stopped give up as soon as they see it.
//
// Which list is open follows the tokens the scanner returns: the name of a
// numeric list field, then "[", opens it; each number token counts towards a
// tuple, and a run starts only at a tuple boundary; any other token closes
// the list. A run waits until the grammar takes it, and no other starts while
// it waits, so the grammar may read ahead of its reduction.
#ifndef TESSARO_NUMBERRUNS_H
#define TESSARO_NUMBERRUNS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CharacterSource;
class ThreadPool;

// The numbers of a list's elements: tuple of them each (0: not a numeric
// list), integers or floats.
struct RunShape {
  int tuple = 0;
  bool integers = false;
};

// Consecutive numbers of a run, in floats or integers as its shape says.
struct NumberPiece {
  const float* floats = nullptr;
  const std::int32_t* integers = nullptr;
  std::size_t count = 0;
};

// A run as the grammar takes it: count numbers in all, a multiple of
// shape.tuple, in pieces (a tuple may span two). count 0: no run was waiting.
struct NumberRun {
  RunShape shape;
  const NumberPiece* pieces = nullptr;
  std::size_t pieceCount = 0;
  std::size_t count = 0;
};

class NumberRuns {
public:
  // The integer conversion of the language's integer tokens.
  using IntegerValue = bool (*)(const char* text, std::size_t length, std::int32_t& value);

  // The text a list's runs read ahead of flex's buffer: first, and at most.
  static constexpr std::size_t kFirstSpan = std::size_t{256} << 10;
  static constexpr std::size_t kSpan = std::size_t{8} << 20;

  explicit NumberRuns(IntegerValue integerValue) : integerValue_(integerValue) {}
  NumberRuns(const NumberRuns&) = delete;
  NumberRuns& operator=(const NumberRuns&) = delete;

  // A new file: no list open, no run waiting, no numbers kept. Long runs
  // go over pool's threads until the next Reset; pool is the read's, which
  // outlives its parses.
  void Reset(ThreadPool& pool);
  // The file's parse is over: the numbers kept for its later runs go back,
  // rather than stay while its tree is built.
  void Release();
  // The token stream as the grammar receives it. Named: any token but "[",
  // a number or a run; field is the shape of the list field the token
  // names, if it names one.
  void Named(RunShape field);
  void Bracket();
  void Number();

  // True in an open list at a tuple boundary, with no run waiting.
  bool CanStart() const { return open_.tuple != 0 && pendingInTuple_ == 0 && waiting_ == 0; }
  bool Integers() const { return open_.integers; }
  // Reads a run from text, the start of a number token, up to end, the end
  // of the text at hand. Gives the length taken (0: no run, nothing waits)
  // and in lines the line feeds inside it; atEnd tells that the numbers went
  // on to end, so that more text could make the run longer.
  // resume: text starts with the text of the last Read, which stopped at its
  // end in one chunk; that chunk's numbers are kept and it goes on.
  std::size_t Read(const char* text, const char* end, std::size_t& lines, bool& atEnd, bool resume = false);
  // Read for a flex action whose match, a number token, starts at text:
  // flex keeps the character after the match aside (held) with a NUL in its
  // place, at position (yy_hold_char, yy_c_buf_p); bufferEnd ends the
  // buffered text, and source (flex's input) may give what follows it. With
  // a run the match is extended over it, set up as yyless sets up a shorter
  // one (length, position and held changed), lines receives its line feeds,
  // and the result is true; without one nothing changes. A run that went on
  // past bufferEnd takes the whole buffer, and source gives the rest of
  // what it read ahead to flex's next fill.
  bool ExtendMatch(char* text, int& length, char*& position, char& held, const char* bufferEnd,
                   std::size_t& lines, CharacterSource& source);
  // The waiting run, which no longer waits (its numbers stay until the next
  // Read).
  NumberRun Take();

private:
  ThreadPool* pool_ = nullptr;  // the read's, from Reset on
  // The numbers that start in one share of a run's text.
  struct Chunk {
    bool read = false;     // this Read gave it a share
    bool stopped = false;  // by something no run holds, or by the end of the text
    bool atEnd = false;    // that end
    std::size_t count = 0;
    std::size_t lines = 0;  // line feeds up to the stop or the share's end
    std::size_t stopAt = 0;  // where it stopped, from the start of the run's text
    // For its last numbers (index % 4): where each ends (from the start of
    // the run's text), and the line feeds before it.
    std::size_t ends[4] = {};
    std::size_t linesBefore[4] = {};
    // Room for the numbers, of which count hold them; kept for the next
    // run and touched only where written.
    template <class T>
    struct Room {
      std::unique_ptr<T[]> at;
      std::size_t size = 0;
      // Room for needed, keeping the first kept.
      void Ensure(std::size_t needed, std::size_t kept) {  // may throw std::bad_alloc
        if (needed <= size) return;
        std::unique_ptr<T[]> larger(new T[needed]);
        for (std::size_t i = 0; i < kept; ++i) larger[i] = at[i];
        at = std::move(larger);
        size = needed;
      }
    };
    Room<float> floats;
    Room<std::int32_t> integers;
  };

  // The unit of the first chunk known to have stopped, which makes the
  // chunks after it give up: their numbers are not the run's.
  using FirstStop = std::atomic<std::size_t>;
  // text: the run's; begin: the chunk's share, unless it resumes.
  void ReadChunk(Chunk& chunk, const char* text, const char* begin, const char* limit, const char* end,
                 std::size_t unit, FirstStop& firstStop, bool resume) const;
  bool Convert(const char* text, std::size_t length, bool integer, Chunk& chunk) const;

  IntegerValue integerValue_;
  RunShape named_;  // the list field just named, before its "["
  RunShape open_;   // the list being read
  int pendingInTuple_ = 0;  // numbers of the current tuple read one by one
  RunShape run_;             // the shape of the last run read
  std::size_t waiting_ = 0;  // its numbers, until taken
  std::size_t span_ = kFirstSpan;  // what the open list reads ahead
  std::vector<Chunk> chunks_;  // by the unit of text each starts at
  std::vector<NumberPiece> pieces_;
};

#endif
