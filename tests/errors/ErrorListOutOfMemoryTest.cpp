// The error list while every allocation fails: "Insufficient memory" still
// arrives, in a slot the list keeps for it, once per list; a report that
// cannot be stored turns into it. The global allocator is replaced, so these
// tests run in an executable of their own.
#include "ErrorManager.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "FailingAllocator.h"
#include <string>

namespace {

// Every allocation fails while one is in scope.
class RefusingAllocator : public failing_allocator::Arming {
public:
  RefusingAllocator() : Arming(0, true) {}
};

class ErrorListOutOfMemory : public testing::Test {
protected:
  void SetUp() override { TheErrorManager().ClearReports(); }
  void TearDown() override { TheErrorManager().ClearReports(); }
  static std::string Text() { return CurrentReports(); }
  static int Count() { return TheErrorManager().GetReportCount(); }
};

TEST_F(ErrorListOutOfMemory, ReportOutOfMemoryArrivesWithoutMemory) {
  {
    const RefusingAllocator refusing;
    ReportOutOfMemory();
  }
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Text(), "Insufficient memory\n");
}

TEST_F(ErrorListOutOfMemory, AReportThatCannotBeStoredBecomesOutOfMemoryOnce) {
  ErrorReport inline1;
  inline1.kind = ReportKind::InlineFile;
  inline1.text = "Could not open inline 'a.wrl'.  It has been ignored.";
  AddLineReport(ReportKind::Syntax, 3, "before");
  {
    const RefusingAllocator refusing;
    TheErrorManager().AddReport(inline1);
    AddLineReport(ReportKind::Syntax, 4, "a line report the allocator refuses");
    ReportInternalError();
    ReportNotVrml("x.wrl");
    ReportOutOfMemory();
  }
  AddLineReport(ReportKind::Syntax, 5, "after");
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Text(), "Line 3:  before\nInsufficient memory\nLine 5:  after\n");
}

// A reader compares two counts to learn whether memory ran out in between,
// also where the list says so only once; clearing the list keeps the count.
TEST_F(ErrorListOutOfMemory, EveryRunningOutIsCounted) {
  const std::uint64_t before = TheErrorManager().OutOfMemoryEvents();
  AddLineReport(ReportKind::Syntax, 3, "stored");
  EXPECT_EQ(TheErrorManager().OutOfMemoryEvents(), before);
  ReportOutOfMemory();
  ReportOutOfMemory();
  EXPECT_EQ(TheErrorManager().OutOfMemoryEvents(), before + 2);
  {
    const RefusingAllocator refusing;
    AddLineReport(ReportKind::Syntax, 4, "refused");
  }
  EXPECT_EQ(TheErrorManager().OutOfMemoryEvents(), before + 3);
  TheErrorManager().ClearReports();
  EXPECT_EQ(TheErrorManager().OutOfMemoryEvents(), before + 3);
}

TEST_F(ErrorListOutOfMemory, TheReservedSlotServesAgainAfterClearing) {
  for (int read = 0; read < 2; ++read) {
    {
      const RefusingAllocator refusing;
      ReportOutOfMemory();
    }
    EXPECT_EQ(Text(), "Insufficient memory\n") << "read " << read;
    TheErrorManager().ClearReports();
  }
}

TEST_F(ErrorListOutOfMemory, AFullListStillTakesOutOfMemoryWithoutMemory) {
  for (int i = 0; i < 1001; ++i) AddLineReport(ReportKind::Syntax, 0, "r");
  {
    const RefusingAllocator refusing;
    ReportOutOfMemory();
  }
  EXPECT_EQ(Count(), 1001);
  const std::string end = "r\nInsufficient memory\nToo many reports.  Reports left out: 1\n";
  const std::string text = Text();
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
