// What the VRML 1 tests share: a fixture that parses text from a file as the
// read driver does (scanner restarted, Vrml1Parse) into state of its own, as
// the driver's FileRead owns a file's, and cleans up as the driver does, the
// outcome of a parse as text for case tables, and helpers that walk the
// translated tree.
#ifndef TESSARO_TESTS_VRML1FIXTURE_H
#define TESSARO_TESTS_VRML1FIXTURE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FieldValues.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "ParseState.h"
#include "PrototypeTable.h"
#include "SFNodeBase.h"
#include "CaseName.h"
#include "Vrml1ParseState.h"

// What a case of the tables compares: the parse's result, the tree as
// DumpTreeWithTargets writes it ("" without a root), the exact report text,
// and how many nodes and groups the parse left open on its stacks.
struct Vrml1Outcome {
  std::int32_t result = -1;
  std::string tree;
  std::string reports;
  std::size_t openNodes = 0;
};

// One row of a case table: a file body (after the header line, so that it
// starts on line 2), the parse's result, the tree and the exact reports.
struct Vrml1Case {
  const char* name;
  std::string body;
  int result;
  std::string tree;
  std::string reports;
};

void PrintTo(const Vrml1Case& c, std::ostream* out);

// Parts of expected trees. A Separator's group with its hidden field (its
// children, if any, and its closing brace follow):
// Inline, so that it is initialised before the case tables of every test file
// that uses it (the order between files differs from linker to linker).
inline const std::string kSeparator = "Group{ParserBlackBox_bTransformOnly=Bool(FALSE)";
// The appearance a VRML 1 shape wears: the current material's first diffuse
// colour and shininess, the rest from the defaults.
std::string Look(const std::string& diffuse = "0.8 0.8 0.8", const std::string& shininess = "0.2");

class Vrml1Fixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Parses "#VRML V1.0 ascii\n" + body; the result code of Vrml1Parse.
  std::int32_t Parse(const std::string& body);
  // Parses text exactly as given.
  std::int32_t ParseRaw(const std::string& text);
  // Parses "#VRML V1.0 ascii\n" + body from empty reports, then destroys
  // the tree.
  Vrml1Outcome Read(const std::string& body);
  // Read(c.body), compared with the row (and no node left open).
  void ExpectCase(const Vrml1Case& c);
  // Destroys the tree as the driver does; the next Parse calls it itself.
  void DestroyTree();

  SFNodeBase* Root() const { return root_; }
  // The report text of the parse so far (one line per report).
  std::string Reports() const;
  // The state the parses work on.
  const ParseState& ParseOfFile() const { return parse_; }
  const FileNodes& Nodes() const { return nodes_; }

  // Around the scanner's restart and Vrml1Parse only, after the file is open.
  virtual void BeforeParse() {}
  virtual void AfterParse() {}

private:
  // Declared first, destroyed last: the tree may leave nodes there.
  FileNodes nodes_;
  ParseState parse_;
  Vrml1ParseState vrml1_;
  SFNodeBase* root_ = nullptr;
};

// The children of a node (its own "children" list), empty when it has none.
std::vector<SFNodeBase*> Children(SFNodeBase* node);
// Child index of node, or null (with a test failure) when there is none.
SFNodeBase* ChildAt(SFNodeBase* node, std::size_t index);

// The node's own field of exact class T, or null.
template <class T>
T* OwnField(SFNodeBase* node, const std::string& name) {
  T* value = nullptr;
  return node != nullptr && node->GetFields()->GetField(name, value) ? value : nullptr;
}
// The node's own field, else its prototype's default, or null.
template <class T>
T* FieldOrDefault(SFNodeBase* node, const std::string& name) {
  T* value = nullptr;
  return GetFieldOrDefault(node, name, value) ? value : nullptr;
}
// The node held by an SFNode-valued field, resolved through references.
SFNodeBase* NodeField(SFNodeBase* node, const std::string& name);

// Components as a vector, for comparisons with expected values.
std::vector<float> Components(const SFTripleBase* value);
std::vector<float> Components(const SFRotation* value);
std::vector<float> Points(const MFBaseValue<SFVec3f>* points);
std::vector<std::int32_t> Integers(const MFBaseValue<SFInt32>* values);

// The traverser's view of a shape: Shape -> appearance -> material.
SFNodeBase* MaterialOf(SFNodeBase* shape);

#endif
