// The reading fixture of the VRML 2 tests.
#include "Vrml2Fixture.h"

#include <memory>

#include "ErrorManager.h"
#include "FileNodes.h"
#include "ParseState.h"
#include "SFNodeBase.h"
#include "TextFile.h"
#include "Vrml2Reader.h"
#include "Vrml2Scanner.h"
#include "ThreadPool.h"

std::string Vrml2File(const std::string& body) { return "#VRML V2.0 utf8\n" + body; }

void Vrml2Test::SetUp() {
  TheErrorManager().ClearReports();
}

void Vrml2Test::TearDown() {
  TheErrorManager().ClearReports();
}

ParseOutcome Vrml2Test::Parse(const std::string& text,
                              const std::function<void(SFNodeBase*)>& inspect) {
  // The file's bookkeeping, as the read driver keeps it for each file.
  FileNodes nodes;
  ParseOutcome outcome = Parse(nodes, text, inspect);
  nodes.discarded.Clear();
  return outcome;
}

ParseOutcome Vrml2Test::Parse(FileNodes& nodes, const std::string& text,
                              const std::function<void(SFNodeBase*)>& inspect) {
  ParseOutcome outcome;
  TempFile file(text);
  std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
  EXPECT_TRUE(stream);
  if (!stream) return outcome;
  ParseState parse;
  SFNodeBase* root = nullptr;
  ThreadPool pool(ReadThreadCount());
  Vrml2Scanner scanner(parse);
  scanner.Restart(stream.get(), pool);
  outcome.result = Vrml2Parse(scanner, nodes, &root);
  scanner.EndScan();
  EXPECT_EQ(parse.nodeStack.Size(), 0u) << "the parse left nodes open";
  outcome.tree = root != nullptr ? DumpTree(root) : "";
  if (inspect) inspect(root);
  // As the read driver disposes of a parse.
  nodes.placed.Clear();
  delete root;
  nodes.placed.Clear();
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
