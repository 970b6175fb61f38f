// What the VRML 2 grammar's actions do: create, open and close nodes on the
// parse's node stack, store field values, bind DEF names and resolve USE
// names, build combined values and lists, and report. Which rule calls what,
// and when, is Vrml2Grammar.y's. A function that reaches the parse's or the
// file's state takes the parse's Vrml2Context; the others need none.
//
// Ownership is in the types: a parameter Owned<T> takes the value over on
// every path; a const pointer is only read. A function that makes a value
// returns it as Owned<T>; a null result (or false) means it has reported
// and the parse must stop, with nothing left for the caller to free.
#ifndef TESSARO_VRML2BUILD_H
#define TESSARO_VRML2BUILD_H

#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "AppendToList.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "NumberRuns.h"
#include "OwnedValue.h"
#include "ParseState.h"
#include "SFNode.h"

class TypeBase;

// What one parse builds with: the parse's node stack, root, pools and stop
// line, and the file's DEF names, placed and dropped nodes and PROTOs.
// Vrml2Parse makes one and hands it to the grammar.
struct Vrml2Context {
  ParseState& parse;
  FileNodes& nodes;

  // A parser stack slot's value as a handle (the slot is left null) that,
  // dropped, gives its nodes up into the file's DiscardedNodes.
  template <class T>
  Owned<T> Own(T*& slot) {
    return ::Own(slot, nodes.discarded);
  }
  // A new value's handle, the same way.
  template <class T>
  Owned<T> Hold(T* value) {
    return OwnedIn(value, nodes.discarded);
  }
};

// The grammar's error handler, for a syntax error or a parse too deep for
// the parser's stacks: notes the scanner's line (that of the token the parse
// stopped at) for the report.
void Vrml2ParseStopped(Vrml2Context& context, std::int32_t line);
// Values parsed only to be dropped.
void Vrml2Discard(Vrml2Context& context, Owned<TypeBase> value);
void Vrml2DropNames(Vrml2Context& context, Owned<TypeBase> first, Owned<TypeBase> second);
void Vrml2DropRoute(Vrml2Context& context, Owned<TypeBase> fromNode, Owned<TypeBase> fromEvent,
                    Owned<TypeBase> toNode, Owned<TypeBase> toEvent);

// The text of a name value, or the empty text when it is missing.
const std::string& Vrml2TextOf(const TypeBase* value);

// A node of the type with that name; a name outside the VRML 2 table gives an
// Unsupported node and an UnsupportedNode report. Null when out of memory.
// line: where the parse is, for the reports (so below).
SFNode* Vrml2CreateNamedNode(const std::string& typeName, std::int32_t line);

// Top-level statement: node (or reference) into the root.
bool Vrml2AddToRoot(Vrml2Context& context, Owned<TypeBase> node);
// "DEF" name node, once the node has closed: binds name, gives the node back.
Owned<TypeBase> Vrml2DefineNode(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> node);
// "USE" name: a new reference to the bound node.
Owned<TypeBase> Vrml2UseNode(Vrml2Context& context, Owned<TypeBase> name, std::int32_t line);
// "NULL".
Owned<TypeBase> Vrml2NullNode(Vrml2Context& context);

// Opening "{": the new node, pushed on the node stack.
Owned<TypeBase> Vrml2OpenNode(Vrml2Context& context, const TypeBase* typeName, std::int32_t line);
Owned<TypeBase> Vrml2OpenScript(Vrml2Context& context, std::int32_t line);
// A type name the table does not know: an instance of the PROTO of that
// name if one is known here, else an Unsupported placeholder.
Owned<TypeBase> Vrml2OpenUnsupportedNode(Vrml2Context& context, const TypeBase* typeName, std::int32_t line);
// Closing "}": pops node, which becomes the value (an instance becomes its
// PROTO's copy); typeName (may be null) is dropped.
Owned<TypeBase> Vrml2CloseNode(Vrml2Context& context, Owned<TypeBase> node, Owned<TypeBase> typeName,
                               std::int32_t line);
// PROTO and EXTERNPROTO: an Unsupported placeholder open on the node stack while
// the declaration is read, so that nothing in it counts as a field of the
// enclosing node; closing drops it with the declaration's name and urls.
Owned<TypeBase> Vrml2OpenDeclaration(Vrml2Context& context);
bool Vrml2CloseDeclaration(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name,
                           Owned<TypeBase> urls);

// A typed field: value stored under name in the innermost node (a field
// written twice keeps the second value).
bool Vrml2StoreField(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> value);
// The end of a field the innermost node's type does not know (its value is
// already dropped): reported unless that node is a placeholder.
void Vrml2EndUnsupportedField(Vrml2Context& context, Owned<TypeBase> name, std::int32_t line);
// `name IS interface` for a name the innermost node's type does not know as
// a field: reported as an unsupported field unless the name is one of the
// type's standard fields or events, which a PROTO body may map without the
// importer using them.
void Vrml2EndUnknownBinding(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> interface,
                            std::int32_t line);

// Combined values from number values (SFFloat), which are consumed: they
// go back to the parse's pools.
Owned<TypeBase> Vrml2IntegerAsFloat(Vrml2Context& context, Owned<TypeBase> integer);
Owned<TypeBase> Vrml2Color(Vrml2Context& context, Owned<TypeBase> red, Owned<TypeBase> green,
                           Owned<TypeBase> blue);
Owned<TypeBase> Vrml2Vec2f(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y);
Owned<TypeBase> Vrml2Vec3f(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y, Owned<TypeBase> z);
Owned<TypeBase> Vrml2Rotation(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y, Owned<TypeBase> z,
                              Owned<TypeBase> angle);
// An SFImage from the integers of the field (an MFInt32): width, height,
// components, then the pixels. A bad size is reported and gives an empty
// image; the parse goes on.
Owned<TypeBase> Vrml2Image(Owned<TypeBase> integers, std::int32_t line);

// Node lists.
Owned<TypeBase> Vrml2EmptyNodeList(Vrml2Context& context);
Owned<TypeBase> Vrml2FirstNode(Vrml2Context& context, Owned<TypeBase> node);
Owned<TypeBase> Vrml2NextNode(Vrml2Context& context, Owned<TypeBase> list, Owned<TypeBase> node);

// value, which is a T, as a handle of T that gives up where value's would.
template <class T>
[[gnu::always_inline]] inline Owned<T> Vrml2HandleAs(Owned<TypeBase> value) {
  const DiscardOnDrop drop = value.get_deleter();
  return Owned<T>(static_cast<T*>(value.release()), drop);
}

// The value of the exact class T, or null: a value of any other class is a
// grammar fault, dropped (the caller reports).
template <class T>
[[gnu::always_inline]] inline Owned<T> Vrml2ValueAs(Owned<TypeBase> value) {
  if (value != nullptr && IsExactly<T>(*value)) return Vrml2HandleAs<T>(std::move(value));
  return nullptr;
}

// Value lists: empty, started with one element, or continued by one. The
// element functions are inlined into the grammar's actions, so that the
// handles of the millions of numbers cost nothing.
template <class T>
Owned<TypeBase> Vrml2EmptyList() {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  if (list == nullptr) ReportOutOfMemory();
  return list;
}

template <class T>
[[gnu::always_inline]] inline Owned<TypeBase> Vrml2FirstElement(Vrml2Context& context, Owned<TypeBase> value) {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  return AppendFirstToList(context.parse.pools, Vrml2ValueAs<T>(std::move(value)), std::move(list));
}

template <class T>
[[gnu::always_inline]] inline Owned<TypeBase> Vrml2NextElement(Vrml2Context& context, Owned<TypeBase> list,
                                                                Owned<TypeBase> value) {
  return AppendToList(context.parse.pools, Vrml2ValueAs<T>(std::move(value)),
                      Vrml2ValueAs<MFBaseValue<T>>(std::move(list)));
}

// The same for an element just combined from its numbers; a null element
// has been reported already.
template <class T>
[[gnu::always_inline]] inline Owned<TypeBase> Vrml2NextCombined(Vrml2Context& context, Owned<TypeBase> list,
                                                                 Owned<TypeBase> value) {
  if (value == nullptr) return nullptr;
  return Vrml2NextElement<T>(context, std::move(list), std::move(value));
}

// A run of numbers the scanner read whole: the elements of a new list, or
// the next ones of list.
template <class T>
Owned<TypeBase> Vrml2FirstRun(const NumberRun& run) {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  return AppendRunToList(run, std::move(list), true);
}

template <class T>
Owned<TypeBase> Vrml2NextRun(Owned<TypeBase> list, const NumberRun& run) {
  return AppendRunToList(run, Vrml2ValueAs<MFBaseValue<T>>(std::move(list)), false);
}

#endif
