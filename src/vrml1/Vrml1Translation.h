// The translation of VRML 1 nodes into the node model while they are parsed:
// what a node becomes at its opening brace, what each field becomes, and what
// a node does at its closing brace. Placing nodes in the tree is the grammar's.
// Each works in the parse's context: its property state, its group stack, and
// the DiscardedNodes that keep a node a field could not hold.
#ifndef TESSARO_VRML1TRANSLATION_H
#define TESSARO_VRML1TRANSLATION_H

#include <string_view>

class DiscardedNodes;
class SFNodeBase;
class TypeBase;
struct Vrml1ParseContext;

// A new node for a name of the VRML 1 type table (owned by the caller); null
// when it could not be allocated. discarded: the file's (SFNodeBase::AddField).
SFNodeBase* CreateVrml1Node(DiscardedNodes& discarded, std::string_view typeName);

// At the opening brace: the node to place in the tree, which is the node
// itself or, for a shape, a new Shape that owns it as its geometry and wears
// the current material. Null on failure, which it reports (the node is then
// still the caller's).
SFNodeBase* BeginVrml1Node(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node);

// Stores, converts or drops one field value of the node made by
// CreateVrml1Node; takes ownership of value in every case. A value that
// cannot be stored for lack of memory is reported.
void SetVrml1Field(Vrml1ParseContext& context, SFNodeBase* node, std::string_view name, TypeBase* value);

// At the closing brace; false (reported) only when a property could not be
// recorded.
bool EndVrml1Node(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node);

// The typed field-name token for name as a field of node; false when node is
// null or its type has no such field.
bool Vrml1FieldToken(SFNodeBase* node, std::string_view name, int& token);

// The VRML 1 types whose node becomes the parent of the nodes after it.
bool IsVrml1GroupingType(std::string_view typeName);

#endif
