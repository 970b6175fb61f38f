// Reading node fields for the traverser: the node's own value, else its
// type's prototype default (GetFieldOrDefault), with the value the handlers
// fall back on where neither has the field. What a field means is left to
// the handlers.
#ifndef TESSARO_QD3DFIELDACCESS_H
#define TESSARO_QD3DFIELDACCESS_H

#include <string_view>

#include "FieldValues.h"
#include "PrototypeTable.h"
#include "SFNodeBase.h"

// The field's value object, or null when neither node nor prototype has it.
template <class T>
T* FindFieldValue(SFNodeBase* node, std::string_view name) {
  T* value = nullptr;
  return GetFieldOrDefault(node, name, value) ? value : nullptr;
}

// A node-valued field, or null.
inline SFNodeBase* FindNodeField(SFNodeBase* node, std::string_view name) {
  return FindFieldValue<SFNodeBase>(node, name);
}

inline bool IsNodeOfType(SFNodeBase* node, NodeTypeId type) {
  return node != nullptr && node->GetType() == type;
}

inline bool ReadBool(SFNodeBase* node, std::string_view name, bool fallback) {
  const SFBool* value = FindFieldValue<SFBool>(node, name);
  return value != nullptr ? value->Get() != 0 : fallback;
}

inline float ReadFloat(SFNodeBase* node, std::string_view name, float fallback) {
  const SFFloat* value = FindFieldValue<SFFloat>(node, name);
  return value != nullptr ? value->Get() : fallback;
}

// T is SFVec3f or SFColor: the lookup is by exact class.
template <class T>
T ReadTriple(SFNodeBase* node, std::string_view name, const T& fallback) {
  const T* value = FindFieldValue<T>(node, name);
  return value != nullptr ? *value : fallback;
}

#endif
