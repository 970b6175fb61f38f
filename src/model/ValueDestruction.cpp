// Iterative destruction: the outermost DestroyValue keeps the values still
// to be destroyed on its own frame, takes each one's owned values out before
// deleting it, and goes on until none is left.
#include "ValueDestruction.h"

#include <new>

#include "TypeBase.h"

namespace {

bool MayOwnNodes(const TypeBase& value) {
  const ValueClass c = value.GetValueClass();
  return c == ValueClass::SFNode || c == ValueClass::MFNode || c == ValueClass::Other;
}

constexpr std::size_t kFirstOverflow = 256;

}  // namespace

bool DestructionList::Take(TypeBase* value) {
  if (value == nullptr) {
    return true;
  }
  if (!MayOwnNodes(*value)) {
    delete value;
    return true;
  }
  if (inlineCount_ < kInlineSlots) {
    inline_[inlineCount_++] = value;
    return true;
  }
  try {
    if (overflow_.size() == overflow_.capacity()) {
      overflow_.reserve(overflow_.empty() ? kFirstOverflow : overflow_.size() * 2);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  overflow_.push_back(value);
  return true;
}

TypeBase* DestructionList::Next() {
  if (!overflow_.empty()) {
    TypeBase* value = overflow_.back();
    overflow_.pop_back();
    return value;
  }
  return inlineCount_ != 0 ? inline_[--inlineCount_] : nullptr;
}

void DestroyValue(TypeBase* value) {
  if (value == nullptr) {
    return;
  }
  if (!MayOwnNodes(*value)) {
    delete value;
    return;
  }
  DestructionList pending;
  for (TypeBase* next = value; next != nullptr; next = pending.Next()) {
    next->ReleaseOwnedValues(pending);
    delete next;
  }
}
