// The VRML 2 grammar's actions. Reports never throw out of here: a report
// that cannot be stored for want of memory is dropped, as the error list
// itself does, so that no exception crosses the generated parser.
#include "Vrml2Build.h"

#include <cstdint>

#include "CombinedNumbers.h"
#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "ImageValue.h"
#include "ParseScope.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "ProtoRegistry.h"
#include "SFNodeRef.h"
#include "ValuePool.h"
#include "Vrml2Interfaces.h"
#include "Vrml2Protos.h"

namespace {

void ReportUnsupportedNode(const std::string& typeName, std::int32_t line) {
  AddLineReport(ReportKind::UnsupportedNode, line, typeName);
}

const std::string& TextOf(const TypeBase* value) { return Vrml2TextOf(value); }

// A node value (an SFNode or SFNodeRef), else null; anything else is dropped.
Owned<SFNodeBase> NodeOf(Owned<TypeBase> value) {
  if (value == nullptr) return nullptr;
  const ValueClass kind = value->GetValueClass();
  if (kind == ValueClass::SFNode || kind == ValueClass::SFNodeRef) return Vrml2HandleAs<SFNodeBase>(std::move(value));
  return nullptr;
}

// A number value of the grammar's, null when it is none.
[[gnu::always_inline]] inline Owned<SFFloat> Number(Owned<TypeBase> value) {
  return Vrml2ValueAs<SFFloat>(std::move(value));
}

template <class Value>
Owned<TypeBase> Combined(Vrml2Context& context, Value* value) {
  if (value == nullptr) ReportOutOfMemory();
  return context.Hold<TypeBase>(value);
}

// An unsupported node's placeholder, reported when it is written inside a
// node of a supported type (the root counts as one), and pushed.
Owned<TypeBase> OpenPlaceholder(Vrml2Context& context, const std::string& typeName, bool report,
                                std::int32_t line) {
  context.nodes.protos.CountStatedNode();
  ParseStack& open = context.parse.nodeStack;
  auto* node = new (std::nothrow) SFNode(NodeTypeId::Unsupported);
  if (node == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  const SFNodeBase* enclosing = open.Top();
  if (report && enclosing != nullptr && enclosing->GetType() != NodeTypeId::Unsupported) {
    ReportUnsupportedNode(typeName, line);
  }
  if (!open.Push(node)) {
    ReportOutOfMemory();
    delete node;
    return nullptr;
  }
  return context.Hold<TypeBase>(node);
}

// Pops node, which must be the innermost open node.
bool CloseOpenNode(ParseStack& open, const TypeBase* node) {
  if (node == nullptr || open.Top() != node || !open.Pop()) {
    ReportInternalError();
    return false;
  }
  return true;
}

// An instance of declaration, pushed; its name is its PROTO's, for reports.
// One whose EXTERNPROTO turns out unusable is reported where an unknown
// type would be: not inside an unsupported node.
Owned<TypeBase> OpenInstance(Vrml2Context& context, ProtoDeclaration& declaration, std::int32_t line) {
  context.nodes.protos.CountStatedNode();
  ParseStack& open = context.parse.nodeStack;
  const SFNodeBase* enclosing = open.Top();
  const bool report = enclosing != nullptr && enclosing->GetType() != NodeTypeId::Unsupported;
  auto* node = new (std::nothrow) ProtoInstanceNode(declaration, line, report);
  if (node == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  try {
    node->SetName(declaration.name);
  } catch (const std::bad_alloc&) {
  }
  if (!open.Push(node)) {
    ReportOutOfMemory();
    delete node;
    return nullptr;
  }
  return context.Hold<TypeBase>(node);
}

}  // namespace

const std::string& Vrml2TextOf(const TypeBase* value) {
  static const std::string kEmpty;
  if (value == nullptr || !IsExactly<SFString>(*value)) return kEmpty;
  return static_cast<const SFString*>(value)->GetText();
}

void Vrml2ParseStopped(Vrml2Context& context, std::int32_t line) { NoteGrammarStop(context.parse, line); }

void Vrml2Discard(Vrml2Context& context, Owned<TypeBase> value) {
  DiscardValue(value.release(), context.nodes.discarded);
}

void Vrml2DropNames(Vrml2Context& context, Owned<TypeBase> first, Owned<TypeBase> second) {
  Vrml2Discard(context, std::move(first));
  Vrml2Discard(context, std::move(second));
}

void Vrml2DropRoute(Vrml2Context& context, Owned<TypeBase> fromNode, Owned<TypeBase> fromEvent,
                    Owned<TypeBase> toNode, Owned<TypeBase> toEvent) {
  Vrml2DropNames(context, std::move(fromNode), std::move(fromEvent));
  Vrml2DropNames(context, std::move(toNode), std::move(toEvent));
}

SFNode* Vrml2CreateNamedNode(const std::string& typeName, std::int32_t line) {
  NodeTypeId type = NodeTypeId::Unsupported;
  const bool known = FindVrml2NodeType(typeName, type);
  auto* node = new (std::nothrow) SFNode(type);
  if (node != nullptr && !known) ReportUnsupportedNode(typeName, line);
  return node;
}

bool Vrml2AddToRoot(Vrml2Context& context, Owned<TypeBase> value) {
  Owned<SFNodeBase> node = NodeOf(std::move(value));
  SFNodeBase* root = context.parse.root;
  if (node == nullptr || root == nullptr) {
    ReportInternalError();
    return false;
  }
  root->AddChild(node.release(), context.nodes);
  return true;
}

Owned<TypeBase> Vrml2DefineNode(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> value) {
  Owned<SFNodeBase> node = NodeOf(std::move(value));
  const std::string& text = TextOf(name.get());
  if (node == nullptr || text.empty()) {
    ReportInternalError();
    return nullptr;
  }
  auto* binding = new (std::nothrow) SFNodeRef(node.get());
  if (binding == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  if (!context.nodes.defScope.DefineName(text, binding)) {
    ReportInternalError();
    return nullptr;
  }
  return node;
}

Owned<TypeBase> Vrml2UseNode(Vrml2Context& context, Owned<TypeBase> name, std::int32_t line) {
  SFNodeBase* bound = nullptr;
  if (!context.nodes.defScope.LookupName(TextOf(name.get()), bound)) {
    // Read on as if NULL stood there: the file loses this instance, not its rest.
    AddLineReport(ReportKind::Syntax, line, LoadFormattedMessage(kMsgUndefinedUse, TextOf(name.get())));
    return Vrml2NullNode(context);
  }
  Vrml2Discard(context, std::move(name));
  Owned<TypeBase> reference = context.Hold<TypeBase>(new (std::nothrow) SFNodeRef(bound));
  if (reference == nullptr) ReportInternalError();
  return reference;
}

Owned<TypeBase> Vrml2NullNode(Vrml2Context& context) {
  return Combined(context, new (std::nothrow) SFNode(NodeTypeId::Null));
}

Owned<TypeBase> Vrml2OpenNode(Vrml2Context& context, const TypeBase* typeName, std::int32_t line) {
  context.nodes.protos.CountStatedNode();
  SFNode* node = Vrml2CreateNamedNode(TextOf(typeName), line);
  if (node == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  if (!context.parse.nodeStack.Push(node)) {
    ReportOutOfMemory();
    delete node;
    return nullptr;
  }
  return context.Hold<TypeBase>(node);
}

Owned<TypeBase> Vrml2OpenScript(Vrml2Context& context, std::int32_t line) {
  return OpenPlaceholder(context, "Script", true, line);
}

Owned<TypeBase> Vrml2OpenUnsupportedNode(Vrml2Context& context, const TypeBase* typeName, std::int32_t line) {
  if (ProtoDeclaration* declaration = context.nodes.protos.Find(TextOf(typeName))) {
    return OpenInstance(context, *declaration, line);
  }
  return OpenPlaceholder(context, TextOf(typeName), true, line);
}

Owned<TypeBase> Vrml2CloseNode(Vrml2Context& context, Owned<TypeBase> node, Owned<TypeBase> typeName,
                               std::int32_t line) {
  Vrml2Discard(context, std::move(typeName));
  if (!CloseOpenNode(context.parse.nodeStack, node.get())) return nullptr;
  if (DeclarationOf(static_cast<SFNodeBase*>(node.get())) != nullptr &&
      !Vrml2ExpandInstance(context.nodes, *static_cast<SFNodeBase*>(node.get()), line)) {
    return nullptr;
  }
  return node;
}

Owned<TypeBase> Vrml2OpenDeclaration(Vrml2Context& context) {
  return OpenPlaceholder(context, std::string(), false, 0);
}

bool Vrml2CloseDeclaration(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name,
                           Owned<TypeBase> urls) {
  Vrml2DropNames(context, std::move(name), std::move(urls));
  return CloseOpenNode(context.parse.nodeStack, placeholder.get());
}

bool Vrml2StoreField(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> value) {
  SFNodeBase* node = context.parse.nodeStack.Top();
  const std::string& text = TextOf(name.get());
  if (node == nullptr || text.empty() || value == nullptr) {
    ReportInternalError();
    return false;
  }
  const bool stored = node->AddField(text, value.release(), context.nodes.discarded);
  Vrml2Discard(context, std::move(name));
  if (!stored) ReportOutOfMemory();
  return stored;
}

void Vrml2EndUnsupportedField(Vrml2Context& context, Owned<TypeBase> name, std::int32_t line) {
  const SFNodeBase* node = context.parse.nodeStack.Top();
  if (node != nullptr && node->GetType() != NodeTypeId::Unsupported) {
    try {
      const bool instance = node->GetType() == NodeTypeId::ProtoInstance;
      const std::string typeName = instance ? node->GetName() : GetVrml2NodeTypeName(node->GetType());
      AddLineReport(ReportKind::UnsupportedField, line, typeName, TextOf(name.get()));
    } catch (const std::bad_alloc&) {
    }
  }
}

void Vrml2EndUnknownBinding(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> interface,
                            std::int32_t line) {
  Vrml2Discard(context, std::move(interface));
  const SFNodeBase* node = context.parse.nodeStack.Top();
  if (node != nullptr && IsStandardInterfaceName(node->GetType(), TextOf(name.get()))) {
    Vrml2Discard(context, std::move(name));
    return;
  }
  Vrml2EndUnsupportedField(context, std::move(name), line);
}

Owned<TypeBase> Vrml2IntegerAsFloat(Vrml2Context& context, Owned<TypeBase> integer) {
  Owned<SFInt32> typed = Vrml2ValueAs<SFInt32>(std::move(integer));
  if (typed == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  const std::int32_t number = typed->Get();
  ValuePools& pools = context.parse.pools;
  RecycleValue(pools, typed.release());
  return Combined(context, AcquireValue(pools, SFFloat(static_cast<float>(number))));
}

Owned<TypeBase> Vrml2Color(Vrml2Context& context, Owned<TypeBase> red, Owned<TypeBase> green,
                           Owned<TypeBase> blue) {
  return CombineNumbers<SFColor>(context.parse.pools, Number(std::move(red)), Number(std::move(green)),
                                 Number(std::move(blue)));
}

Owned<TypeBase> Vrml2Vec2f(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y) {
  return CombineNumbers<SFVec2f>(context.parse.pools, Number(std::move(x)), Number(std::move(y)));
}

Owned<TypeBase> Vrml2Vec3f(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y, Owned<TypeBase> z) {
  return CombineNumbers<SFVec3f>(context.parse.pools, Number(std::move(x)), Number(std::move(y)),
                                 Number(std::move(z)));
}

Owned<TypeBase> Vrml2Rotation(Vrml2Context& context, Owned<TypeBase> x, Owned<TypeBase> y, Owned<TypeBase> z,
                              Owned<TypeBase> angle) {
  return CombineNumbers<SFRotation>(context.parse.pools, Number(std::move(x)), Number(std::move(y)),
                                    Number(std::move(z)), Number(std::move(angle)));
}

Owned<TypeBase> Vrml2Image(Owned<TypeBase> integers, std::int32_t line) {
  const Owned<MFInt32> numbers = Vrml2ValueAs<MFInt32>(std::move(integers));
  if (numbers == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  return MakeImage(*numbers, line);
}

Owned<TypeBase> Vrml2EmptyNodeList(Vrml2Context& context) {
  return Combined(context, new (std::nothrow) MFNode());
}

Owned<TypeBase> Vrml2FirstNode(Vrml2Context& context, Owned<TypeBase> value) {
  Owned<SFNodeBase> node = NodeOf(std::move(value));
  Owned<MFNode> list = context.Hold(new (std::nothrow) MFNode());
  return AppendFirstToList(context.nodes, std::move(node), std::move(list));
}

Owned<TypeBase> Vrml2NextNode(Vrml2Context& context, Owned<TypeBase> list, Owned<TypeBase> value) {
  return AppendToList(context.nodes, NodeOf(std::move(value)), Vrml2ValueAs<MFNode>(std::move(list)));
}
