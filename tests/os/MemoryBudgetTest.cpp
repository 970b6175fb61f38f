// The room a read has left to build in: the smaller of what the limit and
// the build cap leave, none once the cap cut the read.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
