// The read driver. A read's state is its ReadContext, handed down the
// driver's calls, and each file's its FileRead, handed to the file's
// scanner, grammar and traverser; each parse has a scanner of its own. An
// inline file is parsed once per read and traversed for each of its
// instances, so that instancing costs what it builds and not a parse each
// time. The driver leaves all of it empty, whatever failed.
#include "ReadDriver.h"

#include <memory>
#include <new>

#include "ErrorManager.h"
#include "ExternProtoFiles.h"
#include "LastView.h"
#include "Parallel.h"
#include "PrototypeTable.h"
#include "ReadContext.h"
#include "ReadLimits.h"
#include "TextFile.h"
#include "Vrml1Reader.h"
#include "Vrml1Scanner.h"
#include "Vrml2Reader.h"
#include "Vrml2Scanner.h"

namespace {

void ReportFile(MessageId id, const std::string& name) {
  ErrorReport report;
  report.kind = ReportKind::File;
  report.text = LoadFormattedMessage(id, name);
  TheErrorManager().AddReport(report);
}

// A damaged or over-inflating compressed file ended its parse early, or
// bytes after its data were left unread; name is how reports name it.
void ReportCompressedFault(const TextFile& file, const std::string& name) {
  const InflateFault fault = file.CompressedFault();
  if (fault == InflateFault::OutOfMemory) {
    ReportOutOfMemory();
  } else if (fault != InflateFault::None) {
    ReportFile(fault == InflateFault::TooLarge ? kMsgCompressedFileTooLarge : kMsgCompressedFileDamaged, name);
  } else if (file.HasTrailingData()) {
    ReportFile(kMsgCompressedTrailingData, name);
  }
}

}  // namespace

namespace {

// The file a parse reads, and the read's threads its scanner may use.
struct ParseInput {
  TextFile& text;
  ThreadPool& pool;
};

// Runs a scanner of its own and the grammar of version over file, into
// read's parse state and nodes. The parse result is not looked at: a tree built up to
// a syntax error is still read into the scene. However the parse ends, the
// scanner's numbers go back before the tree is built.
template <class Scanner, class ParseFunction>
void ParseWith(FileRead& read, const ParseInput& file, SFNodeBase** root, ParseFunction parse) {
  Scanner scanner(read.Parse());
  struct Ended {
    Scanner& scanner;
    ~Ended() { scanner.EndScan(); }
  } const ended{scanner};
  scanner.Restart(&file.text, file.pool);
  parse(scanner, root);
}

void Parse(FileRead& read, const ParseInput& file, VrmlVersion version, SFNodeBase** root) {
  switch (version) {
    case VrmlVersion::Vrml2:
      return ParseWith<Vrml2Scanner>(read, file, root, [&read](Vrml2Scanner& scanner, SFNodeBase** tree) {
        return Vrml2Parse(scanner, read.Nodes(), tree);
      });
    case VrmlVersion::Vrml1:
      return ParseWith<Vrml1Scanner>(read, file, root, [&read](Vrml1Scanner& scanner, SFNodeBase** tree) {
        return Vrml1Parse(scanner, read.Nodes(), read.Vrml1(), tree);
      });
  }
}

// Parses file into read, its reports named after the file meanwhile.
void ParseInto(ReadContext& context, FileRead& read, TextFile& file, VrmlVersion version) {
  const ReportFileBinding named(read.reportName);
  SFNodeBase* tree = nullptr;  // the grammar's out pointer, adopted however the parse ends
  try {
    Parse(read, ParseInput{file, context.pool}, version, &tree);
  } catch (...) {
    read.root.reset(tree);
    throw;
  }
  read.root.reset(tree);
}

// Builds read's tree, if it has one, into the groups, recording its view into
// view unless that is null. The traverser made for the first instance serves
// the later ones.
void TraverseInto(ReadContext& context, FileRead& read, TQ3GroupObject displayGroup, TQ3GroupObject lightGroup,
                  FileView* view) {
  if (read.root == nullptr) return;
  const ReportFileBinding named(read.reportName);
  if (read.traverser) {
    if (ReadLimits* limits = context.limits) limits->CountReusedFile();
  } else {
    read.traverser.reset(new QD3DTraverser(read.root.get(), &context.chain, context.pool));
  }
  read.traverser->RecordViewInto(view);
  read.traverser->Traverse(&displayGroup, &lightGroup);
}

// path opened for its read, or null once the failure is reported (naming it name).
std::unique_ptr<TextFile> OpenForRead(ReadContext& context, const std::string& path, const std::string& name,
                                      VrmlVersion version) {
  if (context.observer != nullptr) context.observer(context, path, version);
  bool outOfMemory = false;
  std::unique_ptr<TextFile> file = TextFile::Open(path.c_str(), &outOfMemory);
  if (outOfMemory) {
    ReportOutOfMemory();  // the file is there; the memory to read it is not
    return nullptr;
  }
  if (!file || file->HasError()) {
    ReportFile(kMsgFileInaccessible, name);
    return nullptr;
  }
  return file;
}

}  // namespace

std::unique_ptr<FileRead> ParseFileOnly(ReadContext& context, const std::string& path, VrmlVersion version,
                                        const std::string& reportName) {
  const std::string& name = reportName.empty() ? path : reportName;
  std::unique_ptr<TextFile> file = OpenForRead(context, path, name, version);
  if (!file) return nullptr;
  std::unique_ptr<FileRead> read(new (std::nothrow) FileRead);
  if (read == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  read->reportName = reportName;
  ParseInto(context, *read, *file, version);
  ReportCompressedFault(*file, name);
  // Counted before any traversal, so that the file's input raises the build cap first.
  if (ReadLimits* limits = context.limits) limits->CountParsedFile(file->BytesFromDisk());
  return read;
}

namespace {

// path parsed into a read of its own, its EXTERNPROTO instances expanded, or
// null once the failure is reported.
std::unique_ptr<FileRead> ParseFile(ReadContext& context, const std::string& path, VrmlVersion version,
                                    const std::string& reportName = std::string()) {
  std::unique_ptr<FileRead> read = ParseFileOnly(context, path, version, reportName);
  if (read && version == VrmlVersion::Vrml2) ExpandExternProtos(context, *read, path);
  return read;
}

// The inline file of identity that context's read has parsed already, or null.
FileRead* ParsedInlineFile(ReadContext& context, const std::optional<FileIdentity>& identity) {
  if (!identity) return nullptr;
  const auto found = context.inlineFiles.find(*identity);
  return found != context.inlineFiles.end() ? found->second.get() : nullptr;
}

// Keeps read for the rest of context's read; false (read still the caller's)
// when it cannot be kept, for want of an identity or of memory.
bool KeepInlineFile(ReadContext& context, const std::optional<FileIdentity>& identity,
                    std::unique_ptr<FileRead>& read) {
  if (!identity) return false;
  try {
    context.inlineFiles.emplace(*identity, std::move(read));
  } catch (const std::bad_alloc&) {
    return false;  // the insertion failed before it took read
  }
  return true;
}

// Runs a read step; the driver reports its own allocation failures (a
// traverser, a kept file), which would otherwise lose the scene silently.
// What else went wrong was reported where it happened; the read ends here.
template <class Step>
void Guarded(Step step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (...) {
  }
}

}  // namespace

void ReadAndBuild(ReadContext& context, const std::string& path, VrmlVersion version,
                  TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) {
  Guarded([&] {
    const std::unique_ptr<FileRead> read = ParseFile(context, path, version);
    if (read) TraverseInto(context, *read, displayGroup, lightGroup, &context.view);
  });
}

void ReadInlineFile(ReadContext& context, const std::string& path, VrmlVersion version,
                    TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) {
  Guarded([&] {
    const std::optional<FileIdentity> identity = context.keepsInlineFiles ? IdentifyFile(path) : std::nullopt;
    if (FileRead* parsed = ParsedInlineFile(context, identity)) {
      TraverseInto(context, *parsed, displayGroup, lightGroup, nullptr);
      return;
    }
    std::unique_ptr<FileRead> read = ParseFile(context, path, version, context.chain.ReportName(path));
    if (!read) return;
    FileRead& parsed = *read;
    // A file that cannot be kept is traversed all the same, and parsed
    // again where it is used again.
    KeepInlineFile(context, identity, read);
    TraverseInto(context, parsed, displayGroup, lightGroup, nullptr);
  });
}

void ReadRecognisedFile(const std::string& path, VrmlVersion version, TQ3GroupObject displayGroup,
                        TQ3GroupObject lightGroup, ReadObserver observer) {
  // The read's own context, handed to all of the read, inline files
  // included; TESSARO_THREADS is read once for it.
  ReadContext context(ReadThreadCount());
  context.keepsInlineFiles = true;
  context.observer = observer;
  try {
    ReadLimits limits;
    context.limits = &limits;
    ReadChain::Entry mainFile(context.chain, path);
    // Built by the first read; without memory for it this one ends here.
    Prototypes();
    context.SetReadMode(version);
    ReadAndBuild(context, path, version, displayGroup, lightGroup);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  context.limits = nullptr;  // ended with the block
  context.ForgetInlineFiles();
  KeepLastView(std::move(context.view));
}
