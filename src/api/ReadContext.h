// ReadContext: the state of one VRMLRead, owned by the read driver and handed
// down its calls: the read's threads, the inline chain, the read mode, the
// fonts and the inline files parsed so far; and (FileRead) the part each file
// of the read has to itself, main file and inline files alike, which the
// driver hands to the file's scanner, grammar and traverser.
#ifndef TESSARO_READCONTEXT_H
#define TESSARO_READCONTEXT_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ErrorManager.h"
#include "FileNodes.h"
#include "FontCache.h"
#include "FilePath.h"
#include "ParseState.h"
#include "QD3DTraverser.h"
#include "QD3DView.h"
#include "ReadChain.h"
#include "ReadDriver.h"
#include "ValueDestruction.h"
#include "ThreadPool.h"
#include "Vrml1ParseState.h"

class ReadLimits;
class SFNodeBase;

// One file's read: its tree, its traverser, and its parts of the lower
// layers' state. An inline file's outlives its first traversal (it is
// traversed again for each instance). Destroying it is the one place where a
// file's read state is emptied.
class FileRead {
public:
  FileRead() = default;
  ~FileRead();
  FileRead(const FileRead&) = delete;
  FileRead& operator=(const FileRead&) = delete;

  // The EXTERNPROTO files whose bodies the tree copied (ExternProtoFiles.h):
  // destroyed after the tree, which may refer to their nodes.
  std::vector<std::shared_ptr<FileRead>> protoFiles;
  // How reports name the file (ReadChain::ReportName); empty for the main
  // file, whose reports keep their line alone.
  std::string reportName;
  std::unique_ptr<SFNodeBase, ValueDestroyer> root;
  // Made for the first traversal and kept for the later ones: the tree may
  // refer to its default nodes from then on.
  std::unique_ptr<QD3DTraverser> traverser;

  // The stacks the file's grammar and scanner work on.
  ParseState& Parse() { return parse_; }
  FileNodes& Nodes() { return nodes_; }
  Vrml1ParseState& Vrml1() { return vrml1_; }

private:
  FileNodes nodes_;
  ParseState parse_;
  Vrml1ParseState vrml1_;
};

class ReadContext {
public:
  // The read's passes go over up to threads threads (ThreadPool); by default
  // on the calling thread.
  explicit ReadContext(unsigned threads = 1) : pool(threads) {}
  ~ReadContext();
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  // Destroys the parsed inline and EXTERNPROTO files.
  void ForgetInlineFiles();

  // First, so that it goes last: every traverser of the read, inline files'
  // included, works with it. Its workers are joined when the read ends.
  ThreadPool pool;
  ReadChain chain{*this};
  // The bounds of the read (ReadLimits.h), for its lifetime; none by default.
  ReadLimits* limits = nullptr;
  // Set by the read driver for a whole read; a context a test makes for one
  // inline file keeps nothing, so nothing of it outlives the file's read.
  bool keepsInlineFiles = false;
  // Told of each file as it is opened for its parse (ReadDriver.h); none
  // for a host's read.
  ReadObserver observer = nullptr;
  // Every inline file parsed in this read, by identity.
  std::map<FileIdentity, std::unique_ptr<FileRead>> inlineFiles;
  // Every EXTERNPROTO file parsed in this read, by identity (shared with the
  // files that use it).
  std::map<FileIdentity, std::shared_ptr<FileRead>> protoFiles;
  // What the main file says about its view; inline files add nothing.
  FileView view;
  // The fonts of the read's text, inline files' included: each face is read
  // and each glyph outlined once per read.
  FontCache fonts;

  // The version the read reads (an inline file must be of it); none until
  // the read driver sets it.
  void SetReadMode(ReadMode readMode) { mode_ = readMode; }
  ReadMode GetReadMode() const { return mode_; }

private:
  ReadMode mode_;
};

#endif
