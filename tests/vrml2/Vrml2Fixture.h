// Reading VRML 2 text the way the read driver does (the
// scanner restarted on a file, the tree and the kept nodes destroyed after),
// with the tree written out as one line of text (TreeDump.h) so that cases
// compare it.
#ifndef TESSARO_TESTS_VRML2FIXTURE_H
#define TESSARO_TESTS_VRML2FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "ReportCapture.h"
#include "ScratchDir.h"
#include "TreeDump.h"

class SFNodeBase;
struct FileNodes;

struct ParseOutcome {
  std::int32_t result = -1;
  std::string tree;     // DumpTree of the root, "" when there is none
  std::string reports;  // the report text of the error list
};

// Empties everything a read leaves (errors included), before and after a test.
class Vrml2Test : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Parses text as a whole VRML 2 file with state of its own. inspect, if
  // given, sees the root before it is destroyed.
  ParseOutcome Parse(const std::string& text,
                     const std::function<void(SFNodeBase*)>& inspect = nullptr);
  // The same as one file whose bookkeeping is nodes: its PROTOs and dropped
  // nodes stay there, as a file's do until its read ends.
  ParseOutcome Parse(FileNodes& nodes, const std::string& text,
                     const std::function<void(SFNodeBase*)>& inspect = nullptr);
};

// The same text with a header line in front.
std::string Vrml2File(const std::string& body);

// A whole file's case: its body after the header line (so the body starts on
// line 2), and the parse's result, tree and report text.
struct ParseCase {
  const char* name;
  std::string body;
  int result;
  std::string tree;
  std::string reports;
};

void PrintTo(const ParseCase& c, std::ostream* out);

class Vrml2Cases : public Vrml2Test, public ::testing::WithParamInterface<ParseCase> {
protected:
  // Parses the case's file and expects its result, tree and reports.
  void ExpectCase();
};

#endif
