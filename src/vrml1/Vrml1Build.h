// What the VRML 1 grammar's actions do: each action is one call here, given
// the parse's Vrml1ParseContext where it needs the file's state (stacks,
// pools, DEF names, placed nodes, VRML 1 state). Ownership is in the types:
// a parameter Owned<T> (or a Vrml1Statement) takes the value over on every
// path; a const pointer is only read. A function that makes a value returns
// it as Owned<T>. One that returns null (or a statement without node, or
// false) has reported, and the action stops the parse.
#ifndef TESSARO_VRML1BUILD_H
#define TESSARO_VRML1BUILD_H

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "AppendToList.h"
#include "ErrorManager.h"
#include "FieldValues.h"
#include "OwnedValue.h"
#include "ParseState.h"
#include "Vrml1ParseState.h"

class DiscardedNodes;
class SFNodeBase;

// A node statement's node as the parser's stack holds it (a %union member,
// so plain data). Taken off the stack with Own, put back with OnStack.
struct Vrml1StatementSlot {
  SFNodeBase* node;
  SFNodeBase* held;  // the same node when the statement owns it, else null
  DiscardedNodes* keeper;
};

// Gives up a statement's node: one a DEF named is kept by the file's
// DiscardedNodes (keeper, set by the DEF), any other destroyed.
struct Vrml1DroppedNode {
  DiscardedNodes* keeper = nullptr;
  void operator()(SFNodeBase* node) const;
};

// The node of a node statement. A known node is already placed in the tree
// (or owned, as geometry, by a placed Shape), so the statement does not own
// it; a USE reference and an unknown node are placed nowhere yet and are the
// statement's until it is placed at file level or dropped inside a body.
// Dropping a statement gives up the node it owns: one a DEF named lives on
// in DiscardedNodes, as a later USE may refer to it; any other is destroyed.
class Vrml1Statement {
public:
  Vrml1Statement() = default;  // no node: the statement stopped the parse
  static Vrml1Statement Placed(SFNodeBase* node);
  static Vrml1Statement Owning(SFNodeBase* node);
  explicit Vrml1Statement(Vrml1StatementSlot slot);
  // A statement moved from holds no node.
  Vrml1Statement(Vrml1Statement&& other) noexcept
      : placed_(std::exchange(other.placed_, nullptr)), held_(std::move(other.held_)) {}
  Vrml1Statement& operator=(Vrml1Statement&& other) noexcept {
    placed_ = std::exchange(other.placed_, nullptr);
    held_ = std::move(other.held_);
    return *this;
  }

  SFNodeBase* Node() const { return held_ != nullptr ? held_.get() : placed_; }
  bool Owns() const { return held_ != nullptr; }
  // A DEF named the node: dropped, it lives on in discarded.
  void Bind(DiscardedNodes& discarded) { held_.get_deleter().keeper = &discarded; }
  // The node, which the statement no longer owns (nor refers to).
  SFNodeBase* Release();
  Vrml1StatementSlot ToSlot();  // the same, as the stack holds it

private:
  SFNodeBase* placed_ = nullptr;  // a node its list or Shape owns
  std::unique_ptr<SFNodeBase, Vrml1DroppedNode> held_;
};

// The grammar's Own and OnStack for statements: the slot is left empty.
Vrml1Statement Own(Vrml1StatementSlot& slot);
Vrml1StatementSlot OnStack(Vrml1Statement statement);

// Nodes. Opening runs right after the "{", closing right after the "}".
bool Vrml1OpenKnownNode(Vrml1ParseContext& context, const SFString* typeName);
Vrml1Statement Vrml1CloseKnownNode(Vrml1ParseContext& context, Owned<SFString> typeName);
// An unknown node is placed nowhere: the opening's value owns it. line:
// where the parse is, for the reports (so below).
Vrml1Statement Vrml1OpenUnknownNode(Vrml1ParseContext& context, const SFString* typeName, std::int32_t line);
Vrml1Statement Vrml1CloseUnknownNode(Vrml1ParseContext& context, Owned<SFString> typeName, Vrml1Statement opened);

// DEF binds the name once the node is complete; USE of an unbound name stops.
// Right after "DEF name": the node that follows is recorded as written.
void Vrml1BeginDefinition(Vrml1ParseContext& context);
Vrml1Statement Vrml1Define(Vrml1ParseContext& context, Owned<SFString> name, Vrml1Statement node);
// USE builds the named node again at its place (Vrml1Replay.h).
Vrml1Statement Vrml1Use(Vrml1ParseContext& context, Owned<SFString> name, std::int32_t line);
// A statement at file level joins the root; inside a body it places nothing.
bool Vrml1PlaceStatement(Vrml1ParseContext& context, Vrml1Statement statement);
// Its node goes where the statement's own deleter says (Vrml1DroppedNode).
void Vrml1DropStatement(Vrml1Statement statement);

// A field of the innermost open node whose value syntax its type chose. A
// word the field does not have (an enum's, a bit mask's) is reported with
// line and ignored: the whole value of an enum, that word of a bit mask.
bool Vrml1SetField(Vrml1ParseContext& context, Owned<SFString> name, Owned<TypeBase> written, std::int32_t line);

// The same steps without recording, for a replay: opening and closing a node
// of the VRML 1 type table, and a field of the innermost open node (value
// taken over in every case).
bool Vrml1OpenTranslated(Vrml1ParseContext& context, std::string_view typeName);
Vrml1Statement Vrml1CloseTranslated(Vrml1ParseContext& context, std::string_view typeName);
void Vrml1SetTranslatedField(Vrml1ParseContext& context, std::string_view name, TypeBase* value);
// A field the node does not know, reported for nodes of a known type with
// the line of the token after its value. When the parser ended the value
// without reading that token (nextTokenRead false), the report waits for it.
void Vrml1UnknownField(Vrml1ParseContext& context, Owned<SFString> name, bool nextTokenRead, std::int32_t line);
// Makes the report that waits for a token, once the token has been read (or
// the parse has ended).
void Vrml1ReportWaitingField(Vrml1ParseContext& context, std::int32_t line);
// Values parsed only to be dropped.
template <class... Values>
void Vrml1Drop(Owned<Values>...) {}

// Numbers: VRML 1 integers arrive as SFLong. The values a parse drops go
// back to its pools (ValuePool.h), where its next numbers come from.
Owned<SFFloat> Vrml1LongToFloat(Vrml1ParseContext& context, Owned<SFLong> number);
Owned<SFInt32> Vrml1LongToInt32(Vrml1ParseContext& context, Owned<SFLong> number);
Owned<SFBool> Vrml1LongToBool(Vrml1ParseContext& context, Owned<SFLong> number);

Owned<SFColor> Vrml1MakeColor(Vrml1ParseContext& context, Owned<SFFloat> r, Owned<SFFloat> g, Owned<SFFloat> b);
Owned<SFVec2f> Vrml1MakeVec2f(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y);
Owned<SFVec3f> Vrml1MakeVec3f(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y, Owned<SFFloat> z);
Owned<SFRotation> Vrml1MakeRotation(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y, Owned<SFFloat> z,
                                    Owned<SFFloat> angle);
Owned<MFFloat> Vrml1MakeMatrixRow(Vrml1ParseContext& context, Owned<SFFloat> a, Owned<SFFloat> b, Owned<SFFloat> c,
                                  Owned<SFFloat> d);
Owned<MFFloat> Vrml1JoinMatrixRows(Owned<MFFloat> r0, Owned<MFFloat> r1, Owned<MFFloat> r2, Owned<MFFloat> r3);
// Width, height, components, then the pixels; too few numbers or a size the
// image refuses give "Badly Formed SFIMAGE" and an empty image.
Owned<SFImage> Vrml1MakeImage(Owned<MFInt32> numbers, std::int32_t line);

// Lists, also the words of a bit mask: a new list of one element, a further
// element, or a new empty list. Inline, like AppendToList.
template <class T>
[[gnu::always_inline]] inline Owned<MFBaseValue<T>> Vrml1StartList(Vrml1ParseContext& context, Owned<T> first) {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  return AppendFirstToList(context.parse.pools, std::move(first), std::move(list));
}

template <class T>
[[gnu::always_inline]] inline Owned<MFBaseValue<T>> Vrml1AppendList(Vrml1ParseContext& context,
                                                                    Owned<MFBaseValue<T>> list, Owned<T> next) {
  return AppendToList(context.parse.pools, std::move(next), std::move(list));
}

// The words of a bit mask, one word at a time: a word written with bars
// (TOP|BOTTOM, as VRML 1 files write it, the scanner giving one name) counts
// as the words between them.
Owned<MFBaseValue<SFString>> Vrml1StartMask(Vrml1ParseContext& context, Owned<SFString> word);
Owned<MFBaseValue<SFString>> Vrml1AppendMask(Vrml1ParseContext& context, Owned<MFBaseValue<SFString>> words,
                                             Owned<SFString> word);

template <class T>
Owned<MFBaseValue<T>> Vrml1EmptyList() {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  if (list == nullptr) ReportOutOfMemory();
  return list;
}

// A run of numbers the scanner read whole: the elements of a new list, or
// the next ones of list.
template <class T>
Owned<MFBaseValue<T>> Vrml1StartRun(const NumberRun& run) {
  Owned<MFBaseValue<T>> list(new (std::nothrow) MFBaseValue<T>());
  return AppendRunToList(run, std::move(list), true);
}

template <class T>
Owned<MFBaseValue<T>> Vrml1AppendRun(Owned<MFBaseValue<T>> list, const NumberRun& run) {
  return AppendRunToList(run, std::move(list), false);
}

// The grammar's error handler, for a syntax error or nesting too deep for
// the parser's stacks: notes the scanner's line (that of the token the parse
// stopped at) for the report.
void Vrml1ParseStopped(Vrml1ParseContext& context, std::int32_t line);

#endif
