// What a VRML 2 identifier is: a typed field name of the innermost open node
// (by the class of the field in its type's prototype, or for an instance
// of a PROTO in its interface), a node type name, or
// a plain identifier. Vrml2FieldToken states the rule; the table answers it
// with one hash lookup per identifier for the scanner.
#ifndef TESSARO_VRML2IDENTIFIERS_H
#define TESSARO_VRML2IDENTIFIERS_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "IdentifierClassifier.h"
#include "NodeTypeId.h"

// The typed field-name token of field name in the prototype of type: true
// and token when the prototype holds a value of that name whose exact class
// has a token (SFLong, SFNodeRef and the like have none).
bool Vrml2FieldToken(NodeTypeId type, std::string_view name, int& token);

class Vrml2IdentifierTable final : public IdentifierClassifier {
public:
  // Reads the prototype table and the node type names. May throw
  // std::bad_alloc.
  Vrml2IdentifierTable();

  // One look-up per identifier, in the order of the base class.
  int Classify(SFNodeBase* innermost, const std::string& name) const override;

protected:
  bool FieldToken(SFNodeBase& node, const std::string& name, int& token) const override;
  bool IsNodeType(const std::string& name) const override;

private:
  struct Entry {
    std::array<std::int16_t, kNodeTypeCount> fieldTokens{};  // 0: not a field
    bool nodeType = false;
  };
  // The field token of name in the interface of an instance's PROTO (0:
  // none, or innermost is no instance).
  static int InstanceFieldToken(const SFNodeBase* innermost, const std::string& name);
  // The field token of entry in a node of type (0: none).
  static int FieldTokenOf(const Entry& entry, NodeTypeId type);

  std::unordered_map<std::string, Entry> entries_;
};

// The process's table: what it reads never changes, so it is built once, on
// first use. Throws std::bad_alloc when it cannot be built; the next use
// tries again.
const Vrml2IdentifierTable& Vrml2Identifiers();

#endif
