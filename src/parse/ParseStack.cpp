// ParseStack. Storage grows by whole
// blocks of 1024 entries, doubling, so that a long run of VRML 1 transforms
// (one group stack entry each) costs linear time.
#include "ParseStack.h"

#include <new>

namespace {

constexpr std::size_t kBlock = 1024;

}  // namespace

bool ParseStack::Push(SFNodeBase* node) {
  try {
    if (entries_.size() == entries_.capacity()) {
      const std::size_t capacity = entries_.capacity();
      entries_.reserve(capacity < kBlock ? kBlock : capacity * 2);
    }
    entries_.push_back(node);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ParseStack::Pop() {
  if (entries_.empty()) {
    return false;
  }
  entries_.pop_back();
  return true;
}

void ParseStack::Clear() {
  entries_.clear();
}

void ParseStack::PopThrough(const SFNodeBase* node) {
  while (!entries_.empty()) {
    const bool found = entries_.back() == node;
    entries_.pop_back();
    if (found) {
      return;
    }
  }
}
