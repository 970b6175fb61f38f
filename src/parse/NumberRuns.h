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
// that reaches the end of the buffered text (the next fill may continue it).
//
// Which list is open follows the tokens the scanner returns: the name of a
// numeric list field, then "[", opens it; each number token counts towards a
// tuple, and a run starts only at a tuple boundary; any other token closes
// the list. A run waits until the grammar takes it, and no other starts while
// it waits, so the grammar may read ahead of its reduction.
#ifndef TESSARO_NUMBERRUNS_H
#define TESSARO_NUMBERRUNS_H

#include <cstddef>
#include <cstdint>

// The numbers of a list's elements: tuple of them each (0: not a numeric
// list), integers or floats.
struct RunShape {
  int tuple = 0;
  bool integers = false;
};

// A run as the grammar takes it: count numbers, a multiple of shape.tuple,
// in floats or integers as the shape says. count 0: no run was waiting.
struct NumberRun {
  RunShape shape;
  const float* floats = nullptr;
  const std::int32_t* integers = nullptr;
  std::size_t count = 0;
};

class NumberRuns {
public:
  // The integer conversion of the language's integer tokens.
  using IntegerValue = bool (*)(const char* text, std::size_t length, std::int32_t& value);

  explicit NumberRuns(IntegerValue integerValue) : integerValue_(integerValue) {}
  NumberRuns(const NumberRuns&) = delete;
  NumberRuns& operator=(const NumberRuns&) = delete;

  // A new file: no list open, no run waiting.
  void Reset();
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
  // of the buffered text. Gives the length taken (0: no run, nothing
  // changes) and in lines the line feeds inside it.
  std::size_t Read(const char* text, const char* end, std::size_t& lines);
  // Read for a flex action whose match, a number token, starts at text:
  // flex keeps the character after the match aside (held) with a NUL in its
  // place, at position (yy_hold_char, yy_c_buf_p); bufferEnd ends the
  // buffered text. With a run the match is extended over it, set up as
  // yyless sets up a shorter one (length, position and held changed), lines
  // receives its line feeds, and the result is true; without one nothing
  // changes. The run's text is all in the buffer, so flex resumes after it.
  bool ExtendMatch(char* text, int& length, char*& position, char& held, const char* bufferEnd,
                   std::size_t& lines);
  // The waiting run, which no longer waits (its numbers stay until the next
  // Read).
  NumberRun Take();

private:
  // A multiple of every tuple size; a run stops there.
  static constexpr std::size_t kRoom = 4800;

  bool Convert(const char* text, std::size_t length, bool integer, std::size_t index);

  IntegerValue integerValue_;
  RunShape named_;  // the list field just named, before its "["
  RunShape open_;   // the list being read
  int pendingInTuple_ = 0;  // numbers of the current tuple read one by one
  RunShape run_;             // the shape of the last run read
  std::size_t waiting_ = 0;  // its numbers, until taken
  float floats_[kRoom] = {};
  std::int32_t integers_[kRoom] = {};
};

#endif
