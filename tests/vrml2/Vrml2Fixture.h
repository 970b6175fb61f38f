// Reading VRML 2 text the way the read driver does (prototypes filled, the
// scanner restarted on a file, the tree and the kept nodes destroyed after),
// with the tree written out as one line of text so that cases compare it.
#ifndef TESSARO_TESTS_VRML2FIXTURE_H
#define TESSARO_TESTS_VRML2FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SFNodeBase;
class TypeBase;

// A file holding text, removed with the object.
class TempFile {
public:
  explicit TempFile(const std::string& text);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

struct ParseOutcome {
  std::int32_t result = -1;
  std::string tree;     // DumpTree of the root, "" when there is none
  std::string reports;  // the report text of the error list
};

// One line for a node and everything below it, for example
//   Group{children=[Transform{translation=Vec3f(1 2 3)}]}
// Values carry their class: Float(1.5), Int32(3), Bool(TRUE), String("a"),
// Color(1 0 0), Vec2f(..), Vec3f(..), Rotation(..), Image(WxHxC: p ...),
// MFFloat[1, 2], MFVec3f[(1 2 3)] and so on; a reference is USE(Type).
std::string DumpTree(SFNodeBase* node);
std::string DumpValue(TypeBase* value);

// The reports collected so far, as the host would read them, then cleared.
std::string TakeReports();

// Empties everything a read leaves (errors included), before and after a test.
class Vrml2Test : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Parses text as a whole VRML 2 file. inspect, if given, sees the root
  // before it is destroyed.
  ParseOutcome Parse(const std::string& text,
                     const std::function<void(SFNodeBase*)>& inspect = nullptr);
};

// Names the cases of a parameterised test after their name member.
struct NamedCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

// The same text with a header line in front.
std::string Vrml2File(const std::string& body);

#endif
