// The chain of files a read is in the middle of: the main file, then each
// inline file inside the one before it. It serves the traverser's inline
// nodes and the EXTERNPROTO files: it tells where a relative url may be,
// remembers the places that did not open, refuses a file that would include
// itself, and names files in reports. Choosing among urls and placing the
// inline scene are left to the traverser. It reads for the ReadContext that
// holds it.
#ifndef TESSARO_READCHAIN_H
#define TESSARO_READCHAIN_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QD3D.h>

#include "InlineReader.h"
#include "TextureCache.h"

class FontCache;
class ReadContext;

class ReadChain final : public InlineReader {
public:
  explicit ReadChain(ReadContext& context) : context_(context) {}
  ReadChain(const ReadChain&) = delete;
  ReadChain& operator=(const ReadChain&) = delete;

  // Inline levels below the main file; a deeper inline is refused (the
  // message of a refused inline names this depth).
  static constexpr std::size_t kMaxInlineDepth = 32;

  // Puts a file on the chain for the lifetime of the entry.
  class Entry {
  public:
    Entry(ReadChain& chain, const std::string& path);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

  private:
    ReadChain& chain_;
  };

  std::optional<VrmlVersion> DetectVersion(const std::string& path) override;
  ReadMode CurrentMode() override;
  // Beside the file being read (the last on the chain), then, for files
  // written when every url was relative to the main file, beside the main file.
  std::vector<std::string> Locations(const std::string& name) override;
  // A place that does not open is not tried again in this read (while the
  // chain holds a file): a file can name one missing file for each of a
  // million instances. Throws std::bad_alloc when the open failed for want
  // of memory (not remembered).
  Opening Open(const std::string& location) override;
  // Equal for two moments with the same files on the chain, by name; 0 for
  // an empty chain.
  std::uint64_t ReadingState() override { return states_.empty() ? 0 : states_.back(); }
  bool MayRead(const std::string& path) override;
  // How reports name a file of the read other than the main file: by its
  // path from the main file's directory (where its includer's url led),
  // which tells two files of one url in different directories apart.
  std::string ReportName(const std::string& path) const;
  // Reads an inline file of the context's read with the driver
  // (ReadInlineFile: parsed once per read), with path on the chain meanwhile.
  void ReadAndBuild(const std::string& path, VrmlVersion version,
                    TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) override;

  // Kept while the chain holds a file: the read's, inline files included.
  TextureCache* Textures() override { return &textures_; }
  // The context's: the read's, inline files included.
  FontCache* Fonts() override;

  std::size_t Depth() const { return paths_.size(); }

private:
  std::uint64_t StateWith(const std::string& path);

  ReadContext& context_;
  std::vector<std::string> paths_;
  std::vector<std::uint64_t> states_;  // ReadingState with each of paths_ on top
  // Every chain of this read, as the state below it and the file on top: a
  // number per chain, given once, so that comparing chains costs nothing
  // however long their names.
  std::map<std::pair<std::uint64_t, std::string>, std::uint64_t> knownStates_;
  std::unordered_set<std::string> unopened_;
  TextureCache textures_;
};

#endif
