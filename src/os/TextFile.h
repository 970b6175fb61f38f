// A read-only file stream with text-mode semantics on every platform: a
// carriage return followed by a line feed arrives as one line feed (a lone
// carriage return passes through). A file that starts with gzip's magic bytes
// reads as its inflated contents, to which the same folding applies. Reads in
// blocks; never a system call per byte.
#ifndef TESSARO_TEXTFILE_H
#define TESSARO_TEXTFILE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GzipInflater.h"

class TextFile {
public:
  // Opens path for reading; null when it cannot be opened or is not a
  // regular file (OpenRegularFile: the open never blocks), or when memory ran
  // out after it opened, which *outOfMemory then tells.
  static std::unique_ptr<TextFile> Open(const char* path, bool* outOfMemory = nullptr);
  // The same, with compressed data held to limits of the caller's.
  static std::unique_ptr<TextFile> Open(const char* path, const InflateLimits& limits,
                                        bool* outOfMemory = nullptr);

  ~TextFile();  // closes the file
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Up to size characters into buffer; the count read, 0 at end of file or on
  // a read error (which sets the error indicator).
  std::size_t Read(char* buffer, std::size_t size);
  // One character as unsigned char, or -1 at end of file or on error (fgetc).
  int GetChar();

  // Bytes taken from the file so far, before carriage returns are folded.
  std::uint64_t BytesRead() const;

  bool AtEnd() const;     // the end-of-file indicator
  bool HasError() const;  // the error indicator
  void ClearError();      // clears both indicators, as clearerr does

  bool IsCompressed() const;
  // Why compressed data stopped before its end (None for an intact or a plain
  // file). It sets the error indicator too, but outlives ClearError, so the
  // caller can still tell it once the readers are done.
  InflateFault CompressedFault() const;
  // Compressed data that ended with other bytes after its last member
  // (GzipInflater::TrailingData); false for a plain file.
  bool HasTrailingData() const;

  std::uint64_t BytesFromDisk() const;   // read from the file, compressed or not
  std::uint64_t BytesDelivered() const;  // handed out by Read and GetChar

private:
  struct Impl;
  explicit TextFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

#endif
