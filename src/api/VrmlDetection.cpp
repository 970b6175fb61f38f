// Header detection on a 50-character sample of the file, upper-cased in ASCII
// so that the file's own letters may be in any case. Each header is a prefix
// test of its own length; nothing may stand before it, not even a byte-order mark.
#include "VrmlDetection.h"

#include <cstring>
#include <string>

#include "AsciiCase.h"
#include "TextFile.h"

namespace {

constexpr std::size_t kSampleSize = 50;

constexpr char kVrml1Header[] = "#VRML V1.0 ASCII";
constexpr char kVrml2Header[] = "#VRML V2.0 UTF8";
constexpr char kVrml2Prefix[] = "#VRML V2.0 ";  // any header of 2.0 that goes on after a space

// The first characters of the file, line ends as text mode gives them. Empty
// when the file cannot be opened or read.
std::string ReadSample(const char* path) {
  std::string sample;
  std::unique_ptr<TextFile> file = TextFile::Open(path);
  if (!file || file->HasError()) return sample;
  int c = file->GetChar();
  while (sample.size() < kSampleSize && c != -1) {
    sample += static_cast<char>(c);
    c = file->GetChar();
  }
  return sample;
}

// The sample is compared as a C string would be: a NUL byte in the file ends it.
bool StartsWith(const std::string& sample, const char* header) {
  return std::strncmp(sample.c_str(), header, std::strlen(header)) == 0;
}

}  // namespace

std::int32_t DetectVrmlVersion(const char* path, std::int32_t accepted) {
  if (accepted == kAcceptNone || path == nullptr) return kDetectedNone;
  std::string sample = ReadSample(path);
  AsciiUpperInPlace(sample);
  if ((accepted == kAcceptVrml1 || accepted == kAcceptAny) && StartsWith(sample, kVrml1Header)) {
    return kDetectedVrml1;
  }
  if (accepted == kAcceptVrml2 || accepted == kAcceptAny) {
    if (StartsWith(sample, kVrml2Header) || StartsWith(sample, kVrml2Prefix)) return kDetectedVrml2;
  }
  return kDetectedNone;
}
