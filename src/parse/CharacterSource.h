// The characters under a scanner: reads a TextFile in blocks and passes its
// bytes on with a lone carriage return turned into a line feed; the VRML 2
// variant also turns each UTF-8 sequence into one underscore. Recognising
// tokens and counting lines are the scanners' work.
#ifndef TESSARO_CHARACTERSOURCE_H
#define TESSARO_CHARACTERSOURCE_H

#include <cstddef>

class TextFile;

class CharacterSource {
public:
  enum class Encoding {
    Bytes,              // VRML 1: bytes from 0x80 up pass unchanged
    Utf8AsUnderscores,  // VRML 2: a UTF-8 sequence or stray byte becomes '_'
  };

  explicit CharacterSource(Encoding encoding) : encoding_(encoding) {}

  // Reads from stream from now on (null: no input); forgets the bytes of a
  // UTF-8 sequence the previous stream still owed.
  void Attach(TextFile* stream);

  // Fills buffer with up to capacity characters and returns how many; 0 only
  // at the end of the stream. Fewer than capacity only at the end of the
  // stream or after a read error, which is cleared: what was read counts,
  // and the next call tries the stream again. Scanners rely on a full buffer
  // for their linear cost: a refill moves the token in progress to the front.
  std::size_t Fill(char* buffer, std::size_t capacity);

private:
  // Translates count raw bytes in place; returns the characters kept.
  std::size_t Translate(char* bytes, std::size_t count);

  TextFile* stream_ = nullptr;
  Encoding encoding_;
  // Continuation bytes of a UTF-8 sequence still to drop; a sequence may
  // span two reads.
  unsigned pendingContinuation_ = 0;
};

#endif
