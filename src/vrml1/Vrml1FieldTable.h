// The fields VRML 1 nodes know, by the node's type (and, for property nodes,
// their VRML 1 type name): the token that tells the grammar how to read each
// field's value, and what the translation does with the value.
#ifndef TESSARO_VRML1FIELDTABLE_H
#define TESSARO_VRML1FIELDTABLE_H

#include <string_view>

#include "NodeTypeId.h"

class SFNodeBase;

// Hidden fields of translated nodes, under names no VRML file uses.
constexpr const char* kVrml1PropertyTypeField = "ParserBlackBox_strVrml1Type";
constexpr const char* kVrml1TransformOnlyField = "ParserBlackBox_bTransformOnly";

// The VRML 1 types that become a property node but group children: which
// of them are built is decided while they are parsed.
constexpr const char* kVrml1Switch = "Switch";
constexpr const char* kVrml1LOD = "LOD";

// What becomes of a field's value in the translated node.
enum class Vrml1FieldAction {
  Keep,     // stored under its own name
  Rename,   // stored under Vrml1Field::target
  Drop,     // parsed and discarded without a report
  Parts,    // a Cone's or Cylinder's part words, stored as booleans
  BoxSize,  // one component (Vrml1Field::component) of a Box's "size"
  Indices,  // an index list stored under target, unless it is the lone default -1
  Url,      // a single string stored as a one-element string list under target
};

struct Vrml1Field {
  NodeTypeId type;
  const char* propertyType;  // the hidden VRML 1 type of a property node, else null
  const char* name;
  int token;                 // a typed field-name token of Vrml1Tokens.h
  Vrml1FieldAction action;
  const char* target;        // for Rename
  int component;             // for BoxSize: 0 x (width), 1 y (height), 2 z (depth)
  // For an enum or bit-mask field: the words VRML 1.0 gives it, separated by
  // blanks; null for any other field.
  const char* words = nullptr;
};

// Whether word is one of the field's words (any word, for a field without).
bool IsVrml1FieldWord(const Vrml1Field& field, std::string_view word);

// The field of that name for the node, or null. A property node's own fields
// come first; "renderCulling" is known to every property node besides.
const Vrml1Field* FindVrml1Field(SFNodeBase* node, std::string_view name);

// The hidden VRML 1 type name of a property node, empty when it has none.
std::string_view Vrml1PropertyType(SFNodeBase* node);

#endif
