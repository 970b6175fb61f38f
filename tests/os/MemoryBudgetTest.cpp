// The room a read has left to build in: the smaller of what the limit and
// the build cap leave, none once the cap cut the read; during a read, only
// the read's own threads are charged.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(MemoryBudgetTest, RoomToBuildIsTheSmallerOfLimitAndCap) {
  MemoryBudget budget;
  EXPECT_EQ(budget.RoomToBuild(), MemoryBudget::kNone) << "outside a read";
  ASSERT_TRUE(budget.Charge(100));
  budget.StartRead(1000);
  EXPECT_EQ(budget.RoomToBuild(), 1000u) << "the allowance above what is in use";
  budget.SetBuildCap(600);
  ASSERT_TRUE(budget.ChargeBuilt(200));
  EXPECT_EQ(budget.RoomToBuild(), 400u) << "the cap is nearer";
  ASSERT_TRUE(budget.Charge(500));
  EXPECT_EQ(budget.RoomToBuild(), 300u) << "the limit is nearer";
  EXPECT_FALSE(budget.ChargeBuilt(401)) << "past the cap";
  EXPECT_EQ(budget.RoomToBuild(), 0u) << "cut";
  budget.EndRead();
}


// A batch takes a piece at once and gives back what it did not use: the
// counts end as if each block had been charged alone.
TEST(MemoryBudgetTest, BatchedChargesEndAsIfChargedOneByOne) {
  MemoryBudget budget;
  budget.StartRead(BatchedHostCharges::kPieceBytes * 4);
  {
    const BatchedHostCharges batch(budget);
    ASSERT_TRUE(budget.ChargeBuilt(100));
    EXPECT_EQ(budget.Built(), BatchedHostCharges::kPieceBytes) << "a piece taken";
    ASSERT_TRUE(budget.ChargeBuilt(50));
    EXPECT_EQ(budget.Built(), BatchedHostCharges::kPieceBytes) << "from the piece";
    budget.Discharge(50);
  }
  EXPECT_EQ(budget.Built(), 150u);
  EXPECT_EQ(budget.InUse(), 100u);
  budget.EndRead();
}

// Near the cap no piece is taken: blocks are charged alone and the cut falls
// at the same block as without a batch.
TEST(MemoryBudgetTest, BatchedChargesNearTheCapCutAtTheSameBlock) {
  for (const bool batched : {false, true}) {
    MemoryBudget budget;
    budget.StartRead(MemoryBudget::kNone);
    budget.SetBuildCap(1000);
    int charged = 0;
    {
      std::optional<BatchedHostCharges> batch;
      if (batched) batch.emplace(budget);
      while (budget.ChargeBuilt(300)) ++charged;
    }
    EXPECT_EQ(charged, 3) << (batched ? "batched" : "alone");
    EXPECT_TRUE(budget.Cut());
    EXPECT_EQ(budget.Built(), 900u);
    budget.EndRead();
  }
}

// A block of the read's own threads counts against the read's limit and is
// refused past it; a host thread's block, during the read, is neither, and
// nor is any block made in an uncharged scope.
TEST(MemoryBudgetTest, DuringAReadOnlyTheReadsOwnThreadsAreCharged) {
  struct Case {
    const char* name;
    bool reading;     // with an allowance of 1000 bytes
    bool readThread;  // the thread is one of the read's
    bool uncharged;   // in an UnchargedScope
    bool charged;
    bool allocated;
  } const cases[] = {
      {"outside a read", false, false, false, true, true},
      {"a read thread outside a read", false, true, false, true, true},
      {"a read thread during the read", true, true, false, true, false},
      {"a host thread during the read", true, false, false, false, true},
      {"an uncharged scope outside a read", false, false, true, false, true},
      {"an uncharged scope of a read thread during the read", true, true, true, false, true},
  };
  MemoryBudget& budget = TheMemoryBudget();
  for (const Case& c : cases) {
    if (c.reading) budget.StartRead(1000);
    std::thread([&] {
      std::optional<ChargedThread> member;
      if (c.readThread) member.emplace(&budget);
      std::optional<UnchargedScope> uncharged;
      if (c.uncharged) uncharged.emplace();
      EXPECT_EQ(budget.ChargesCallingThread(), c.charged) << c.name;
      const std::uint64_t before = budget.InUse();
      void* block = AllocateChargedNoThrow(4000);
      EXPECT_EQ(block != nullptr, c.allocated) << c.name;
      if (c.charged && c.allocated) {
        EXPECT_GE(budget.InUse() - before, 4000u) << c.name;
      } else {
        EXPECT_EQ(budget.InUse(), before) << c.name;
      }
      FreeCharged(block);
      EXPECT_EQ(budget.InUse(), before) << c.name;
    }).join();
    budget.EndRead();
  }
}

}  // namespace
