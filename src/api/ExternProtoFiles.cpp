// EXTERNPROTO instances after the parse. The walk handles the nodes written
// in an instance's fields before the instance itself, so that what the file
// passes into an instance is never taken for part of that instance's body;
// each expansion then records which PROTO the copied nodes come from, and an
// instance that would expand inside an expansion of its own PROTO (two files
// whose PROTOs use each other) is refused.
#include "ExternProtoFiles.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "ErrorManager.h"
#include "FilePath.h"
#include "MFBaseRef.h"
#include "ProtoRegistry.h"
#include "QD3DInline.h"
#include "ReadChain.h"
#include "ReadContext.h"
#include "ReadDriver.h"
#include "SFNodeRef.h"
#include "VrmlDetection.h"
#include "Vrml2Protos.h"

namespace {

constexpr std::size_t kNoLink = static_cast<std::size_t>(-1);

// Where the file part of an url opens: beside the declaring file, then where
// the read's chain offers (beside the file being read, then the main file).
// Empty when nowhere; *newFailure then tells whether a place failed that had
// not failed before in the read (the chain remembers; memory running out
// throws).
std::string Locate(ReadChain& chain, const std::string& file, const std::string& declaringFile, bool* newFailure) {
  *newFailure = false;
  const std::string candidate = NormaliseInlineUrl(file);
  if (candidate.empty()) {
    *newFailure = true;
    return std::string();
  }
  std::vector<std::string> locations{JoinPath(DirectoryPart(declaringFile), candidate)};
  for (std::string& offered : chain.Locations(candidate)) {
    if (std::find(locations.begin(), locations.end(), offered) == locations.end()) {
      locations.push_back(std::move(offered));
    }
  }
  for (const std::string& location : locations) {
    const Opening opening = chain.Open(location);
    if (opening == Opening::Opens) return location;
    if (opening == Opening::Fails) *newFailure = true;
  }
  return std::string();
}

// The PROTO of the file named name, or its first PROTO when name is empty.
const ProtoDeclaration* FindProto(FileRead& file, const std::string& name) {
  const ProtoRegistry& protos = file.Nodes().protos;
  const ProtoDeclaration* found = name.empty() ? protos.FirstProto() : protos.TopLevel(name);
  // One cut off by a syntax error is no PROTO.
  return found != nullptr && !found->external && !found->open ? found : nullptr;
}

class ExternExpansion {
public:
  ExternExpansion(ReadContext& context, FileRead& read) : context_(context), read_(read) {}

  void Run(SFNodeBase* root) {
    if (root != nullptr) pending_.push_back(Pending{root, kNoLink, false});
    while (!pending_.empty()) {
      const Pending next = pending_.back();
      pending_.pop_back();
      if (next.expand) {
        if (!ExpandWaiting(*next.node, next.link)) return;
      } else {
        Visit(*next.node, next.link);
      }
    }
  }

private:
  // The PROTO whose copy a node came from, and the expansion around it.
  struct Link {
    const ProtoDeclaration* source;
    std::size_t outer;
    std::size_t depth;
  };
  struct Pending {
    SFNodeBase* node;
    std::size_t link;
    bool expand;  // a waiting instance whose fields have been visited
  };

  static bool Waiting(const SFNodeBase* node) { return DeclarationOf(node) != nullptr; }

  // Pushed last to first, so that nodes are handled, and reported, in file order.
  void Visit(SFNodeBase& node, std::size_t link) {
    if (Waiting(&node)) pending_.push_back(Pending{&node, link, true});
    const FieldCollection& fields = *node.GetFields();
    for (std::size_t i = fields.Count(); i-- > 0;) PushValue(fields.GetValue(i), link);
  }

  // Nodes a field holds; a reference is followed only to an instance still
  // waiting (one whose node sits in a value the grammar dropped).
  void PushValue(TypeBase* value, std::size_t link) {
    if (value == nullptr) return;
    switch (value->GetValueClass()) {
      case ValueClass::SFNode:
        pending_.push_back(Pending{static_cast<SFNodeBase*>(value), link, false});
        return;
      case ValueClass::SFNodeRef: {
        SFNodeBase* target = static_cast<SFNodeRef*>(value)->GetTarget();
        if (Waiting(target)) pending_.push_back(Pending{target, link, false});
        return;
      }
      case ValueClass::MFNode: {
        const MFNode& list = *static_cast<MFNode*>(value);
        for (std::uint32_t i = list.Count(); i-- > 0;) PushValue(list[i], link);
        return;
      }
      default:
        return;
    }
  }

  bool Encloses(std::size_t link, const ProtoDeclaration* source) const {
    for (; link != kNoLink; link = links_[link].outer) {
      if (links_[link].source == source) return true;
    }
    return false;
  }

  // False when out of memory (reported): the walk ends.
  bool ExpandWaiting(SFNodeBase& node, std::size_t link) {
    if (!Waiting(&node)) return true;  // reached twice through references
    ProtoDeclaration* declaration = DeclarationOf(&node);
    const std::int32_t line = static_cast<const ProtoInstanceNode&>(node).Line();
    // The instance's line is one of the file that declares what it instantiates.
    static const std::string kMainFile;
    const ReportFileBinding named(declaration->owner != nullptr ? declaration->owner->ReportName() : kMainFile);
    const ProtoDeclaration* source = Resolve(*declaration, line);
    if (source == nullptr) {
      Vrml2LeaveUnresolved(read_.Nodes(), node);
      return true;
    }
    const std::size_t depth = link == kNoLink ? 0 : links_[link].depth;
    if (Encloses(link, source) || depth >= ProtoRegistry::kMaxNesting) {
      Vrml2RefuseInstance(read_.Nodes(), node);
      return true;
    }
    links_.push_back(Link{source, link, depth + 1});
    if (!Vrml2ExpandExternal(read_.Nodes(), node)) return false;
    pending_.push_back(Pending{&node, links_.size() - 1, false});
    return true;
  }

  // The PROTO an EXTERNPROTO names, looked for once per declaration. When
  // none is found, each url is reported at the line of the first instance,
  // except one whose places all failed to open earlier in the read (said then).
  const ProtoDeclaration* Resolve(ProtoDeclaration& declaration, std::int32_t line) {
    if (!declaration.external) return nullptr;
    if (declaration.resolveTried) return declaration.resolved;
    declaration.resolveTried = true;
    const std::string declaringFile = declaration.owner != nullptr ? declaration.owner->SourceFile() : "";
    const MFString* urls = declaration.urls.get();
    std::vector<const std::string*> failed;
    for (std::uint32_t i = 0; urls != nullptr && i < urls->Count(); ++i) {
      const std::string& url = urls->At(i).GetText();
      const std::size_t hash = url.find('#');
      bool newFailure = false;
      const std::string path = Locate(context_.chain, url.substr(0, hash), declaringFile, &newFailure);
      if (FileRead* file = path.empty() ? nullptr : ProtoFile(path)) {
        const std::string name = hash == std::string::npos ? std::string() : url.substr(hash + 1);
        if (const ProtoDeclaration* found = FindProto(*file, name)) {
          declaration.resolved = found;
          return found;
        }
      }
      if (!path.empty() || newFailure) failed.push_back(&url);
    }
    for (const std::string* url : failed) {
      AddLineReport(ReportKind::InlineFile, line, LoadFormattedMessage(kMsgExternProtoUnresolved, *url));
    }
    return nullptr;
  }

  // The VRML 2 file at path, parsed once per read; kept while read's tree is.
  FileRead* ProtoFile(const std::string& path) {
    bool outOfMemory = false;
    const std::optional<VrmlVersion> version = DetectVrmlVersion(path.c_str(), AcceptedVersions::Any, outOfMemory);
    if (outOfMemory) throw std::bad_alloc();
    if (version != VrmlVersion::Vrml2) return nullptr;
    const std::optional<FileIdentity> identity = context_.keepsInlineFiles ? IdentifyFile(path) : std::nullopt;
    std::shared_ptr<FileRead> file;
    if (identity) {
      const auto found = context_.protoFiles.find(*identity);
      if (found != context_.protoFiles.end()) file = found->second;
    }
    if (!file) {
      file = ParseFileOnly(context_, path, VrmlVersion::Vrml2, context_.chain.ReportName(path));
      if (!file) return nullptr;
      file->Nodes().protos.SetSourceFile(path);
      file->Nodes().protos.SetReportName(file->reportName);
      if (identity) context_.protoFiles.emplace(*identity, file);
    }
    if (std::find(read_.protoFiles.begin(), read_.protoFiles.end(), file) == read_.protoFiles.end()) {
      read_.protoFiles.push_back(file);
    }
    return file.get();
  }

  ReadContext& context_;
  FileRead& read_;
  std::vector<Link> links_;
  std::vector<Pending> pending_;
};

}  // namespace

void ExpandExternProtos(ReadContext& context, FileRead& read, const std::string& path) {
  const ReportFileBinding named(read.reportName);
  try {
    // A file without EXTERNPROTOs costs no walk.
    ProtoRegistry& protos = read.Nodes().protos;
    if (!protos.HasExternal()) return;
    protos.SetSourceFile(path);
    protos.SetReportName(read.reportName);
    ExternExpansion(context, read).Run(read.root.get());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}
