// The VRML 1 grammar's actions: opening and closing nodes (with their
// translation and their place in the tree), DEF and USE, fields, and the
// values the value syntaxes build. Reports name the line being read.
#include "Vrml1Build.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AppendToList.h"
#include "CombinedNumbers.h"
#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "ImageValue.h"
#include "NodeTypeId.h"
#include "ParseScope.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "PlacedNodeMap.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "TextFormat.h"
#include "Vrml1FieldTable.h"
#include "Vrml1ParseState.h"
#include "Vrml1StateStack.h"
#include "ValuePool.h"
#include "Vrml1Replay.h"
#include "Vrml1SourceTree.h"
#include "Vrml1Translation.h"
#include "ValueDestruction.h"

namespace {

const std::string& Text(const SFString* name) {
  static const std::string empty;
  return name != nullptr ? name->GetText() : empty;
}

// A VRML 1 integer as another value class.
template <class Converted>
Owned<Converted> Convert(Vrml1ParseContext& context, Owned<SFLong> number) {
  if (number == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  Owned<Converted> converted(AcquireValue(context.parse.pools, Converted(number->Get())));
  RecycleValue(context.parse.pools, number.release());
  if (converted == nullptr) ReportOutOfMemory();
  return converted;
}

// Places the node that opened into the group on top of the group stack;
// false (reported, node given up) when there is none or no memory.
bool Place(Vrml1ParseContext& context, SFNodeBase* placed) {
  SFNodeBase* parent = context.parse.groupStack.Top();
  if (parent == nullptr) {
    delete placed;
    ReportInternalError();
    return false;
  }
  parent->AddChild(placed, context.nodes);
  // AddChild hands a node it could not store to DiscardedNodes.
  if (!context.nodes.placed.Contains(placed)) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

// A step of the recording of DEF'd nodes; false (reported) when memory ran
// out, which stops the parse as for any node that cannot be made.
template <class Step>
bool Record(Step step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
}

}  // namespace

Vrml1Statement Vrml1Statement::Placed(SFNodeBase* node) {
  Vrml1Statement statement;
  statement.placed_ = node;
  return statement;
}

Vrml1Statement Vrml1Statement::Owning(SFNodeBase* node) {
  Vrml1Statement statement;
  statement.held_.reset(node);
  return statement;
}

Vrml1Statement::Vrml1Statement(Vrml1StatementSlot slot) {
  if (slot.held != nullptr) {
    held_.reset(slot.held);
    held_.get_deleter().keeper = slot.keeper;
  } else {
    placed_ = slot.node;
  }
}

// Nothing refers to any other dropped node (a reference, or an unknown
// node, which owns neither fields nor children).
void Vrml1DroppedNode::operator()(SFNodeBase* node) const {
  if (keeper != nullptr) {
    keeper->Keep(node);
  } else {
    delete node;
  }
}

SFNodeBase* Vrml1Statement::Release() {
  SFNodeBase* node = Node();
  held_.release();
  held_.get_deleter().keeper = nullptr;
  placed_ = nullptr;
  return node;
}

Vrml1StatementSlot Vrml1Statement::ToSlot() {
  const Vrml1StatementSlot slot = {Node(), held_.get(), held_.get_deleter().keeper};
  Release();
  return slot;
}

Vrml1Statement Own(Vrml1StatementSlot& slot) {
  return Vrml1Statement(std::exchange(slot, Vrml1StatementSlot{nullptr, nullptr, nullptr}));
}

Vrml1StatementSlot OnStack(Vrml1Statement statement) { return statement.ToSlot(); }

bool Vrml1OpenTranslated(Vrml1ParseContext& context, std::string_view type) {
  SFNodeBase* node = CreateVrml1Node(context.nodes.discarded, type);
  if (node == nullptr) {
    ReportOutOfMemory();
    return false;
  }
  SFNodeBase* placed = BeginVrml1Node(context, type, node);
  if (placed == nullptr) {
    delete node;  // BeginVrml1Node reported why
    return false;
  }
  // Placed before it is pushed, so that no stack ever holds a node given up.
  if (!Place(context, placed)) return false;
  if (IsVrml1GroupingType(type) && !context.parse.groupStack.Push(placed)) {
    ReportOutOfMemory();
    return false;
  }
  if (!context.parse.nodeStack.Push(node)) {
    ReportOutOfMemory();
    return false;
  }
  try {
    context.vrml1.openTypes.emplace_back(node, type);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

Vrml1Statement Vrml1CloseTranslated(Vrml1ParseContext& context, std::string_view type) {
  SFNodeBase* node = context.parse.nodeStack.Top();
  EndVrml1Node(context, type, node);
  if (node == nullptr || !context.parse.nodeStack.Pop()) {
    ReportInternalError();
    return {};
  }
  auto& open = context.vrml1.openTypes;
  if (!open.empty() && open.back().first == node) open.pop_back();
  return Vrml1Statement::Placed(node);
}

bool Vrml1OpenKnownNode(Vrml1ParseContext& context, const SFString* typeName) {
  return Record([&] { context.vrml1.sources.OpenNode(true, Text(typeName)); }) &&
         Vrml1OpenTranslated(context, Text(typeName));
}

Vrml1Statement Vrml1CloseKnownNode(Vrml1ParseContext& context, Owned<SFString> typeName) {
  // The closing translation runs first: the recording shares what it kept.
  SFNodeBase* node = context.parse.nodeStack.Top();
  Vrml1Statement closed = Vrml1CloseTranslated(context, Text(typeName.get()));
  typeName.reset();
  if (closed.Node() == nullptr || !Record([&] { context.vrml1.sources.CloseNode(node); })) return {};
  return closed;
}

Vrml1Statement Vrml1OpenUnknownNode(Vrml1ParseContext& context, const SFString* typeName, std::int32_t line) {
  if (!Record([&] { context.vrml1.sources.OpenNode(false, {}); })) return {};
  SFNode* node = new (std::nothrow) SFNode(NodeTypeId::Unsupported);
  if (node == nullptr) {
    ReportOutOfMemory();
    return {};
  }
  // Once per node: not inside an unknown node, a camera or an Info node.
  SFNodeBase* enclosing = context.parse.nodeStack.Top();
  if (enclosing != nullptr && enclosing->GetType() != NodeTypeId::Unsupported) {
    AddLineReport(ReportKind::UnsupportedNode, line, Text(typeName));
  }
  if (!context.parse.nodeStack.Push(node)) {
    delete node;
    ReportOutOfMemory();
    return {};
  }
  return Vrml1Statement::Owning(node);
}

Vrml1Statement Vrml1CloseUnknownNode(Vrml1ParseContext& context, Owned<SFString> typeName, Vrml1Statement opened) {
  typeName.reset();
  ParseStack& open = context.parse.nodeStack;
  if (open.Top() != opened.Node() || !open.Pop()) {
    Vrml1DropStatement(std::move(opened));
    ReportInternalError();
    return {};
  }
  if (!Record([&] { context.vrml1.sources.CloseNode(opened.Node()); })) return {};
  return opened;
}

void Vrml1BeginDefinition(Vrml1ParseContext& context) { context.vrml1.sources.BeginDefinition(); }

Vrml1Statement Vrml1Define(Vrml1ParseContext& context, Owned<SFString> name, Vrml1Statement statement) {
  if (name == nullptr || statement.Node() == nullptr) {
    name.reset();
    Vrml1DropStatement(std::move(statement));
    ReportInternalError();
    return {};
  }
  SFNodeRef* binding = new (std::nothrow) SFNodeRef(statement.Node());
  if (binding == nullptr) {
    name.reset();
    Vrml1DropStatement(std::move(statement));
    ReportOutOfMemory();
    return {};
  }
  const bool bound = context.nodes.defScope.DefineName(name->GetText(), binding);
  if (!bound) {
    name.reset();
    Vrml1DropStatement(std::move(statement));
    ReportInternalError();
    return {};
  }
  const bool recorded = Record([&] { context.vrml1.sources.Bind(name->GetText()); });
  name.reset();
  if (!recorded) return {};
  statement.Bind(context.nodes.discarded);
  return statement;
}

Vrml1Statement Vrml1Use(Vrml1ParseContext& context, Owned<SFString> name, std::int32_t line) {
  SFNodeBase* bound = nullptr;
  if (name == nullptr) {
    ReportInternalError();
    return {};
  }
  if (!context.nodes.defScope.LookupName(name->GetText(), bound)) {
    // Read on with a node that places nothing: the file loses this instance, not its rest.
    AddLineReport(ReportKind::Syntax, line, LoadFormattedMessage(kMsgUndefinedUse, name->GetText()));
    bound = new (std::nothrow) SFNode(NodeTypeId::Null);
    if (bound == nullptr) ReportOutOfMemory();
    return bound != nullptr ? Vrml1Statement::Owning(bound) : Vrml1Statement();
  }
  const Vrml1SourceNode* source = nullptr;
  Vrml1SourceRecorder& sources = context.vrml1.sources;
  const bool recorded = Record([&] { sources.Use(source = sources.Find(name->GetText())); });
  name.reset();
  if (!recorded) return {};
  return Vrml1Replay(context, source, line);
}

bool Vrml1PlaceStatement(Vrml1ParseContext& context, Vrml1Statement statement) {
  SFNodeBase* root = context.parse.root;
  if (root == nullptr) {
    Vrml1DropStatement(std::move(statement));
    ReportInternalError();
    return false;
  }
  SFNodeBase* node = statement.Node();
  if (node == nullptr || context.nodes.placed.Contains(node)) {
    statement.Release();  // already placed: its list owns it
    return true;
  }
  if (statement.Owns()) {
    node = statement.Release();
  } else {
    // A shape's geometry, which its Shape owns: the root gets a reference,
    // which the traverser ignores like the geometry itself, so that no node
    // is owned twice.
    node = new (std::nothrow) SFNodeRef(node);
    if (node == nullptr) {
      ReportOutOfMemory();
      return false;
    }
  }
  root->AddChild(node, context.nodes);
  if (!context.nodes.placed.Contains(node)) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

// The statement's destructor gives up what it owns.
void Vrml1DropStatement(Vrml1Statement) {}

namespace {

// The VRML 1 type name an open translated node was written with, as
// reports give it.
std::string ReportedTypeName(const Vrml1ParseContext& context, const SFNodeBase* node) {
  const auto& open = context.vrml1.openTypes;
  const auto found = std::find_if(open.rbegin(), open.rend(), [&](const auto& entry) { return entry.first == node; });
  return found != open.rend() ? found->second : std::string();
}

// Reports each word of an enum or bit-mask value that the field does not
// have; false when the value, an enum's word, is to be ignored.
bool HasKnownWords(const Vrml1ParseContext& context, SFNodeBase* node, const std::string& name, const TypeBase& value,
                   std::int32_t line) {
  const Vrml1Field* field = FindVrml1Field(node, name);
  if (field == nullptr || field->words == nullptr) return true;
  bool known = true;
  auto check = [&](const SFString& word) {
    if (IsVrml1FieldWord(*field, word.GetText())) return;
    known = false;
    try {
      const std::string text =
          FormatText(LoadMessage(kMsgUnknownWord), {word.GetText(), name, ReportedTypeName(context, node)});
      AddLineReport(ReportKind::Syntax, line, text);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
    }
  };
  if (IsExactly<SFString>(value)) {
    check(static_cast<const SFString&>(value));
    return known;
  }
  if (IsExactly<MFBaseValue<SFString>>(value)) {
    const auto& words = static_cast<const MFBaseValue<SFString>&>(value);
    for (std::uint32_t i = 0; i < words.Count(); ++i) check(words.At(i));
  }
  return true;
}

}  // namespace

bool Vrml1SetField(Vrml1ParseContext& context, Owned<SFString> name, Owned<TypeBase> written, std::int32_t line) {
  // A value given up here goes where the file's other dropped values go.
  Owned<TypeBase> value = OwnedIn(written.release(), context.nodes.discarded);
  SFNodeBase* node = context.parse.nodeStack.Top();
  if (node == nullptr || name == nullptr || value == nullptr) {
    name.reset();
    value.reset();
    ReportInternalError();
    return false;
  }
  const std::string& field = name->GetText();
  if (!HasKnownWords(context, node, field, *value, line)) return true;
  const TypeBase* given = value.get();
  Vrml1SourceRecorder& sources = context.vrml1.sources;
  if (!Record([&] { sources.FieldBefore(node, field, given); })) return false;
  SetVrml1Field(context, node, field, value.release());
  return Record([&] { sources.FieldAfter(node, field, given); });
}

Owned<MFBaseValue<SFString>> Vrml1StartMask(Vrml1ParseContext& context, Owned<SFString> word) {
  Owned<MFBaseValue<SFString>> words(new (std::nothrow) MFBaseValue<SFString>());
  if (words == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  return Vrml1AppendMask(context, std::move(words), std::move(word));
}

Owned<MFBaseValue<SFString>> Vrml1AppendMask(Vrml1ParseContext& context, Owned<MFBaseValue<SFString>> words,
                                             Owned<SFString> word) {
  if (words == nullptr || word == nullptr || word->GetText().find('|') == std::string::npos) {
    return AppendToList(context.parse.pools, std::move(word), std::move(words));
  }
  try {
    std::string_view rest = word->GetText();
    while (!rest.empty()) {
      const std::size_t bar = std::min(rest.find('|'), rest.size());
      if (bar > 0 && !words->Add(SFString(std::string(rest.substr(0, bar))))) throw std::bad_alloc();
      rest.remove_prefix(std::min(bar + 1, rest.size()));
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  return words;
}

void Vrml1SetTranslatedField(Vrml1ParseContext& context, std::string_view name, TypeBase* value) {
  SFNodeBase* node = context.parse.nodeStack.Top();
  if (node == nullptr) {
    DestroyValue(value);
    ReportInternalError();
    return;
  }
  SetVrml1Field(context, node, name, value);
}

void Vrml1UnknownField(Vrml1ParseContext& context, Owned<SFString> name, bool nextTokenRead, std::int32_t line) {
  std::unique_ptr<SFString> owned(name.release());
  SFNodeBase* node = context.parse.nodeStack.Top();
  if (node == nullptr || node->GetType() == NodeTypeId::Unsupported) return;
  Vrml1ReportWaitingField(context, line);
  if (nextTokenRead || owned == nullptr) {
    AddLineReport(ReportKind::UnsupportedField, line, ReportedTypeName(context, node), Text(owned.get()));
  } else {
    context.vrml1.waitingField = std::move(owned);
  }
}

void Vrml1ReportWaitingField(Vrml1ParseContext& context, std::int32_t line) {
  if (context.vrml1.waitingField == nullptr) return;
  const std::unique_ptr<SFString> field = std::move(context.vrml1.waitingField);
  // The node is still open: the next token has been read, nothing reduced with it.
  const std::string type = ReportedTypeName(context, context.parse.nodeStack.Top());
  AddLineReport(ReportKind::UnsupportedField, line, type, field->GetText());
}

Owned<SFFloat> Vrml1LongToFloat(Vrml1ParseContext& context, Owned<SFLong> number) {
  return Convert<SFFloat>(context, std::move(number));
}

Owned<SFInt32> Vrml1LongToInt32(Vrml1ParseContext& context, Owned<SFLong> number) {
  return Convert<SFInt32>(context, std::move(number));
}

Owned<SFBool> Vrml1LongToBool(Vrml1ParseContext& context, Owned<SFLong> number) {
  return Convert<SFBool>(context, std::move(number));
}

Owned<SFColor> Vrml1MakeColor(Vrml1ParseContext& context, Owned<SFFloat> r, Owned<SFFloat> g, Owned<SFFloat> b) {
  return CombineNumbers<SFColor>(context.parse.pools, std::move(r), std::move(g), std::move(b));
}

Owned<SFVec2f> Vrml1MakeVec2f(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y) {
  return CombineNumbers<SFVec2f>(context.parse.pools, std::move(x), std::move(y));
}

Owned<SFVec3f> Vrml1MakeVec3f(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y, Owned<SFFloat> z) {
  return CombineNumbers<SFVec3f>(context.parse.pools, std::move(x), std::move(y), std::move(z));
}

Owned<SFRotation> Vrml1MakeRotation(Vrml1ParseContext& context, Owned<SFFloat> x, Owned<SFFloat> y, Owned<SFFloat> z,
                                    Owned<SFFloat> angle) {
  return CombineNumbers<SFRotation>(context.parse.pools, std::move(x), std::move(y), std::move(z), std::move(angle));
}

Owned<MFFloat> Vrml1MakeMatrixRow(Vrml1ParseContext& context, Owned<SFFloat> a, Owned<SFFloat> b, Owned<SFFloat> c,
                                  Owned<SFFloat> d) {
  Owned<MFFloat> row = Vrml1StartList(context, std::move(a));
  // Once the row has failed (and was reported), the rest is only dropped.
  for (Owned<SFFloat>* next : {&b, &c, &d}) {
    if (row != nullptr) row = Vrml1AppendList(context, std::move(row), std::move(*next));
  }
  return row;
}

Owned<MFFloat> Vrml1JoinMatrixRows(Owned<MFFloat> r0, Owned<MFFloat> r1, Owned<MFFloat> r2, Owned<MFFloat> r3) {
  if (r0 == nullptr || r1 == nullptr || r2 == nullptr || r3 == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  for (const MFFloat* row : {r1.get(), r2.get(), r3.get()}) {
    for (std::uint32_t i = 0; i < row->Count(); ++i) {
      if (!r0->Add(row->At(i))) {
        ReportOutOfMemory();
        return nullptr;
      }
    }
  }
  return r0;
}

Owned<SFImage> Vrml1MakeImage(Owned<MFInt32> numbers, std::int32_t line) {
  static const MFInt32 kNoNumbers;
  return MakeImage(numbers != nullptr ? *numbers : kNoNumbers, line);
}

void Vrml1ParseStopped(Vrml1ParseContext& context, std::int32_t line) { NoteGrammarStop(context.parse, line); }
