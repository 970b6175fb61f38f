// The error list and the report text: how each kind of report reads, the line
// prefix, the order, and the shortcuts other folders report through.
#include "ErrorManager.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include "CaseName.h"

#include <string>
#include <vector>

namespace {

ErrorReport Report(ReportKind kind, std::int32_t line, std::string text, std::string field = "") {
  ErrorReport report;
  report.kind = kind;
  report.line = line;
  report.text = std::move(text);
  report.fieldName = std::move(field);
  return report;
}

ErrorReport InFile(ErrorReport report, std::string file) {
  report.file = std::move(file);
  return report;
}

std::string TextOf(const std::vector<ErrorReport>& reports) {
  ErrorManager manager;
  for (const ErrorReport& report : reports) manager.AddReport(report);
  std::string out = "stale text the build must overwrite";
  manager.BuildReportText(out);
  return out;
}

const std::string kNotVrmlText =
    "File 'a.wrl' is not a recognizable VRML file.\n\n"
    "(Versions 1.0, 1.1, 2.0, and 97 of VRML are supported.)";

struct CompositionCase {
  const char* name;
  ErrorReport report;
  std::string text;
};

class ReportText : public testing::TestWithParam<CompositionCase> {};

TEST_P(ReportText, Composes) { EXPECT_EQ(TextOf({GetParam().report}), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportText,
    testing::Values(
        CompositionCase{"SyntaxWithLine", Report(ReportKind::Syntax, 7, LoadMessage(kMsgBadInteger)),
                        "Line 7:  Syntax error:  Badly formed integer.\n"},
        CompositionCase{"FatalHasNoPrefix", Report(ReportKind::Fatal, 0, LoadMessage(kMsgInternalError)),
                        "An internal error occurred while reading this VRML file.\n"},
        CompositionCase{"NegativeLineHasNoPrefix", Report(ReportKind::Syntax, -3, "Badly Formed SFIMAGE"),
                        "Badly Formed SFIMAGE\n"},
        CompositionCase{"LargeLine", Report(ReportKind::Syntax, 2147483647, "x"), "Line 2147483647:  x\n"},
        CompositionCase{"LineOfAnotherFile", InFile(Report(ReportKind::Syntax, 3, "x"), "sub/b.wrl"),
                        "Line 3 of 'sub/b.wrl':  x\n"},
        CompositionCase{"AnotherFileWithoutLineNamesIt", InFile(Report(ReportKind::Fatal, 0, "x"), "sub/b.wrl"),
                        "In 'sub/b.wrl':  x\n"},
        CompositionCase{"UnsupportedNode", Report(ReportKind::UnsupportedNode, 40, "TimeSensor"),
                        "Line 40:  Nodes of type 'TimeSensor' are not supported and have been "
                        "ignored.\n"},
        CompositionCase{"UnsupportedField", Report(ReportKind::UnsupportedField, 0, "Box", "foo"),
                        "The 'foo' field of 'Box' nodes is not supported and has been ignored.\n"},
        CompositionCase{"UnsupportedFieldWithoutNodeName", Report(ReportKind::UnsupportedField, 5, "", "foo"),
                        "Line 5:  \n"},
        CompositionCase{"UnsupportedNodeWithEmptyName", Report(ReportKind::UnsupportedNode, 0, ""),
                        "Nodes of type '' are not supported and have been ignored.\n"},
        CompositionCase{"DynamicNode", Report(ReportKind::DynamicNode, 0, "TimeSensor"),
                        "Nodes of type 'TimeSensor' contain animation, sound, or other dynamic "
                        "information and have been ignored.\n"},
        CompositionCase{"DynamicFieldWithoutNodeName", Report(ReportKind::DynamicField, 0, "", "speed"),
                        "The 'speed' field of '' nodes contains animation, sound, or other dynamic "
                        "information and has been ignored.\n"},
        CompositionCase{"InternationalCharactersIgnoresText",
                        Report(ReportKind::InternationalCharacters, 2, "ignored"),
                        "Line 2:  International characters (UTF-8 encoding) were encountered in "
                        "the input file.  They have been converted to underscores ('_').\n"},
        CompositionCase{"FileMessageSpansThreeLines", Report(ReportKind::File, 0, kNotVrmlText),
                        kNotVrmlText + "\n"},
        CompositionCase{"InlineFileAsStored", Report(ReportKind::InlineFile, 0, "as stored"), "as stored\n"},
        CompositionCase{"EmptyStoredText", Report(ReportKind::File, 0, ""), "\n"},
        CompositionCase{"UnknownKindWritesOnlyPrefixAndLineEnd", Report(static_cast<ReportKind>(9), 3, "dropped"),
                        "Line 3:  \n"},
        CompositionCase{"NegativeKind", Report(static_cast<ReportKind>(-1), 0, "dropped"), "\n"}),
    CaseName());

TEST(ErrorManager, EmptyListGivesNothing) {
  ErrorManager manager;
  EXPECT_EQ(manager.GetReportCount(), 0);
  std::string out = "old";
  manager.BuildReportText(out);
  EXPECT_EQ(out, "");
}

TEST(ErrorManager, KeepsOrderAndDuplicates) {
  const ErrorReport same = Report(ReportKind::Syntax, 1, "same");
  EXPECT_EQ(TextOf({same, Report(ReportKind::Fatal, 0, "other"), same}), "Line 1:  same\nother\nLine 1:  same\n");
}

TEST(ErrorManager, CountingAndBuildingLeaveTheListAlone) {
  ErrorManager manager;
  for (int i = 0; i < 3; ++i) manager.AddReport(Report(ReportKind::Syntax, i + 1, "r"));
  std::string first, second;
  manager.BuildReportText(first);
  manager.BuildReportText(second);
  EXPECT_EQ(manager.GetReportCount(), 3);
  EXPECT_EQ(first, second);
}

TEST(ErrorManager, ClearThenAddStartsAFreshList) {
  ErrorManager manager;
  manager.AddReport(Report(ReportKind::Fatal, 0, "before"));
  manager.ClearReports();
  EXPECT_EQ(manager.GetReportCount(), 0);
  manager.AddReport(Report(ReportKind::Fatal, 0, "after"));
  std::string out;
  manager.BuildReportText(out);
  EXPECT_EQ(out, "after\n");
  EXPECT_EQ(manager.GetReportCount(), 1);
}

TEST(ErrorManager, LongPathIsNotCut) {
  const std::string path = "/" + std::string(2000, 'd') + "/scene.wrl";
  const std::string text = TextOf({Report(ReportKind::File, 12, LoadFormattedMessage(kMsgFileInaccessible, path))});
  EXPECT_EQ(text, "Line 12:  File '" + path + "' does not exist or is inaccessible.\n");
}

TEST(ErrorManager, LongNodeNameIsNotCut) {
  const std::string name(2000, 'N');
  EXPECT_EQ(TextOf({Report(ReportKind::UnsupportedField, 0, name, name)}),
            "The '" + name + "' field of '" + name + "' nodes is not supported and has been ignored.\n");
}

TEST(Messages, MissingIdsGiveEmptyTexts) {
  for (std::uint32_t id : {0u, 28671u, 29000u, 4294967295u}) {
    EXPECT_EQ(LoadMessage(id), "") << id;
    EXPECT_EQ(LoadFormattedMessage(id, "x"), "") << id;
  }
}

TEST(Messages, FirstAndLastIdsAndAMultiLineText) {
  EXPECT_EQ(LoadMessage(kMsgInternalError), "An internal error occurred while reading this VRML file.");
  EXPECT_EQ(LoadMessage(kMsgLinePrefix), "Line %li:  ");
  EXPECT_EQ(LoadFormattedMessage(kMsgBadlyFormedNode, "ElevationGrid"),
            "A node of type 'ElevationGrid' is badly formed and has been ignored.");
  EXPECT_EQ(LoadFormattedMessage(kMsgUndefinedUse, "Wheel"), "USE of the undefined name 'Wheel' has been ignored.");
  EXPECT_EQ(LoadMessage(kMsgInvalidVrml),
            "File is not valid VRML or contains unsupported VRML features.\n\n"
            "(This Beta version of the VRML filter does not yet support all features of VRML\n"
            "and may not be able to import some models.)");
  EXPECT_EQ(LoadFormattedMessage(kMsgInlineOtherVersion, "in.wrl"),
            "Inline 'in.wrl' is not the same version of VRML as the file that is including it.  "
            "It has been ignored.");
}

class Shortcuts : public testing::Test {
protected:
  void SetUp() override { TheErrorManager().ClearReports(); }
  void TearDown() override { TheErrorManager().ClearReports(); }
  static std::string Text() { return CurrentReports(); }
};

TEST_F(Shortcuts, AppendToTheOneList) {
  ReportInternalError();
  ReportOutOfMemory();
  ReportNotVrml("C:\\x.wrl");
  EXPECT_EQ(TheErrorManager().GetReportCount(), 3);
  EXPECT_EQ(Text(),
            "An internal error occurred while reading this VRML file.\n"
            "Insufficient memory\n"
            "File 'C:\\x.wrl' is not a recognizable VRML file.\n\n"
            "(Versions 1.0, 1.1, 2.0, and 97 of VRML are supported.)\n");
}

// A failure passes through several callers on its way out, and each may say
// so: the list keeps one report for a run of them, and a later failure after
// another report is said again.
TEST_F(Shortcuts, OutOfMemorySaidAgainAtOnceIsOneReport) {
  ReportOutOfMemory();
  ReportOutOfMemory();
  ReportInternalError();
  ReportOutOfMemory();
  ReportOutOfMemory();
  EXPECT_EQ(TheErrorManager().GetReportCount(), 3);
  EXPECT_EQ(Text(),
            "Insufficient memory\n"
            "An internal error occurred while reading this VRML file.\n"
            "Insufficient memory\n");
}

// Reports from a file other than the main one name it, after their line if
// they have one; out of memory is no file's. Bindings nest as the files of a
// read do.
TEST_F(Shortcuts, ABoundFileNamesTheReportsAddedMeanwhile) {
  const std::string outer = "sub/b.wrl";
  const std::string inner = "sub/c.wrl";
  const std::string none;
  AddLineReport(ReportKind::Syntax, 1, "main");
  {
    const ReportFileBinding b(outer);
    AddLineReport(ReportKind::UnsupportedNode, 2, "TimeSensor");
    ReportInternalError();
    ReportOutOfMemory();
    {
      const ReportFileBinding c(inner);
      AddLineReport(ReportKind::Syntax, 3, "inner");
      const ReportFileBinding main(none);
      AddLineReport(ReportKind::Syntax, 4, "main file's name is none");
    }
    AddLineReport(ReportKind::Syntax, 5, "outer again");
  }
  AddLineReport(ReportKind::Syntax, 6, "main again");
  EXPECT_EQ(Text(),
            "Line 1:  main\n"
            "Line 2 of 'sub/b.wrl':  Nodes of type 'TimeSensor' are not supported and have been ignored.\n"
            "In 'sub/b.wrl':  An internal error occurred while reading this VRML file.\n"
            "Insufficient memory\n"
            "Line 3 of 'sub/c.wrl':  inner\n"
            "Line 4:  main file's name is none\n"
            "Line 5 of 'sub/b.wrl':  outer again\n"
            "Line 6:  main again\n");
}

TEST_F(Shortcuts, PathWithPercentSignsIsTakenLiterally) {
  ReportNotVrml("100%s.wrl");
  EXPECT_EQ(Text().substr(0, 22), "File '100%s.wrl' is no");
}

}  // namespace
