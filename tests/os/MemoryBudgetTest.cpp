// The room a read has left to build in: the smaller of what the limit and
// the build cap leave, none once the cap cut the read.
#include "MemoryBudget.h"

#include <gtest/gtest.h>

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

}  // namespace
