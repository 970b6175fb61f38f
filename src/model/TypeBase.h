// The root of every field value and node class, and the class codes that the
// exact-class field lookups and the scanners' token choice switch on.
// Conversion rules live in the value classes; ownership rules in FieldCollection.
#ifndef TESSARO_TYPEBASE_H
#define TESSARO_TYPEBASE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <new>
#include <typeinfo>

#include "MemoryBudget.h"

class DestructionList;

// The dynamic class of a value, one code per concrete class of the model.
// A class derived outside the model answers its base's code; the typed
// lookups therefore also compare typeid (see IsExactly).
enum class ValueClass : std::uint8_t {
  TypeBase,
  SFBool,
  SFFloat,
  SFInt32,
  SFLong,
  SFString,
  SFImage,
  SFTripleBase,
  SFColor,
  SFVec3f,
  SFVec2f,
  SFRotation,
  MFString,    // MFBaseValue<SFString>
  MFFloat,     // MFBaseValue<SFFloat>
  MFColor,     // MFBaseValue<SFColor>
  MFVec3f,     // MFBaseValue<SFVec3f>
  MFInt32,     // MFBaseValue<SFInt32>
  MFVec2f,     // MFBaseValue<SFVec2f>
  MFRotation,  // MFBaseValue<SFRotation>
  MFNode,      // MFBaseRef<SFNodeBase*>
  SFNode,
  SFNodeRef,
  Other,       // any other instantiation of the templates
};

class TypeBase {
public:
  TypeBase() = default;
  TypeBase(const TypeBase&) = default;
  TypeBase& operator=(const TypeBase&) = default;
  virtual ~TypeBase();

  // Values and nodes are charged to the read's memory budget (MemoryBudget.h).
  static void* operator new(std::size_t size) { return AllocateCharged(size); }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateChargedNoThrow(size);
  }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* block) noexcept { FreeCharged(block); }
  static void operator delete(void*, void*) noexcept {}
  static void operator delete(void* block, const std::nothrow_t&) noexcept { FreeCharged(block); }

  // Sets the value from token text: 1 when the text is a valid value of the
  // class (the value is set), 0 otherwise (the value is the class's zero
  // value). The pointer form needs no terminating NUL and copies nothing to
  // the heap; the scanners call it once per token.
  bool SetFromText(const std::string& text) { return ConvertText(text.data(), text.size()); }
  bool SetFromText(const char* text, std::size_t length) { return ConvertText(text, length); }

  virtual ValueClass GetValueClass() const { return ValueClass::TypeBase; }

  // Gives the values this one owns to list, which DestroyValue destroys one
  // after another, so that deleting this value afterwards goes down no tree.
  // What the list does not take stays, and goes with this value. Values that
  // own no node have nothing to give.
  virtual void ReleaseOwnedValues(DestructionList& list);

protected:
  // The conversion each value class overrides; TypeBase answers 0.
  virtual bool ConvertText(const char* text, std::size_t length);
};

// The class code of a C++ type (ValueClass::Other for types outside the model).
template <class T>
struct ValueClassOf {
  static constexpr ValueClass value = ValueClass::Other;
};

// True when value's dynamic class is exactly T: a value of a derived class
// does not count as its base (an SFColor is not an SFVec3f).
template <class T>
bool IsExactly(const TypeBase& value) {
  if (ValueClassOf<T>::value != ValueClass::Other && value.GetValueClass() != ValueClassOf<T>::value) {
    return false;
  }
  return typeid(value) == typeid(T);
}

#endif
