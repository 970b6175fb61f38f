// FlexScanner: creation, restart, the token pump and the allocators of a
// flex scanner, with one out-of-memory policy for both languages.
#include "FlexScanner.h"

#include <cstdlib>
#include <new>

#include "ErrorManager.h"

void FlexFatalError() { throw std::bad_alloc(); }

int FlexScanner::Fill(char* buffer, int room) {
  if (room <= 0) return 0;
  return static_cast<int>(source_.Fill(buffer, static_cast<std::size_t>(room)));
}

void* FlexScanner::Allocate(std::size_t size, bool bufferState) {
  if (size > allocationLimit_) throw std::bad_alloc();
  void* block = std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  // yy_create_buffer allocates its state, then the characters; if the second
  // allocation fails, Create frees the first, which flex has not kept.
  if (bufferState) unplacedBufferState_ = block;
  return block;
}

// Throwing keeps a failed enlargement from overwriting the buffer pointer
// flex still owns, so destroying the scanner frees it.
void* FlexScanner::Reallocate(void* block, std::size_t size) {
  if (size > allocationLimit_) throw std::bad_alloc();
  void* result = std::realloc(block, size);
  if (result == nullptr) throw std::bad_alloc();
  // Only the character buffer grows beyond its first size.
  if (size > static_cast<std::size_t>(kBufferSize) + 2) grew_ = true;
  return result;
}

void FlexScanner::Free(void* block) { std::free(block); }

void FlexScanner::Discard() {
  if (scanner_ != nullptr) DestroyScanner(scanner_);
  scanner_ = nullptr;
  grew_ = false;
}

// Creates the scanner and its buffer, or leaves none and throws.
void FlexScanner::Create() {
  void* buffer = nullptr;
  try {
    scanner_ = NewScanner();
    buffer = NewBuffer(scanner_);
    unplacedBufferState_ = nullptr;
    UseBuffer(buffer, scanner_);
  } catch (const std::bad_alloc&) {
    if (buffer != nullptr) {
      DeleteBuffer(buffer, scanner_);
    } else {
      std::free(unplacedBufferState_);
    }
    unplacedBufferState_ = nullptr;
    Discard();
    throw;
  }
}

void FlexScanner::Restart(TextFile* stream) {
  source_.Attach(stream);
  try {
    // A buffer grown for a long token of an earlier stream goes too: every
    // stream starts from the first size, whether or not a parse ended
    // (EndParse) in between.
    if (broken_ || grew_) Discard();
    broken_ = false;
    PrepareRestart();
    if (scanner_ == nullptr) {
      Create();
    } else {
      Rewind(scanner_);
    }
  } catch (const std::bad_alloc&) {
    broken_ = true;
    ReportOutOfMemory();
  }
}

void FlexScanner::FailForMemory(TypeBase*& tokenValue) {
  broken_ = true;
  tokenValue = nullptr;
  ReportOutOfMemory();
}

int FlexScanner::NextToken(TypeBase*& tokenValue) {
  if (scanner_ == nullptr || broken_) return 0;
  try {
    return Scan(scanner_);
  } catch (const std::bad_alloc&) {
    FailForMemory(tokenValue);
    return 0;
  }
}

void FlexScanner::EndParse() {
  if (grew_) Discard();
  source_.Release();
}

void FlexScanner::SetAllocationLimit(std::size_t bytes) {
  allocationLimit_ = bytes == 0 || bytes > kMaxAllocation ? kMaxAllocation : bytes;
}
