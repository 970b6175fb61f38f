// Destruction of owned values without recursion: a node tree nested
// arbitrarily deep is destroyed with a bounded stack. Every owner of values
// (FieldCollection, MFBaseRef, DiscardedNodes) destroys through here.
#ifndef TESSARO_VALUEDESTRUCTION_H
#define TESSARO_VALUEDESTRUCTION_H

#include <cstddef>
#include <vector>

class TypeBase;

// The values one destruction has still to destroy. It lives in the frame of
// the outermost DestroyValue, so destructions on several threads share
// nothing. A value that may own nodes gives what it owns to the list
// (TypeBase::ReleaseOwnedValues) before it is deleted, so that no destructor
// goes down the tree.
class DestructionList {
public:
  DestructionList() = default;
  DestructionList(const DestructionList&) = delete;
  DestructionList& operator=(const DestructionList&) = delete;

  // Takes value (null is ignored): a value that owns no node is destroyed at
  // once, any other is kept for later. False when the list could not grow:
  // the value is then still the caller's, which destroys it in place.
  bool Take(TypeBase* value);

private:
  friend void DestroyValue(TypeBase* value);
  TypeBase* Next();  // the most recent value taken, or null

  // Enough for a tree of ordinary width without allocating: a chain of any
  // depth holds one value at a time.
  static constexpr std::size_t kInlineSlots = 32;
  TypeBase* inline_[kInlineSlots];
  std::size_t inlineCount_ = 0;
  // Used only while the inline slots are full, so it holds the most recent.
  std::vector<TypeBase*> overflow_;
};

// Destroys value (null is ignored) and everything it owns, one value after
// another. What a list could not take for want of memory is destroyed in
// place by its owner's destructor, which recurses once per such level.
void DestroyValue(TypeBase* value);

// The deleter of an owner's handle to a value that may own nodes.
struct ValueDestroyer {
  void operator()(TypeBase* value) const { DestroyValue(value); }
};

#endif
