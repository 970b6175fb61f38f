// VRML 2 identifier classification and its lookup table.
#include "Vrml2Identifiers.h"

#include "FieldCollection.h"
#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "PrototypeTable.h"
#include "ProtoRegistry.h"
#include "SFBool.h"
#include "SFImage.h"
#include "SFNode.h"
#include "SFNodeBase.h"
#include "Vrml2Grammar.h"

namespace {

template <class T>
int TokenIf(const TypeBase& value, int token) {
  return IsExactly<T>(value) ? token : 0;
}

// The typed field-name token for a prototype value, 0 when its class has none.
int TokenOfValue(const TypeBase& value) {
  switch (value.GetValueClass()) {
    case ValueClass::MFColor: return TokenIf<MFColor>(value, TOK_MFCOLOR_FIELD);
    case ValueClass::MFFloat: return TokenIf<MFFloat>(value, TOK_MFFLOAT_FIELD);
    case ValueClass::MFInt32: return TokenIf<MFInt32>(value, TOK_MFINT32_FIELD);
    case ValueClass::MFNode: return TokenIf<MFNode>(value, TOK_MFNODE_FIELD);
    case ValueClass::MFRotation: return TokenIf<MFRotation>(value, TOK_MFROTATION_FIELD);
    case ValueClass::MFString: return TokenIf<MFString>(value, TOK_MFSTRING_FIELD);
    case ValueClass::MFVec2f: return TokenIf<MFVec2f>(value, TOK_MFVEC2F_FIELD);
    case ValueClass::MFVec3f: return TokenIf<MFVec3f>(value, TOK_MFVEC3F_FIELD);
    case ValueClass::SFBool: return TokenIf<SFBool>(value, TOK_SFBOOL_FIELD);
    case ValueClass::SFColor: return TokenIf<SFColor>(value, TOK_SFCOLOR_FIELD);
    case ValueClass::SFFloat: return TokenIf<SFFloat>(value, TOK_SFFLOAT_FIELD);
    case ValueClass::SFImage: return TokenIf<SFImage>(value, TOK_SFIMAGE_FIELD);
    case ValueClass::SFInt32: return TokenIf<SFInt32>(value, TOK_SFINT32_FIELD);
    case ValueClass::SFNode: return TokenIf<SFNode>(value, TOK_SFNODE_FIELD);
    case ValueClass::SFRotation: return TokenIf<SFRotation>(value, TOK_SFROTATION_FIELD);
    case ValueClass::SFString: return TokenIf<SFString>(value, TOK_SFSTRING_FIELD);
    case ValueClass::SFVec2f: return TokenIf<SFVec2f>(value, TOK_SFVEC2F_FIELD);
    case ValueClass::SFVec3f: return TokenIf<SFVec3f>(value, TOK_SFVEC3F_FIELD);
    default: return 0;
  }
}

}  // namespace

bool Vrml2FieldToken(NodeTypeId type, std::string_view name, int& token) {
  const FieldCollection* prototype = GetPrototype(type);
  TypeBase* value = nullptr;
  if (prototype == nullptr || !prototype->FindField(name, value)) return false;
  const int found = TokenOfValue(*value);
  if (found == 0) return false;
  token = found;
  return true;
}

Vrml2IdentifierTable::Vrml2IdentifierTable() : IdentifierClassifier(TOK_ID, TOK_NODETYPE) {
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    const NodeTypeId type = static_cast<NodeTypeId>(id);
    if (const FieldCollection* prototype = GetPrototype(type)) {
      for (std::size_t field = 0; field < prototype->Count(); ++field) {
        const std::string& name = prototype->GetName(field);
        int token = 0;
        if (Vrml2FieldToken(type, name, token)) {
          entries_[name].fieldTokens[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(token);
        }
      }
    }
    NodeTypeId found = NodeTypeId::Unsupported;
    const std::string typeName = GetVrml2NodeTypeName(type);
    if (FindVrml2NodeType(typeName, found) && found == type) entries_[typeName].nodeType = true;
  }
}

const Vrml2IdentifierTable& Vrml2Identifiers() {
  static const Vrml2IdentifierTable table;
  return table;
}

int Vrml2IdentifierTable::FieldTokenOf(const Entry& entry, NodeTypeId type) {
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= kNodeTypeCount) return 0;
  return entry.fieldTokens[static_cast<std::size_t>(index)];
}

int Vrml2IdentifierTable::InstanceFieldToken(const SFNodeBase* innermost, const std::string& name) {
  const ProtoDeclaration* declaration = DeclarationOf(innermost);
  if (declaration == nullptr) return 0;
  if (declaration->external && declaration->resolved != nullptr) declaration = declaration->resolved;
  TypeBase* value = nullptr;
  return declaration->interface.FindField(name, value) ? TokenOfValue(*value) : 0;
}

int Vrml2IdentifierTable::Classify(SFNodeBase* innermost, const std::string& name) const {
  if (const int field = InstanceFieldToken(innermost, name)) return field;
  const auto found = entries_.find(name);
  if (found == entries_.end()) return IdentifierToken();
  const Entry& entry = found->second;
  const int field = innermost != nullptr ? FieldTokenOf(entry, innermost->GetType()) : 0;
  if (field != 0) return field;
  return entry.nodeType ? NodeTypeToken() : IdentifierToken();
}

bool Vrml2IdentifierTable::FieldToken(SFNodeBase& node, const std::string& name, int& token) const {
  if (const int field = InstanceFieldToken(&node, name)) {
    token = field;
    return true;
  }
  const auto found = entries_.find(name);
  if (found == entries_.end()) return false;
  token = FieldTokenOf(found->second, node.GetType());
  return token != 0;
}

bool Vrml2IdentifierTable::IsNodeType(const std::string& name) const {
  const auto found = entries_.find(name);
  return found != entries_.end() && found->second.nodeType;
}

