// PROTO and EXTERNPROTO in the VRML 2 grammar: declarations recorded in the
// file's ProtoRegistry (interface fields with their defaults, body nodes, IS
// bindings), and instances built as a copy of their declaration's body.
// Which rule calls what is Vrml2Grammar.y's; the conventions of ownership
// and of a false or null answer are Vrml2Build.h's.
#ifndef TESSARO_VRML2PROTOS_H
#define TESSARO_VRML2PROTOS_H

#include <cstdint>

#include "OwnedValue.h"

class SFNodeBase;
class TypeBase;
struct FileNodes;
struct Vrml2Context;

// "PROTO" name / "EXTERNPROTO" name: the declaration opens (its body gets
// its own DEF scope) with its placeholder on the node stack.
Owned<TypeBase> Vrml2OpenProto(Vrml2Context& context, const TypeBase* name);
Owned<TypeBase> Vrml2OpenExternProto(Vrml2Context& context, const TypeBase* name);
// The closing "}" of a PROTO; the url list that ends an EXTERNPROTO.
bool Vrml2CloseProto(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name);
bool Vrml2CloseExternProto(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name,
                           Owned<TypeBase> urls);

// An interface field of the declaration being read, with its default (an
// EXTERNPROTO's: a value of the declared class, for the field's syntax).
bool Vrml2DeclareField(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> value);
// A default value of the class a field type keyword names; null and
// reported when out of memory.
Owned<TypeBase> Vrml2FieldTypeValue(Vrml2Context& context, int typeToken);
// A node statement of the body being read.
void Vrml2AddBodyNode(Vrml2Context& context, Owned<TypeBase> node);
// `field IS interface` in the innermost open node of a body; outside a
// body it means nothing and is dropped.
void Vrml2BindField(Vrml2Context& context, Owned<TypeBase> field, Owned<TypeBase> interface);

// The expansions below work in nodes, the bookkeeping of the file the
// instance is in: its PROTOs and clone budget, the nodes it places and
// drops.
//
// An instance, complete and off the node stack, becomes the copy of its
// declaration's first body node (the further ones are copied for their
// names, not drawn). One that would instantiate itself, nest too deeply or
// pass the file's budget is reported once per PROTO and left unsupported.
// An instance of an EXTERNPROTO whose file has not been read stays as it
// is, with its fields, for Vrml2ExpandExternal. False only when the parse
// must stop (reported).
bool Vrml2ExpandInstance(FileNodes& nodes, SFNodeBase& instance, std::int32_t line);

// After the parse, for an instance still waiting for its EXTERNPROTO's file
// (whose `resolved` the caller has set): the same expansion, reported with
// the instance's line. Instances in the copy may wait in turn.
bool Vrml2ExpandExternal(FileNodes& nodes, SFNodeBase& instance);
// One whose EXTERNPROTO names no usable PROTO: an unsupported node, with the
// report an unknown type gets where it stands.
void Vrml2LeaveUnresolved(FileNodes& nodes, SFNodeBase& instance);
// One that would expand inside its own expansion (files whose PROTOs use
// each other) or too deeply: reported once per PROTO, left unsupported.
void Vrml2RefuseInstance(FileNodes& nodes, SFNodeBase& instance);

#endif
