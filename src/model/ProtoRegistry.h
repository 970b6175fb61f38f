// ProtoRegistry: the PROTO and EXTERNPROTO declarations of one file's parse,
// with the scopes their names live in (a declaration inside a PROTO body is
// known in that body only), the declarations whose text is being read, and
// the counts that bound their expansion. The read driver owns one per file
// (FileNodes.h); expanding instances is the VRML 2 grammar's.
#ifndef TESSARO_PROTOREGISTRY_H
#define TESSARO_PROTOREGISTRY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FieldCollection.h"
#include "MFBaseValue.h"
#include "SFNode.h"
#include "SFString.h"

// An interface field that a body node's field takes: `field IS interface`.
struct ProtoBinding {
  std::string field;
  std::string interface;
};

class DiscardedNodes;
class ProtoRegistry;

struct ProtoDeclaration {
  std::string name;
  // The registry of the file that holds it (relative urls start there).
  const ProtoRegistry* owner = nullptr;
  // Each interface field with its default; the class of the default decides
  // how an instance's value of that field is written.
  FieldCollection interface;
  // The body's node statements in order. Placed nowhere, they are kept alive
  // by DiscardedNodes until the read ends: DEF names made in them, and the
  // references of copies to nodes outside their own copy, may name them.
  std::vector<SFNodeBase*> body;
  // The IS bindings of the body's nodes, by node.
  std::unordered_map<const SFNodeBase*, std::vector<ProtoBinding>> bindings;
  // Instances nest this many declarations deep (1: its body has none).
  std::size_t nesting = 1;
  // Its text is being read: an instance now would instantiate itself.
  bool open = true;
  // The one report of an instance that was not built has been made.
  bool reported = false;
  // EXTERNPROTO: the url list, and the declaration it names once resolved
  // (in the external file's registry, after the parse that uses it).
  std::unique_ptr<MFString> urls;
  const ProtoDeclaration* resolved = nullptr;
  bool external = false;
  bool resolveTried = false;
};

// The node of an instance while its fields are read: its type is
// ProtoInstance, and it knows its declaration, whose interface classifies
// the field names inside it.
// An instance of an EXTERNPROTO keeps this type, with its fields, until its
// file has been read after the parse; line and reported then say where it
// stood and whether today's unsupported-node report applies to it.
class ProtoInstanceNode final : public SFNode {
public:
  ProtoInstanceNode(ProtoDeclaration& declaration, std::int32_t line, bool reportUnresolved);
  void* GetExtension() const override { return declaration_; }
  ProtoDeclaration& Declaration() const { return *declaration_; }
  std::int32_t Line() const { return line_; }
  bool ReportsUnresolved() const { return reportUnresolved_; }
  // Becomes an instance of what other stands for (a body whose first node
  // is an instance still waiting for its file).
  void TakeDeclarationOf(const ProtoInstanceNode& other);

private:
  ProtoDeclaration* declaration_;
  std::int32_t line_;
  bool reportUnresolved_;
};

// The declaration of a node whose type is ProtoInstance, else null.
ProtoDeclaration* DeclarationOf(const SFNodeBase* node);

class ProtoRegistry {
public:
  // Expansion stops past this many declarations nested in one instance.
  static constexpr std::size_t kMaxNesting = 32;
  // ... and once the file's instances cloned this many times the nodes it
  // states (plus a floor for small files).
  static constexpr std::size_t kClonesPerStatedNode = 100;
  static constexpr std::size_t kMinCloneBudget = 100000;

  // Default values that own nodes are given up into discarded, which must
  // outlive the registry (FileNodes declares it first).
  explicit ProtoRegistry(DiscardedNodes& discarded);
  ProtoRegistry(const ProtoRegistry&) = delete;
  ProtoRegistry& operator=(const ProtoRegistry&) = delete;
  ~ProtoRegistry();

  // The file the declarations are in, for their relative urls.
  void SetSourceFile(const std::string& path) { sourceFile_ = path; }
  const std::string& SourceFile() const { return sourceFile_; }
  // How reports name that file; empty for the main file.
  void SetReportName(const std::string& name) { reportName_ = name; }
  const std::string& ReportName() const { return reportName_; }

  // Destroys every declaration and forgets the counts; default values that
  // own nodes are given up (see the constructor). Each parse starts with it,
  // and the file's read ends with it.
  void Clear();

  // The parse is over: declarations still open (cut off by a syntax error)
  // are left open, so that nothing instantiates them; the rest stay.
  void EndParse();

  // A new declaration of name, known from now on in the innermost scope and
  // open; it gets a scope for the declarations of its body. Null when out
  // of memory. May throw std::bad_alloc.
  ProtoDeclaration* Open(const std::string& name, bool external);
  // Ends the innermost open declaration and its body's scope.
  void Close();
  // Whether an EXTERNPROTO was declared (anywhere in the file).
  bool HasExternal() const { return hasExternal_; }
  // The innermost declaration being read, or null.
  ProtoDeclaration* Innermost() const;
  // The declaration of name visible here, innermost scope first, or null.
  // Allocates nothing (the scopes are keyed by std::string): the grammar's
  // actions call it, and nothing may throw through the parser.
  ProtoDeclaration* Find(const std::string& name) const;
  // The first declaration of the file that is not external, or null.
  ProtoDeclaration* FirstProto() const;
  // The declaration of name at the file's top level, or null.
  ProtoDeclaration* TopLevel(std::string_view name) const;

  // Counts for the expansion budget.
  void CountStatedNode() { ++stated_; }
  // True and counted when one more node may be cloned.
  bool TakeClone();

private:
  using Scope = std::unordered_map<std::string, ProtoDeclaration*>;
  DiscardedNodes& discarded_;
  std::vector<std::unique_ptr<ProtoDeclaration>> declarations_;
  std::vector<Scope> scopes_;  // the file's, then one per open declaration
  std::vector<ProtoDeclaration*> open_;
  std::size_t stated_ = 0;
  std::size_t cloned_ = 0;
  std::string sourceFile_;
  std::string reportName_;
  bool hasExternal_ = false;
};

#endif
