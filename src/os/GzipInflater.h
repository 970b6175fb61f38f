// Inflates gzip data read from a stream, block by block: every member of a
// file of concatenated members in turn, as gzip does, under a bound on how
// far the data may inflate. zlib does the decoding; what follows the last
// member is left to the caller to report.
#ifndef TESSARO_GZIPINFLATER_H
#define TESSARO_GZIPINFLATER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// gzip's two magic bytes, which open every member.
bool StartsAsGzip(const char* bytes, std::size_t count);

// How far compressed data may inflate before it is stopped. A single deflate
// stream cannot exceed about 1032:1, so the ratio bounds a file that is all
// runs; the size bounds a large file whose ratio climbs slowly.
struct InflateLimits {
  std::uint64_t maxOutput = std::uint64_t{1} << 30;   // 1 GiB of text
  std::uint64_t ratioFrom = std::uint64_t{8} << 20;   // small files are never stopped
  std::uint64_t maxRatio = 500;                       // bytes out per byte in
};

// Why inflated data stopped before its end.
enum class InflateFault {
  None,
  Damaged,      // corrupt or truncated: what came before is delivered
  TooLarge,     // past InflateLimits
  OutOfMemory,  // zlib found no memory
};

class GzipInflater {
public:
  // Inflates file, whose first startLength bytes were already read into
  // start. Null when there is no memory.
  static std::unique_ptr<GzipInflater> Create(std::FILE* file, const char* start, std::size_t startLength,
                                              const InflateLimits& limits);
  ~GzipInflater();
  GzipInflater(const GzipInflater&) = delete;
  GzipInflater& operator=(const GzipInflater&) = delete;

  // Up to size inflated bytes into out; 0 at the end of the data, on a fault
  // or on a read error of the file.
  std::size_t Read(char* out, std::size_t size);

  InflateFault Fault() const { return fault_; }
  // Bytes other than zeros came after the last whole member: they were not
  // read as text (nor a member after them). Zeros alone to the end are
  // padding, which carries no data.
  bool TrailingData() const { return trailingData_; }
  bool ReadError() const { return readError_; }
  std::uint64_t BytesIn() const { return in_; }    // read from the file, start included
  std::uint64_t BytesOut() const { return out_; }  // inflated

private:
  struct Stream;
  GzipInflater(std::FILE* file, std::unique_ptr<Stream> stream, const InflateLimits& limits);
  bool Refill();
  bool NextMember();
  bool OnlyZerosFollow();
  std::size_t Allowed(std::size_t size);
  void CheckLimits();

  std::FILE* file_;
  std::unique_ptr<Stream> stream_;
  InflateLimits limits_;
  std::uint64_t in_ = 0;
  std::uint64_t out_ = 0;
  InflateFault fault_ = InflateFault::None;
  bool readError_ = false;
  bool finished_ = false;
  bool trailingData_ = false;
};

#endif
