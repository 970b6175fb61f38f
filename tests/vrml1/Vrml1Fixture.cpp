// The VRML 1 test fixture: the driver's order of clean-up, and tree helpers.
#include "Vrml1Fixture.h"

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "ParseStack.h"
#include "PlacedNodeMap.h"
#include "ReportCapture.h"
#include "ScratchDir.h"
#include "TextFile.h"
#include "TreeDump.h"
#include "Vrml1Reader.h"
#include "Vrml1Scanner.h"
#include "ThreadPool.h"

std::string Look(const std::string& diffuse, const std::string& shininess) {
  return "appearance=Appearance{material=Material{diffuseColor=Color(" + diffuse +
         ") specularColor=Color(0 0 0) emissiveColor=Color(0 0 0) shininess=Float(" + shininess +
         ") transparency=Float(0)}}";
}

void PrintTo(const Vrml1Case& c, std::ostream* out) { *out << c.name; }

void Vrml1Fixture::SetUp() {
  TheErrorManager().ClearReports();
}

void Vrml1Fixture::TearDown() {
  DestroyTree();
  TheErrorManager().ClearReports();
}

std::int32_t Vrml1Fixture::Parse(const std::string& body) {
  return ParseRaw("#VRML V1.0 ascii\n" + body);
}

std::int32_t Vrml1Fixture::ParseRaw(const std::string& text) {
  DestroyTree();
  const TempFile path(text);
  std::int32_t result = -1;
  std::unique_ptr<TextFile> file = TextFile::Open(path.Path().c_str());
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return result;
  ThreadPool pool(ReadThreadCount());
  // Outside the window of an injected failure: the driver reports its own.
  Vrml1Scanner scanner(parse_);
  BeforeParse();
  try {
    scanner.Restart(file.get(), pool);
    result = Vrml1Parse(scanner, nodes_, vrml1_, &root_);
    scanner.EndScan();
  } catch (...) {
    AfterParse();
    throw;
  }
  AfterParse();
  return result;
}

void Vrml1Fixture::ExpectCase(const Vrml1Case& c) {
  const Vrml1Outcome outcome = Read(c.body);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.tree, c.tree);
  EXPECT_EQ(outcome.reports, c.reports);
  EXPECT_EQ(outcome.openNodes, 0u) << "the parse left nodes open";
}

void Vrml1Fixture::DestroyTree() {
  nodes_.placed.Clear();
  delete root_;
  root_ = nullptr;
  nodes_.placed.Clear();
  nodes_.discarded.Clear();
}

std::string Vrml1Fixture::Reports() const { return CurrentReports(); }

Vrml1Outcome Vrml1Fixture::Read(const std::string& body) {
  TheErrorManager().ClearReports();
  Vrml1Outcome outcome;
  outcome.result = Parse(body);
  outcome.tree = root_ != nullptr ? DumpTreeWithTargets(root_) : "";
  outcome.reports = TakeReports();
  outcome.openNodes = parse_.nodeStack.Size() + parse_.groupStack.Size();
  DestroyTree();
  return outcome;
}

std::vector<SFNodeBase*> Children(SFNodeBase* node) {
  std::vector<SFNodeBase*> children;
  MFNode* list = OwnField<MFNode>(node, "children");
  for (std::uint32_t i = 0; list != nullptr && i < list->Count(); ++i) children.push_back(list->Get(i));
  return children;
}

SFNodeBase* ChildAt(SFNodeBase* node, std::size_t index) {
  const std::vector<SFNodeBase*> children = Children(node);
  EXPECT_LT(index, children.size()) << "no child " << index;
  return index < children.size() ? children[index] : nullptr;
}

SFNodeBase* NodeField(SFNodeBase* node, const std::string& name) {
  return ResolveNode(FieldOrDefault<SFNodeBase>(node, name));
}

std::vector<float> Components(const SFTripleBase* value) {
  if (value == nullptr) return {};
  return {value->GetComponent(0), value->GetComponent(1), value->GetComponent(2)};
}

std::vector<float> Components(const SFRotation* value) {
  if (value == nullptr) return {};
  return {value->GetComponent(0), value->GetComponent(1), value->GetComponent(2), value->GetComponent(3)};
}

std::vector<float> Points(const MFBaseValue<SFVec3f>* points) {
  std::vector<float> flat;
  for (std::uint32_t i = 0; points != nullptr && i < points->Count(); ++i) {
    for (float c : Components(&points->At(i))) flat.push_back(c);
  }
  return flat;
}

std::vector<std::int32_t> Integers(const MFBaseValue<SFInt32>* values) {
  std::vector<std::int32_t> out;
  for (std::uint32_t i = 0; values != nullptr && i < values->Count(); ++i) out.push_back(values->At(i).Get());
  return out;
}

SFNodeBase* MaterialOf(SFNodeBase* shape) { return NodeField(OwnField<SFNodeBase>(shape, "appearance"), "material"); }
