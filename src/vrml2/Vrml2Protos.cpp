// PROTO declarations and the expansion of their instances. An instance is
// expanded when it closes, with the file's instances inside bodies already
// expanded, so a body holds no instance and a copy is one pass over it. An
// IS binding of an instance that itself sits in a body is carried over to
// the copied nodes, for the enclosing PROTO's own instances to fill.
#include "Vrml2Protos.h"

#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "ProtoRegistry.h"
#include "SFBool.h"
#include "SFFloat.h"
#include "SFImage.h"
#include "SFIntBase.h"
#include "SFNodeRef.h"
#include "SFRotation.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"
#include "ValueCopy.h"
#include "ValueDestruction.h"
#include "Vrml2Build.h"
#include "Vrml2Grammar.h"
#include "Vrml2Scanner.h"

namespace {

// Deeper body trees are not copied: the copy recurses per level.
constexpr int kMaxCopyDepth = 4000;

Owned<TypeBase> OpenDeclaration(Vrml2Context& context, const TypeBase* name, bool external) {
  FileNodes& nodes = context.nodes;
  try {
    if (nodes.protos.Open(Vrml2TextOf(name), external) == nullptr || !nodes.defScope.PushScope()) {
      ReportOutOfMemory();
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  return Vrml2OpenDeclaration(context);
}

void CloseDeclaration(FileNodes& nodes) {
  nodes.protos.Close();
  nodes.defScope.PopScope();
}

void ReportNotExpanded(ProtoDeclaration& declaration, std::int32_t line) {
  if (declaration.reported) return;
  declaration.reported = true;
  try {
    AddLineReport(ReportKind::Syntax, line, LoadFormattedMessage(kMsgProtoNotExpanded, declaration.name));
  } catch (const std::bad_alloc&) {
  }
}

// Gives up every field value of node; node values stay alive for the DEF
// names that may point into them.
void DropFields(FileNodes& nodes, SFNodeBase& node) {
  FieldCollection& fields = *node.GetFields();
  for (std::size_t i = 0; i < fields.Count(); ++i) DiscardValue(fields.TakeValue(i), nodes.discarded);
  fields.Clear();
}

bool OwnsNodes(const TypeBase& value) {
  const ValueClass kind = value.GetValueClass();
  return kind == ValueClass::SFNode || kind == ValueClass::MFNode;
}

// One instance's expansion in its file's nodes: the values written in the
// instance, the copies made so far (for USE inside the body), and the budget.
class Expansion {
public:
  Expansion(FileNodes& nodes, ProtoDeclaration& declaration, SFNodeBase& instance, ProtoDeclaration* enclosing)
      : nodes_(nodes), declaration_(declaration), instance_(instance), enclosing_(enclosing) {}
  Expansion(const Expansion&) = delete;
  Expansion& operator=(const Expansion&) = delete;

  // Takes the instance's fields and IS bindings over.
  void TakeInstance() {
    FieldCollection& fields = *instance_.GetFields();
    for (std::size_t i = 0; i < fields.Count(); ++i) {
      Given& slot = given_[fields.GetName(i)];  // made before the value leaves the field
      slot.value = OwnedIn(fields.TakeValue(i), nodes_.discarded);
    }
    fields.Clear();
    if (enclosing_ == nullptr) return;
    const auto found = enclosing_->bindings.find(&instance_);
    if (found == enclosing_->bindings.end()) return;
    for (const ProtoBinding& binding : found->second) given_[binding.field].outer = binding.interface;
    enclosing_->bindings.erase(found);
  }

  // The instance becomes the first body node's copy; the others are kept.
  // A first node that still waits for its EXTERNPROTO's file makes the
  // instance wait for it in turn.
  void Build() {
    const std::vector<SFNodeBase*>& body = declaration_.body;
    if (body.empty()) return;
    SFNodeBase* first = body.front();
    if (DeclarationOf(first) != nullptr) {
      static_cast<ProtoInstanceNode&>(instance_).TakeDeclarationOf(static_cast<const ProtoInstanceNode&>(*first));
    }
    instance_.SetType(first->GetType());
    copies_[first] = &instance_;
    CopyFields(*first, instance_, 0);
    // Not drawn, so placed nowhere: nothing in the tree owns them, and they
    // stay with what the file dropped until the read ends.
    for (std::size_t i = 1; i < body.size() && !stopped_; ++i) {
      nodes_.discarded.Keep(CopyNode(*body[i], 0));
    }
  }

  bool Stopped() const { return stopped_; }

private:
  struct Given {
    Owned<TypeBase> value;  // until its nodes are placed in the copy
    std::string outer;      // the enclosing PROTO's interface field it IS bound to
    const TypeBase* placed = nullptr;  // where they were placed, for further copies
  };

  SFNodeBase* CopyNode(SFNodeBase& source, int depth) {
    if (depth > kMaxCopyDepth || !nodes_.protos.TakeClone()) {
      stopped_ = true;
      return nullptr;
    }
    // Held until complete: memory running out part-way drops it whole.
    Owned<SFNode> copy = OwnedIn<SFNode>(nullptr, nodes_.discarded);
    if (DeclarationOf(&source) != nullptr) {
      const auto& waiting = static_cast<const ProtoInstanceNode&>(source);
      copy.reset(new ProtoInstanceNode(waiting.Declaration(), waiting.Line(), waiting.ReportsUnresolved()));
      copy->SetName(waiting.GetName());
    } else {
      copy.reset(new SFNode(source.GetType()));
    }
    copies_[&source] = copy.get();
    CopyFields(source, *copy, depth);
    CountNodeMadeAgain(*copy);
    return copy.release();
  }

  void CopyFields(SFNodeBase& source, SFNodeBase& copy, int depth) {
    const FieldCollection& fields = *source.GetFields();
    for (std::size_t i = 0; i < fields.Count() && !stopped_; ++i) {
      const TypeBase* value = fields.GetValue(i);
      if (value != nullptr) Store(copy, fields.GetName(i), CopyValue(*value, depth));
    }
    const auto bound = declaration_.bindings.find(&source);
    if (bound == declaration_.bindings.end()) return;
    for (const ProtoBinding& binding : bound->second) Bind(copy, binding, depth);
  }

  // field IS interface: the instance's value, else the interface default.
  void Bind(SFNodeBase& copy, const ProtoBinding& binding, int depth) {
    const auto given = given_.find(binding.interface);
    if (given != given_.end()) {
      Given& value = given->second;
      if (!value.outer.empty() && enclosing_ != nullptr) {
        enclosing_->bindings[&copy].push_back(ProtoBinding{binding.field, value.outer});
      }
      if (value.value != nullptr && OwnsNodes(*value.value)) {
        // The nodes passed in are placed once as they are, so that DEF names
        // in them keep naming what is drawn; further places get copies.
        value.placed = value.value.get();
        Store(copy, binding.field, value.value.release());  // on failure it is given up there
        return;
      }
      const TypeBase* source = value.value != nullptr ? value.value.get() : value.placed;
      if (source != nullptr) {
        Store(copy, binding.field, CopyValue(*source, depth));
        return;
      }
    }
    TypeBase* fallback = nullptr;
    if (declaration_.interface.FindField(binding.interface, fallback)) {
      Store(copy, binding.field, CopyValue(*fallback, depth));
    }
  }

  void Store(SFNodeBase& node, const std::string& name, TypeBase* value) {
    if (value != nullptr && !node.AddField(name, value, nodes_.discarded)) throw std::bad_alloc();
  }

  // Values that hold no node are shared (ValueCopy.h); nodes are copied.
  TypeBase* CopyValue(const TypeBase& value, int depth) {
    switch (value.GetValueClass()) {
      case ValueClass::MFNode: return CopyList(static_cast<const MFNode&>(value), depth);
      case ValueClass::SFNode: return CopyNode(const_cast<SFNodeBase&>(static_cast<const SFNodeBase&>(value)), depth + 1);
      case ValueClass::SFNodeRef: return CopyReference(static_cast<const SFNodeRef&>(value));
      default: return CopyForInstance(value).release();  // null for images (textures are not drawn)
    }
  }

  TypeBase* CopyList(const MFNode& list, int depth) {
    Owned<MFNode> copy = OwnedIn(new MFNode(), nodes_.discarded);
    for (std::uint32_t i = 0; i < list.Count() && !stopped_; ++i) {
      TypeBase* element = CopyValue(*list[i], depth);
      if (element == nullptr) continue;
      auto* node = static_cast<SFNodeBase*>(element);
      if (copy->Add(node, nodes_.placed) != NodeAdd::Taken) DiscardValue(node, nodes_.discarded);
    }
    return copy.release();
  }

  // A USE inside the body names this instance's copy; a reference to a node
  // outside the body (passed in) keeps its target.
  TypeBase* CopyReference(const SFNodeRef& reference) {
    SFNodeBase* target = ResolveNode(const_cast<SFNodeRef*>(&reference));
    const auto copied = copies_.find(target);
    return new SFNodeRef(copied != copies_.end() ? copied->second : target);
  }

  FileNodes& nodes_;
  ProtoDeclaration& declaration_;
  SFNodeBase& instance_;
  ProtoDeclaration* enclosing_;
  std::unordered_map<std::string, Given> given_;
  std::unordered_map<const SFNodeBase*, SFNodeBase*> copies_;
  bool stopped_ = false;
};

// The instance is left as an unsupported node that holds nothing.
void LeaveUnsupported(FileNodes& nodes, SFNodeBase& instance) {
  DropFields(nodes, instance);
  instance.SetType(NodeTypeId::Unsupported);
}

}  // namespace

Owned<TypeBase> Vrml2OpenProto(Vrml2Context& context, const TypeBase* name) {
  return OpenDeclaration(context, name, false);
}

Owned<TypeBase> Vrml2OpenExternProto(Vrml2Context& context, const TypeBase* name) {
  return OpenDeclaration(context, name, true);
}

bool Vrml2CloseProto(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name) {
  CloseDeclaration(context.nodes);
  return Vrml2CloseDeclaration(context, std::move(placeholder), std::move(name), nullptr);
}

bool Vrml2CloseExternProto(Vrml2Context& context, Owned<TypeBase> placeholder, Owned<TypeBase> name,
                           Owned<TypeBase> urls) {
  ProtoDeclaration* declaration = context.nodes.protos.Innermost();
  Owned<MFString> list = Vrml2ValueAs<MFString>(std::move(urls));
  if (declaration != nullptr) declaration->urls.reset(list.release());
  CloseDeclaration(context.nodes);
  return Vrml2CloseDeclaration(context, std::move(placeholder), std::move(name), nullptr);
}

bool Vrml2DeclareField(Vrml2Context& context, Owned<TypeBase> name, Owned<TypeBase> value) {
  ProtoDeclaration* declaration = context.nodes.protos.Innermost();
  const std::string& text = Vrml2TextOf(name.get());
  if (declaration == nullptr || text.empty() || value == nullptr) {
    ReportInternalError();
    return false;
  }
  if (!declaration->interface.AddField(text, value.release(), 0, context.nodes.discarded)) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

Owned<TypeBase> Vrml2FieldTypeValue(Vrml2Context& context, int typeToken) {
  TypeBase* value = nullptr;
  switch (typeToken) {
    case TOK_MFCOLOR: value = new (std::nothrow) MFColor(); break;
    case TOK_MFFLOAT: case TOK_MFTIME: value = new (std::nothrow) MFFloat(); break;
    case TOK_MFINT32: value = new (std::nothrow) MFInt32(); break;
    case TOK_MFNODE: value = new (std::nothrow) MFNode(); break;
    case TOK_MFROTATION: value = new (std::nothrow) MFRotation(); break;
    case TOK_MFSTRING: value = new (std::nothrow) MFString(); break;
    case TOK_MFVEC2F: value = new (std::nothrow) MFVec2f(); break;
    case TOK_MFVEC3F: value = new (std::nothrow) MFVec3f(); break;
    case TOK_SFBOOL: value = new (std::nothrow) SFBool(); break;
    case TOK_SFCOLOR: value = new (std::nothrow) SFColor(); break;
    case TOK_SFFLOAT: case TOK_SFTIME: value = new (std::nothrow) SFFloat(); break;
    case TOK_SFIMAGE: value = new (std::nothrow) SFImage(); break;
    case TOK_SFINT32: value = new (std::nothrow) SFInt32(); break;
    case TOK_SFNODE: value = new (std::nothrow) SFNode(NodeTypeId::Null); break;
    case TOK_SFROTATION: value = new (std::nothrow) SFRotation(); break;
    case TOK_SFSTRING: value = new (std::nothrow) SFString(); break;
    case TOK_SFVEC2F: value = new (std::nothrow) SFVec2f(); break;
    default: value = new (std::nothrow) SFVec3f(); break;
  }
  if (value == nullptr) ReportOutOfMemory();
  return context.Hold(value);
}

void Vrml2AddBodyNode(Vrml2Context& context, Owned<TypeBase> node) {
  ProtoDeclaration* declaration = context.nodes.protos.Innermost();
  TypeBase* value = node.release();
  if (declaration != nullptr && value != nullptr && value->GetValueClass() == ValueClass::SFNode) {
    try {
      declaration->body.push_back(static_cast<SFNodeBase*>(value));
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
    }
  }
  DiscardValue(value, context.nodes.discarded);
}

void Vrml2BindField(Vrml2Context& context, Owned<TypeBase> field, Owned<TypeBase> interface) {
  ProtoDeclaration* declaration = context.nodes.protos.Innermost();
  SFNodeBase* node = context.parse.nodeStack.Top();
  if (declaration == nullptr || node == nullptr) return;
  try {
    declaration->bindings[node].push_back(ProtoBinding{Vrml2TextOf(field.get()), Vrml2TextOf(interface.get())});
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

namespace {

bool Expand(FileNodes& nodes, SFNodeBase& instance, ProtoDeclaration& declaration,
            ProtoDeclaration& sourceDeclaration, std::int32_t line) {
  ProtoDeclaration* source = &sourceDeclaration;
  ProtoDeclaration* enclosing = nodes.protos.Innermost();
  if (source->open || source->nesting > ProtoRegistry::kMaxNesting) {
    ReportNotExpanded(declaration, line);
    LeaveUnsupported(nodes, instance);
    return true;
  }
  try {
    Expansion expansion(nodes, *source, instance, enclosing);
    expansion.TakeInstance();
    expansion.Build();
    if (expansion.Stopped()) {
      ReportNotExpanded(declaration, line);
      LeaveUnsupported(nodes, instance);
      return true;
    }
    if (source->body.empty()) instance.SetType(NodeTypeId::Unsupported);
    if (enclosing != nullptr && enclosing->nesting < source->nesting + 1) enclosing->nesting = source->nesting + 1;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    LeaveUnsupported(nodes, instance);
    return false;
  }
  return true;
}

}  // namespace

bool Vrml2ExpandInstance(FileNodes& nodes, SFNodeBase& instance, std::int32_t line) {
  ProtoDeclaration* declaration = DeclarationOf(&instance);
  if (declaration == nullptr) return true;
  if (!declaration->external) return Expand(nodes, instance, *declaration, *declaration, line);
  // Its file is read once the parse is over (Vrml2ExpandExternal).
  if (declaration->resolved == nullptr) return true;
  return Expand(nodes, instance, *declaration, const_cast<ProtoDeclaration&>(*declaration->resolved), line);
}

bool Vrml2ExpandExternal(FileNodes& nodes, SFNodeBase& instance) {
  ProtoDeclaration* declaration = DeclarationOf(&instance);
  if (declaration == nullptr || declaration->resolved == nullptr) return true;
  const auto& waiting = static_cast<const ProtoInstanceNode&>(instance);
  return Expand(nodes, instance, *declaration, const_cast<ProtoDeclaration&>(*declaration->resolved),
                waiting.Line());
}

void Vrml2LeaveUnresolved(FileNodes& nodes, SFNodeBase& instance) {
  if (DeclarationOf(&instance) == nullptr) return;
  const auto& waiting = static_cast<const ProtoInstanceNode&>(instance);
  if (waiting.ReportsUnresolved()) AddLineReport(ReportKind::UnsupportedNode, waiting.Line(), waiting.Declaration().name);
  LeaveUnsupported(nodes, instance);
}

void Vrml2RefuseInstance(FileNodes& nodes, SFNodeBase& instance) {
  ProtoDeclaration* declaration = DeclarationOf(&instance);
  if (declaration == nullptr) return;
  ReportNotExpanded(*declaration, static_cast<const ProtoInstanceNode&>(instance).Line());
  LeaveUnsupported(nodes, instance);
}
