// Inline nodes: url resolution, and TraverseInline, which has the InlineReader
// read the file into groups of its own, nests the display group at the node
// and moves the file's lights here with the matrix in force. A file already
// being read up the chain is refused, so self-inclusion ends. The reader
// says where a relative url may be (beside the including file first) and
// whether a place opens, remembering those that did not; reports name the
// url as the file wrote it.
#include "QD3DInline.h"

#include <cctype>
#include <cstdio>
#include <new>

#include "InlineReader.h"
#include "QD3DFieldAccess.h"
#include "QD3DRef.h"
#include "QD3DTraverser.h"
#include "RegularFile.h"

namespace {

constexpr char kFilePrefix[] = "file:";
constexpr std::size_t kFilePrefixLength = sizeof(kFilePrefix) - 1;

// Both slashes, on every platform.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasFilePrefix(const std::string& text) {
  if (text.size() < kFilePrefixLength) {
    return false;
  }
  for (std::size_t i = 0; i < kFilePrefixLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::tolower(c) != kFilePrefix[i]) {
      return false;
    }
  }
  return true;
}

// Only a regular file counts, asked of the opened descriptor: a FIFO or a
// device such as /dev/stdin would block the read until someone writes to it,
// so a file could name one to hang its host. The read opens it again by the
// same rule, so a name swapped in between fails there.
bool Opens(const std::string& path) {
  std::FILE* stream = OpenRegularFile(path.c_str());
  if (stream == nullptr) {
    return false;
  }
  std::fclose(stream);
  return true;
}

void ReportInline(ErrorManager& reports, MessageId id, const std::string& argument) {
  ErrorReport report;
  report.kind = ReportKind::InlineFile;
  report.line = 0;
  report.text = LoadFormattedMessage(id, argument);
  reports.AddReport(report);
}

// Moves one light by world; false for a light that is not moved (ambient,
// or one whose data cannot be had or set).
bool MoveLight(TQ3LightObject light, const TQ3Matrix4x4& world) {
  switch (Q3Light_GetType(light)) {
    case kQ3LightTypeDirectional: {
      TQ3DirectionalLightData data;
      if (Q3DirectionalLight_GetData(light, &data) == kQ3Failure) return false;
      Q3Vector3D_Transform(&data.direction, &world, &data.direction);
      return Q3DirectionalLight_SetData(light, &data) != kQ3Failure;
    }
    case kQ3LightTypePoint: {
      TQ3PointLightData data;
      if (Q3PointLight_GetData(light, &data) == kQ3Failure) return false;
      Q3Point3D_Transform(&data.location, &world, &data.location);
      return Q3PointLight_SetData(light, &data) != kQ3Failure;
    }
    case kQ3LightTypeSpot: {
      TQ3SpotLightData data;
      if (Q3SpotLight_GetData(light, &data) == kQ3Failure) return false;
      Q3Point3D_Transform(&data.location, &world, &data.location);
      Q3Vector3D_Transform(&data.direction, &world, &data.direction);
      return Q3SpotLight_SetData(light, &data) != kQ3Failure;
    }
    default:
      return false;
  }
}

}  // namespace

std::string NormaliseInlineUrl(const std::string& url) {
  std::string text = url;
  for (char& c : text) {
    if (IsSeparator(c)) {
      c = kPathSeparator;
    }
  }
  if (HasFilePrefix(text)) {
    text.erase(0, kFilePrefixLength);
  }
  std::string path;
  path.reserve(text.size());
  for (char c : text) {
    // Leading separators go, and a run of them becomes one.
    if (c == kPathSeparator && (path.empty() || path.back() == kPathSeparator)) {
      continue;
    }
    path.push_back(c);
  }
  while (!path.empty() && path.back() == kPathSeparator) {
    path.pop_back();
  }
  return path;
}

Opening InlineReader::Open(const std::string& location) { return Opens(location) ? Opening::Opens : Opening::Fails; }

namespace {

// Where one url led.
struct Lookup {
  std::string found;     // the first place that opens and may be read; empty: none
  bool refused = false;  // a place opened that the reader refused
  bool newFailure = false;  // a place did not open, not known to fail before
};

// The first place where candidate opens and that reader (when given) may read
// now. A file already being read up the chain would include itself for ever,
// so it is refused.
Lookup LookUp(const std::string& candidate, InlineReader* reader) {
  Lookup lookup;
  if (candidate.empty()) {
    lookup.newFailure = true;
    return lookup;
  }
  if (reader == nullptr) {
    if (Opens(candidate)) {
      lookup.found = candidate;
    } else {
      lookup.newFailure = true;
    }
    return lookup;
  }
  for (const std::string& location : reader->Locations(candidate)) {
    const Opening opening = reader->Open(location);
    if (opening == Opening::Opens && reader->MayRead(location)) {
      lookup.found = location;
      return lookup;
    }
    lookup.refused = lookup.refused || opening == Opening::Opens;
    lookup.newFailure = lookup.newFailure || opening == Opening::Fails;
  }
  return lookup;
}

}  // namespace

std::int32_t ResolveInlineUrl(MFString urls, std::string& path, ErrorManager* reports, InlineReader* reader,
                              std::string* shownAs) {
  for (std::uint32_t i = 0; i < urls.Count(); ++i) {
    const std::string& url = urls.At(i).GetText();
    const std::string candidate = NormaliseInlineUrl(url);
    Lookup lookup = LookUp(candidate, reader);
    if (!lookup.found.empty()) {
      path.swap(lookup.found);
      if (shownAs != nullptr) *shownAs = candidate;
      return 1;
    }
    if (reports == nullptr) continue;
    if (lookup.refused) {
      ReportInline(*reports, kMsgInlineIncludesItself, url);
    } else if (lookup.newFailure) {
      ReportInline(*reports, kMsgInlineNotOpened, url);
    }
  }
  return 0;
}

void QD3DTraverser::TraverseInline(SFNodeBase* node) {
  if (reader == nullptr || !IsNodeOfType(node, NodeTypeId::Inline)) {
    return;
  }
  const MFString* urls = FindFieldValue<MFString>(node, "url");
  if (urls == nullptr) {
    return;
  }
  // Keyed by what a USE names, so that every instance finds it.
  const SFNodeBase* target = ResolveNode(node);
  const auto failed = failedInlines.find(target);
  if (failed != failedInlines.end() && failed->second == reader->ReadingState()) return;
  // Only an economy: without the memory to remember, the node is tried again.
  const auto fail = [&] {
    try {
      failedInlines.insert_or_assign(target, reader->ReadingState());
    } catch (const std::bad_alloc&) {
    }
  };
  std::string path;
  std::string shown;  // the path as the file wrote it, for the reports
  if (!ResolveInlineUrl(*urls, path, &TheErrorManager(), reader, &shown)) {
    fail();
    return;
  }
  try {
    QD3DRef display = QD3DRef::Adopt(Q3DisplayGroup_New());
    QD3DRef lights = QD3DRef::Adopt(Q3LightGroup_New());
    if (!display || !lights) {
      return;
    }
    const std::optional<VrmlVersion> version = reader->DetectVersion(path);
    if (!version) {
      ReportInline(TheErrorManager(), kMsgInlineNotVrml, shown);
      fail();
      return;
    }
    if (version != reader->CurrentMode()) {
      ReportInline(TheErrorManager(), kMsgInlineOtherVersion, shown);
      fail();
      return;
    }
    reader->ReadAndBuild(path, *version, display.Get(), lights.Get());
    Q3Group_AddObject(CurrentGroup(), display.Get());
    PlaceInlineLights(lights.Get());
  } catch (...) {
    // Ends this node only; the including file's walk goes on.
  }
}

void QD3DTraverser::PlaceInlineLights(TQ3GroupObject inlineLights) {
  TQ3Matrix4x4 world;
  CurrentMatrix(&world);
  TQ3GroupPosition position = nullptr;
  Q3Group_GetFirstPosition(inlineLights, &position);
  for (; position != nullptr; Q3Group_GetNextPosition(inlineLights, &position)) {
    QD3DRef light;
    Q3Group_GetPositionObject(inlineLights, position, light.AdoptOut());
    if (light && MoveLight(light.Get(), world)) {
      Q3Group_AddObject(lightGroup, light.Get());
    }
  }
}
