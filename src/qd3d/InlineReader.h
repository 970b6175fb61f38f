// InlineReader: what inline nodes need from the read driver above this layer.
// The driver implements it and keeps the chain of files being read (the main
// file included); the traverser only asks and never reads a file itself.
#ifndef TESSARO_INLINEREADER_H
#define TESSARO_INLINEREADER_H

#include <cstdint>
#include <string>
#include <vector>

#include "QD3D.h"
#include "VrmlVersion.h"

// Whether a place opens, as a reader answers it.
enum class Opening {
  Opens,
  Fails,         // does not open, found now
  FailedBefore,  // found earlier in the read, and reported then
};

class FontCache;
class TextureCache;

class InlineReader {
public:
  virtual ~InlineReader() = default;
  // The version of path's header (any version accepted), or none.
  virtual std::optional<VrmlVersion> DetectVersion(const std::string& path) = 0;
  // The version of the read in progress.
  virtual ReadMode CurrentMode() = 0;
  // Where a relative inline name may be, in the order to try: by default the
  // name as it stands.
  virtual std::vector<std::string> Locations(const std::string& name) { return {name}; }
  // Whether location opens as a regular file; by default asked each time.
  virtual Opening Open(const std::string& location);
  // The files being read now, as a number: two visits of an inline node that
  // get the same number fare alike (the same places to look, the same files
  // refused).
  virtual std::uint64_t ReadingState() { return 0; }
  // False when path names a file already being read further up the inline
  // chain (same file, compared by identity), or when nesting is at its limit.
  virtual bool MayRead(const std::string& path) = 0;
  // The read's textures, shared by every file of it; null: each traverser
  // keeps its own.
  virtual TextureCache* Textures() { return nullptr; }
  // The read's fonts, likewise; null: each traverser keeps its own.
  virtual FontCache* Fonts() { return nullptr; }
  virtual void ReadAndBuild(const std::string& path, VrmlVersion version,
                            TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) = 0;
};

#endif
