// Destruction of owned values without recursion: a node tree nested
// arbitrarily deep is destroyed with a bounded stack. Every owner of values
// (FieldCollection, MFBaseRef, DiscardedNodes) destroys through here.
#ifndef TESSARO_VALUEDESTRUCTION_H
#define TESSARO_VALUEDESTRUCTION_H

class TypeBase;

// Destroys value (null is ignored). Inside another destruction the value is
// queued and destroyed by the outermost call, so nesting never deepens the
// stack; plain `delete` of a node ends up here for everything it owns.
void DestroyValue(TypeBase* value);

// The deleter of an owner's handle to a value that may own nodes.
struct ValueDestroyer {
  void operator()(TypeBase* value) const { DestroyValue(value); }
};

#endif
