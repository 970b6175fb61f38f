// The reading fixture of the VRML 2 tests.
#include "Vrml2Fixture.h"

#include <memory>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FileNodes.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "PlacedNodeMap.h"
#include "PrototypeTable.h"
#include "TextFile.h"
#include "Vrml2Reader.h"
#include "Vrml2Scanner.h"
#include "ThreadPool.h"

std::string Vrml2File(const std::string& body) { return "#VRML V2.0 utf8\n" + body; }

void Vrml2Test::SetUp() {
  TheErrorManager().ClearReports();
  FillVrml2Prototypes();
}

void Vrml2Test::TearDown() {
  ClearPrototypes();
  CurrentPlacedNodes().Clear();
  CurrentDiscardedNodes().Clear();
  TheErrorManager().ClearReports();
}

ParseOutcome Vrml2Test::Parse(const std::string& text,
                              const std::function<void(SFNodeBase*)>& inspect) {
  ParseOutcome outcome;
  TempFile file(text);
  std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
  EXPECT_TRUE(stream);
  if (!stream) return outcome;
  SFNodeBase* root = nullptr;
  ThreadPool pool(ReadThreadCount());
  Vrml2Scanner scanner(NodeStack());
  scanner.Restart(stream.get(), pool);
  outcome.result = Vrml2Parse(scanner, CurrentParse(), CurrentFileNodes(), &root);
  scanner.EndScan();
  EXPECT_EQ(NodeStack().Size(), 0u) << "the parse left nodes open";
  outcome.tree = root != nullptr ? DumpTree(root) : "";
  if (inspect) inspect(root);
  // As the read driver disposes of a parse.
  CurrentPlacedNodes().Clear();
  delete root;
  CurrentPlacedNodes().Clear();
  CurrentDiscardedNodes().Clear();
  outcome.reports = TakeReports();
  return outcome;
}

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

void Vrml2Cases::ExpectCase() {
  const ParseCase& c = GetParam();
  const ParseOutcome outcome = Parse(Vrml2File(c.body));
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.tree, c.tree);
  EXPECT_EQ(outcome.reports, c.reports);
}
