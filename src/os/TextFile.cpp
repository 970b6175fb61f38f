// TextFile: reads the file in binary blocks, inflated first when it is gzip
// data, and folds each carriage return that is followed by a line feed into
// that line feed itself, so every platform sees the same text-mode stream.
// Decoding characters is left to the readers.
#include "TextFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "RegularFile.h"

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}

struct TextFile::Impl {
  std::FILE* file = nullptr;
  std::unique_ptr<GzipInflater> inflater;  // null for a plain file
  std::vector<char> block;
  std::size_t position = 0;  // next unread byte of block
  std::size_t length = 0;    // bytes of block filled by the last fill
  std::uint64_t fromDisk = 0;  // of a plain file; the inflater counts its own
  std::uint64_t delivered = 0;
  bool atEnd = false;
  bool hasError = false;

  ~Impl() {
    if (file != nullptr) std::fclose(file);
  }

  // Reads the next block once the current one is used up. False when nothing
  // more can be had: the end of the file or an error (indicator set).
  bool Fill() {
    if (position < length) return true;
    if (hasError) return false;
    position = 0;
    length = inflater ? inflater->Read(block.data(), block.size()) : ReadPlain();
    if (length > 0) return true;
    if (inflater ? inflater->ReadError() || inflater->Fault() != InflateFault::None : std::ferror(file) != 0) {
      hasError = true;
    } else {
      atEnd = true;
    }
    return false;
  }

  std::size_t ReadPlain() {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file);
    fromDisk += got;
    return got;
  }

  // The first block is read at once: gzip's magic bytes make the file
  // compressed, and the block then is the inflater's first input. False
  // when there is no memory for the inflater.
  bool Start(const InflateLimits& limits) {
    // A read error here shows, as before, at the first read.
    length = ReadPlain();
    if (!StartsAsGzip(block.data(), length)) return true;
    inflater = GzipInflater::Create(file, block.data(), length, limits);
    fromDisk = 0;
    length = 0;
    return inflater != nullptr;
  }

  // A carriage return is kept unless a line feed follows it, even when that
  // line feed starts the next block.
  char TakeCarriageReturn() {
    if (Fill() && block[position] == '\n') {
      ++position;
      return '\n';
    }
    // The lone return is a character of its own; an end met while looking
    // ahead is seen again by the next read.
    atEnd = false;
    return '\r';
  }
};

std::unique_ptr<TextFile> TextFile::Open(const char* path, bool* outOfMemory) {
  return Open(path, InflateLimits(), outOfMemory);
}

std::unique_ptr<TextFile> TextFile::Open(const char* path, const InflateLimits& limits, bool* outOfMemory) {
  if (outOfMemory != nullptr) *outOfMemory = false;
  if (path == nullptr) return nullptr;
  // Opened first, so that a failure after it is known to be memory's.
  std::FILE* opened = OpenRegularFile(path);
  if (opened == nullptr) return nullptr;
  std::unique_ptr<TextFile> text;
  std::unique_ptr<Impl> impl(new (std::nothrow) Impl);
  if (impl) {
    impl->file = opened;
    opened = nullptr;
    try {
      impl->block.resize(kBlockSize);
      // We buffer ourselves; a second buffer in stdio would only copy twice.
      std::setvbuf(impl->file, nullptr, _IONBF, 0);
      if (impl->Start(limits)) text.reset(new (std::nothrow) TextFile(std::move(impl)));
    } catch (const std::bad_alloc&) {
    }
  }
  if (opened != nullptr) std::fclose(opened);
  if (!text && outOfMemory != nullptr) *outOfMemory = true;
  return text;
}

TextFile::TextFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TextFile::~TextFile() = default;

std::size_t TextFile::Read(char* buffer, std::size_t size) {
  Impl& f = *impl_;
  std::size_t count = 0;
  while (count < size && f.Fill()) {
    // Copied in runs up to the next carriage return, which alone needs a look.
    const char* from = f.block.data() + f.position;
    std::size_t run = std::min(size - count, f.length - f.position);
    if (const void* cr = std::memchr(from, '\r', run)) run = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    std::memcpy(buffer + count, from, run);
    count += run;
    f.position += run;
    if (count < size && f.position < f.length && f.block[f.position] == '\r') {
      ++f.position;
      buffer[count++] = f.TakeCarriageReturn();
    }
  }
  f.delivered += count;
  return count;
}

int TextFile::GetChar() {
  Impl& f = *impl_;
  if (!f.Fill()) return -1;
  const char c = f.block[f.position++];
  ++f.delivered;
  return static_cast<unsigned char>(c == '\r' ? f.TakeCarriageReturn() : c);
}


bool TextFile::AtEnd() const { return impl_->atEnd; }

bool TextFile::HasError() const { return impl_->hasError; }

void TextFile::ClearError() {
  impl_->atEnd = false;
  impl_->hasError = false;
}

bool TextFile::IsCompressed() const { return impl_->inflater != nullptr; }

InflateFault TextFile::CompressedFault() const {
  return impl_->inflater ? impl_->inflater->Fault() : InflateFault::None;
}

bool TextFile::HasTrailingData() const { return impl_->inflater && impl_->inflater->TrailingData(); }

std::uint64_t TextFile::BytesFromDisk() const {
  return impl_->inflater ? impl_->inflater->BytesIn() : impl_->fromDisk;
}

std::uint64_t TextFile::BytesDelivered() const { return impl_->delivered; }
