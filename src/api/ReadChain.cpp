// The inline chain. Files are compared by identity, not by name, so that
// "a.wrl", "./a.wrl" and a link to it are one file. Every name on it opens
// from the host's current directory, which a read never changes: an inline
// url is joined to the directory of the file that holds it.
#include "ReadChain.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "ErrorManager.h"
#include "FilePath.h"
#include "ReadContext.h"
#include "ReadDriver.h"
#include "RegularFile.h"
#include "VrmlDetection.h"

// May throw, leaving the chain as it was; the driver's callers catch it
// before anything was read.
ReadChain::Entry::Entry(ReadChain& chain, const std::string& path) : chain_(chain) {
  const std::uint64_t state = chain_.StateWith(path);
  chain_.states_.push_back(state);
  try {
    chain_.paths_.push_back(path);
  } catch (...) {
    chain_.states_.pop_back();
    throw;
  }
}

// What the chain learnt is kept while it holds its outermost file: for the
// read, not beyond it.
ReadChain::Entry::~Entry() {
  chain_.paths_.pop_back();
  chain_.states_.pop_back();
  if (chain_.paths_.empty()) {
    chain_.unopened_.clear();
    chain_.knownStates_.clear();
    chain_.textures_.Clear();
  }
}

std::uint64_t ReadChain::StateWith(const std::string& path) {
  const std::uint64_t next = knownStates_.size() + 1;
  return knownStates_.emplace(std::make_pair(ReadingState(), path), next).first->second;
}

std::optional<VrmlVersion> ReadChain::DetectVersion(const std::string& path) {
  return DetectVrmlVersion(path.c_str(), AcceptedVersions::Any);
}

ReadMode ReadChain::CurrentMode() { return context_.GetReadMode(); }

FontCache* ReadChain::Fonts() { return &context_.fonts; }

std::vector<std::string> ReadChain::Locations(const std::string& name) {
  if (paths_.empty()) return {name};
  std::vector<std::string> locations{JoinPath(DirectoryPart(paths_.back()), name)};
  std::string besideMain = JoinPath(DirectoryPart(paths_.front()), name);
  if (besideMain != locations.front()) locations.push_back(std::move(besideMain));
  return locations;
}

Opening ReadChain::Open(const std::string& location) {
  if (unopened_.count(location) != 0) return Opening::FailedBefore;
  errno = 0;
  std::FILE* stream = OpenRegularFile(location.c_str());
  if (stream != nullptr) {
    std::fclose(stream);
    return Opening::Opens;
  }
  if (errno == ENOMEM) throw std::bad_alloc();
  if (!paths_.empty()) unopened_.insert(location);
  return Opening::Fails;
}

std::string ReadChain::ReportName(const std::string& path) const {
  if (paths_.empty()) return path;
  // Every place the read looks is joined to the main file's directory, unless
  // its url names a drive.
  const std::string base = DirectoryPart(paths_.front());
  return path.compare(0, base.size(), base) == 0 ? path.substr(base.size()) : path;
}

bool ReadChain::MayRead(const std::string& path) {
  if (paths_.size() > kMaxInlineDepth) return false;
  for (const std::string& reading : paths_) {
    if (IsSameFile(reading, path)) return false;
  }
  return true;
}

void ReadChain::ReadAndBuild(const std::string& path, VrmlVersion version,
                             TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) {
  try {
    Entry entry(*this, path);
    ReadInlineFile(context_, path, version, displayGroup, lightGroup);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}
