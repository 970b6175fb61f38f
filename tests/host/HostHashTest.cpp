// Everything the host receives from a read, the exact dump of its groups and
// the report text, hashed per input and compared with host_hashes.txt: the
// golden scenes, the shared corpus (when present) and small generated files.
// A change in any number's bits, in any object's order or in any report shows
// as the input whose hash moved, and so does a change in which polygons and
// corners share one attribute set. Every input is read with one thread, two
// and the machine's cores (TESSARO_THREADS), against the same hashes: the
// host receives the same whatever the thread count. One generated face set is
// large enough to be built over threads. TESSARO_UPDATE_HOST_HASHES=1
// rewrites the file instead, for a change that means to alter what hosts
// receive.
#include <Tessaro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EnvironmentVariable.h"
#include "SceneDump.h"
#include "ScratchDir.h"
#include "VrmlGenerator.h"

namespace {

namespace fs = std::filesystem;

const char* const kGoldenScenes[] = {
#include "HostGoldenScenes.inc"
    nullptr};

const std::string kHashFile = std::string(TESSARO_TESTS_DIR) + "/host/host_hashes.txt";

struct Input {
  std::string name;  // the key in the hash file
  std::string path;
};

std::uint64_t Fnv1a(const std::string& text, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

// Reports name the file as it was passed; without its folder they are the
// same wherever the sources lie.
// Reports name files with the platform's separator; the stored hashes are
// made with "/", so that every platform checks against the same ones.
std::string WithoutFolder(std::string text, std::string folder) {
#if defined(_WIN32)
  std::replace(text.begin(), text.end(), '\\', '/');
  std::replace(folder.begin(), folder.end(), '\\', '/');
#endif
  const std::string prefix = folder + "/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    text.erase(at, prefix.size());
  }
  return text;
}

// Which attribute sets of the polygons are one object: each set's number in
// the order first met (polygon's set, then its corners'), 0 for none. A
// scene without polygons adds nothing, and keeps its hash.
void AppendSharing(TQ3GroupObject group, std::map<TQ3Object, std::size_t>& numbers, std::string& out) {
  const auto number = [&numbers, &out](TQ3Object set) {
    const std::size_t n = set == nullptr ? 0 : numbers.emplace(set, numbers.size() + 1).first->second;
    out += std::to_string(n) + ' ';
  };
  TQ3GroupPosition position = nullptr;
  for (TQ3Status status = Q3Group_GetFirstPosition(group, &position); status == kQ3Success && position != nullptr;
       status = Q3Group_GetNextPosition(group, &position)) {
    TQ3Object object = nullptr;
    if (Q3Group_GetPositionObject(group, position, &object) != kQ3Success) continue;
    if (Q3Object_IsType(object, kQ3ShapeTypeGroup) == kQ3True) {
      AppendSharing(object, numbers, out);
    } else if (Q3Object_IsType(object, kQ3GeometryTypeGeneralPolygon) == kQ3True) {
      TQ3GeneralPolygonData data{};
      if (Q3GeneralPolygon_GetData(object, &data) == kQ3Success) {
        number(data.generalPolygonAttributeSet);
        for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
          for (TQ3Uns32 v = 0; v < data.contours[c].numVertices; ++v) number(data.contours[c].vertices[v].attributeSet);
        }
        out += '\n';
        Q3GeneralPolygon_EmptyData(&data);
      }
    }
    Q3Object_Dispose(object);
  }
}

std::string HashOfRead(const std::string& path) {
  const TQ3GroupObject display = Q3DisplayGroup_New();
  const TQ3GroupObject lights = Q3LightGroup_New();
  VRMLRead(path.c_str(), display, lights);
  std::string report;
  VRMLGetSequentialErrorReport(&report);
  VRMLClearErrors();
  const std::string dump = DumpSceneTextExact(display, lights);
  std::map<TQ3Object, std::size_t> numbers;
  std::string sharing;
  AppendSharing(display, numbers, sharing);
  Q3Object_Dispose(display);
  Q3Object_Dispose(lights);
  const std::string folder = fs::path(path).parent_path().string();
  char text[40];
  std::snprintf(text, sizeof text, "%016llx %zu",
                static_cast<unsigned long long>(Fnv1a(WithoutFolder(report, folder), Fnv1a(dump + "\f" + sharing))),
                dump.size());
  return text;
}

void AddCorpus(std::vector<Input>& inputs) {
#ifdef TESSARO_CORPUS_DIR
  std::vector<Input> corpus;
  for (const auto& entry : fs::recursive_directory_iterator(TESSARO_CORPUS_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".wrl" || extension == ".WRL" || extension == ".vrml")) {
      corpus.push_back({"corpus/" + fs::relative(entry.path(), TESSARO_CORPUS_DIR).generic_string(),
                        fs::absolute(entry.path()).string()});
    }
  }
  std::sort(corpus.begin(), corpus.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
  inputs.insert(inputs.end(), corpus.begin(), corpus.end());
#else
  (void)inputs;
#endif
}

void AddGenerated(std::vector<Input>& inputs, const ScratchDir& scratch) {
  const GeneratedKind kinds[] = {GeneratedKind::Vrml2FaceSet,    GeneratedKind::Vrml2Shapes,
                                 GeneratedKind::Vrml1FaceSet,    GeneratedKind::Vrml1Transforms,
                                 GeneratedKind::Vrml1BoundFaceSet, GeneratedKind::Vrml2Parts};
  for (const GeneratedKind kind : kinds) {
    const std::string name = std::string(GeneratedKindName(kind)) + ".wrl";
    const std::string path = (scratch.Path() / name).string();
    GeneratedFile file;
    ASSERT_TRUE(GenerateVrml(kind, 60000, path, file)) << path;
    inputs.push_back({"generated/" + name, path});
  }
  // Past the 4096 polygons from which a face set is built over threads, by
  // several chunks of 1024.
  const std::string path = (scratch.Path() / "v2-faceset-threads.wrl").string();
  GeneratedFile file;
  ASSERT_TRUE(GenerateVrml(GeneratedKind::Vrml2FaceSet, 1000000, path, file)) << path;
  ASSERT_GE(file.polygons, 16384u);
  inputs.push_back({"generated/v2-faceset-threads.wrl", path});
}


std::map<std::string, std::string> StoredHashes() {
  std::map<std::string, std::string> stored;
  std::ifstream in(kHashFile);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    if (!line.empty() && line[0] != '#' && space != std::string::npos) {
      stored[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  return stored;
}

void WriteHashes(const std::map<std::string, std::string>& hashes) {
  std::ofstream out(kHashFile, std::ios::trunc);
  out << "# input, FNV-1a of the exact dump, the sets' sharing and the report, dump bytes (tests/host/HostHashTest.cpp)\n";
  for (const auto& [name, hash] : hashes) out << name << ' ' << hash << '\n';
  ASSERT_TRUE(out.good()) << "cannot write " << kHashFile;
}

std::map<std::string, std::string> HashesOfReads(const std::vector<Input>& inputs) {
  std::map<std::string, std::string> actual;
  for (const Input& input : inputs) actual[input.name] = HashOfRead(input.path);
  return actual;
}

void ExpectStored(const std::map<std::string, std::string>& stored, const std::map<std::string, std::string>& actual) {
  for (const auto& [name, hash] : actual) {
    const auto found = stored.find(name);
    if (found == stored.end()) {
      ADD_FAILURE() << name << " " << hash << ": no stored hash; write them with TESSARO_UPDATE_HOST_HASHES=1";
    } else {
      EXPECT_EQ(found->second, hash) << name << ": the host now receives something else";
    }
  }
  for (const auto& [name, hash] : stored) {
#ifndef TESSARO_CORPUS_DIR
    if (name.rfind("corpus/", 0) == 0) continue;  // the corpus is not beside this clone
#endif
    EXPECT_NE(actual.count(name), 0u) << name << ": stored, but no longer an input";
  }
}

TEST(HostHash, HostReceivesWhatTheStoredHashesSay) {
  std::vector<Input> inputs;
  for (const char* const* scene = kGoldenScenes; *scene != nullptr; ++scene) {
    inputs.push_back({*scene, std::string(TESSARO_TESTS_DIR) + "/" + *scene});
  }
  AddCorpus(inputs);
  const ScratchDir scratch;
  AddGenerated(inputs, scratch);

  const char* update = std::getenv("TESSARO_UPDATE_HOST_HASHES");
  if (update != nullptr && std::string(update) == "1") {
    const EnvironmentVariable serial("TESSARO_THREADS", "1");
    WriteHashes(HashesOfReads(inputs));
    return;
  }
  const std::map<std::string, std::string> stored = StoredHashes();
  ASSERT_FALSE(stored.empty()) << "no " << kHashFile << "; write it with TESSARO_UPDATE_HOST_HASHES=1";
  // "": the machine's cores.
  for (const char* threads : {"1", "2", ""}) {
    SCOPED_TRACE(std::string("TESSARO_THREADS=") + threads);
    const EnvironmentVariable variable("TESSARO_THREADS", threads);
    ExpectStored(stored, HashesOfReads(inputs));
  }
}

}  // namespace
