// GzipInflater: a zlib stream in gzip mode over blocks of the file. At the end
// of a member, more gzip data starts the next member; anything else after a
// member ends the data. Like gzip, no member is looked for past such bytes;
// unlike its warning, zero padding to the end passes in silence, as it hides
// nothing.
#include "GzipInflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kInputBlock = 64 * 1024;
constexpr int kGzipWindowBits = 16 + MAX_WBITS;  // gzip framing only, not raw or zlib

}  // namespace

bool StartsAsGzip(const char* bytes, std::size_t count) {
  return count >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

struct GzipInflater::Stream {
  z_stream z{};
  std::vector<unsigned char> input;
  bool initialised = false;

  ~Stream() {
    if (initialised) inflateEnd(&z);
  }
};

std::unique_ptr<GzipInflater> GzipInflater::Create(std::FILE* file, const char* start, std::size_t startLength,
                                                   const InflateLimits& limits) {
  std::unique_ptr<Stream> stream(new (std::nothrow) Stream);
  if (!stream) return nullptr;
  try {
    stream->input.resize(std::max(kInputBlock, startLength));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (inflateInit2(&stream->z, kGzipWindowBits) != Z_OK) return nullptr;
  stream->initialised = true;
  if (startLength > 0) std::memcpy(stream->input.data(), start, startLength);
  stream->z.next_in = stream->input.data();
  stream->z.avail_in = static_cast<uInt>(startLength);
  std::unique_ptr<GzipInflater> inflater(new (std::nothrow) GzipInflater(file, std::move(stream), limits));
  if (inflater) inflater->in_ = startLength;
  return inflater;
}

GzipInflater::GzipInflater(std::FILE* file, std::unique_ptr<Stream> stream, const InflateLimits& limits)
    : file_(file), stream_(std::move(stream)), limits_(limits) {}

GzipInflater::~GzipInflater() = default;

std::size_t GzipInflater::Read(char* out, std::size_t size) {
  if (finished_ || readError_ || fault_ != InflateFault::None) return 0;
  const std::size_t allowed = Allowed(size);
  if (allowed == 0) return 0;
  z_stream& z = stream_->z;
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(allowed);
  while (z.avail_out > 0 && !finished_ && !readError_ && fault_ == InflateFault::None) {
    if (z.avail_in == 0 && !Refill()) {
      // The file ended inside a member.
      if (!readError_) fault_ = InflateFault::Damaged;
      break;
    }
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      if (!NextMember()) finished_ = true;
    } else if (result == Z_MEM_ERROR) {
      fault_ = InflateFault::OutOfMemory;
    } else if (result != Z_OK) {
      // Bad data or check value; no progress with input and room at hand is the same.
      fault_ = InflateFault::Damaged;
    }
  }
  const std::size_t produced = allowed - z.avail_out;
  out_ += produced;
  CheckLimits();
  return produced;
}

// The unread input moved to the front and the rest of the block read behind
// it; false when nothing new came (end of file, or an error, which is noted).
bool GzipInflater::Refill() {
  z_stream& z = stream_->z;
  const std::size_t kept = z.avail_in;
  if (kept > 0) std::memmove(stream_->input.data(), z.next_in, kept);
  const std::size_t got = std::fread(stream_->input.data() + kept, 1, stream_->input.size() - kept, file_);
  in_ += got;
  z.next_in = stream_->input.data();
  z.avail_in = static_cast<uInt>(kept + got);
  if (got == 0 && std::ferror(file_) != 0) readError_ = true;
  return got > 0;
}

bool GzipInflater::NextMember() {
  z_stream& z = stream_->z;
  if (z.avail_in < 2) Refill();
  if (readError_ || z.avail_in == 0) return false;
  if (!StartsAsGzip(reinterpret_cast<const char*>(z.next_in), z.avail_in)) {
    trailingData_ = !OnlyZerosFollow();
    return false;
  }
  return inflateReset(&z) == Z_OK;
}

// Reads to the end of the file while it holds zeros only (the input is not
// inflated any more, so each block replaces the last). A read error is
// noted as such, not taken for data.
bool GzipInflater::OnlyZerosFollow() {
  z_stream& z = stream_->z;
  do {
    const Bytef* begin = z.next_in;
    const Bytef* end = begin + z.avail_in;
    if (std::find_if(begin, end, [](Bytef byte) { return byte != 0; }) != end) return false;
    z.avail_in = 0;
  } while (Refill());
  return true;
}

// What this read may inflate: up to the size limit, which once reached with
// the data not at its end stops it.
std::size_t GzipInflater::Allowed(std::size_t size) {
  const std::uint64_t left = limits_.maxOutput > out_ ? limits_.maxOutput - out_ : 0;
  if (left == 0) {
    fault_ = InflateFault::TooLarge;
    return 0;
  }
  const std::uint64_t bounded = std::min<std::uint64_t>({size, left, std::numeric_limits<uInt>::max()});
  return static_cast<std::size_t>(bounded);
}

void GzipInflater::CheckLimits() {
  if (finished_ || fault_ != InflateFault::None) return;
  // Against the input inflated so far, not the block read ahead of it.
  const std::uint64_t consumed = in_ - stream_->z.avail_in;
  if (out_ > limits_.ratioFrom && out_ > limits_.maxRatio * consumed) fault_ = InflateFault::TooLarge;
}
