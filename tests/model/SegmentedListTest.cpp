// The multi-valued lists' block storage: every element where it was put,
// across block boundaries, through copies, assignment, Reserve and Clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldValues.h"

namespace {

// Sizes around the first block's growth, the block boundaries (65536,
// 131072) and past them.
const std::uint32_t kSizes[] = {0, 1, 2, 3, 1023, 1024, 1025, 65535, 65536, 65537, 131073, 140000};

std::string Word(std::uint32_t i) { return "word number " + std::to_string(i) + " is long enough for the heap"; }

MFInt32 Numbers(std::uint32_t count) {
  MFInt32 list;
  for (std::uint32_t i = 0; i < count; ++i) EXPECT_TRUE(list.Add(SFInt32(static_cast<std::int32_t>(i * 7 - 3))));
  return list;
}

void ExpectNumbers(const MFInt32& list, std::uint32_t count) {
  ASSERT_EQ(list.Count(), count);
  for (std::uint32_t i = 0; i < count; ++i) {
    ASSERT_EQ(list.At(i).Get(), static_cast<std::int32_t>(i * 7 - 3)) << i;
    ASSERT_EQ(list.Get(static_cast<std::int32_t>(i)).Get(), static_cast<std::int32_t>(i * 7 - 3)) << i;
  }
  EXPECT_EQ(list.Get(static_cast<std::int32_t>(count)).Get(), 0);
}

TEST(SegmentedList, EveryElementStaysWhereItWasPut) {
  for (std::uint32_t count : kSizes) {
    SCOPED_TRACE(count);
    ExpectNumbers(Numbers(count), count);

    MFString words;
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_TRUE(words.Add(SFString(Word(i))));
    ASSERT_EQ(words.Count(), count);
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(words.At(i).GetText(), Word(i)) << i;

    MFVec3f points;
    ASSERT_TRUE(points.Reserve(count));
    for (std::uint32_t i = 0; i < count; ++i) points.Add(SFVec3f(static_cast<float>(i), 1.0f, -1.0f));
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(points.At(i), SFVec3f(static_cast<float>(i), 1.0f, -1.0f));
  }
}

// Numbers added a piece at a time land where one at a time puts them, with
// pieces that fill the first block, cross block boundaries and span blocks.
TEST(SegmentedList, PiecesLandWhereOneAtATimeGoes) {
  const std::uint32_t kPieces[][3] = {{0, 0, 0},         {1, 0, 5},          {3, 1021, 1},  {65535, 1, 1},
                                      {65000, 1000, 7},  {10, 200000, 3},    {131072, 1, 0}, {0, 140000, 0}};
  for (const auto& pieces : kPieces) {
    std::vector<std::int32_t> numbers;
    MFInt32 list;
    for (const std::uint32_t count : pieces) {
      std::vector<std::int32_t> piece(count);
      for (std::uint32_t i = 0; i < count; ++i) piece[i] = static_cast<std::int32_t>(numbers.size() + i) * 7 - 3;
      ASSERT_TRUE(list.AddStored(piece.data(), count));
      numbers.insert(numbers.end(), piece.begin(), piece.end());
    }
    SCOPED_TRACE(numbers.size());
    ExpectNumbers(list, static_cast<std::uint32_t>(numbers.size()));
  }
}

TEST(SegmentedList, ElementsKeepTheirAddressOnceTheFirstBlockIsFull) {
  MFVec3f points;
  points.Add(SFVec3f(4, 5, 6));
  for (int i = 1; i < 65536; ++i) points.Add(SFVec3f(0, 0, 0));
  points.Add(SFVec3f(1, 2, 3));
  const SFVec3f* first = &points.At(0);
  const SFVec3f* placed = &points.At(65536);
  for (int i = 0; i < 200000; ++i) points.Add(SFVec3f(0, 0, 0));
  EXPECT_EQ(first, &points.At(0));
  EXPECT_EQ(placed, &points.At(65536));
  EXPECT_EQ(*first, SFVec3f(4, 5, 6));
  EXPECT_EQ(*placed, SFVec3f(1, 2, 3));
}

TEST(SegmentedList, CopiesAndAssignmentsAreIndependent) {
  for (std::uint32_t count : kSizes) {
    SCOPED_TRACE(count);
    MFInt32 original = Numbers(count);
    MFInt32 copy(original);
    MFInt32 assigned = Numbers(3);
    assigned = original;
    original.Add(SFInt32(99));
    ExpectNumbers(copy, count);
    ExpectNumbers(assigned, count);
    const MFInt32& same = assigned;
    assigned = same;
    ExpectNumbers(assigned, count);

    MFString words;
    for (std::uint32_t i = 0; i < count; ++i) words.Add(SFString(Word(i)));
    MFString wordCopy(words);
    words.Clear();
    ASSERT_EQ(wordCopy.Count(), count);
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(wordCopy.At(i).GetText(), Word(i));
  }
}

TEST(SegmentedList, ClearEmptiesAndTheListCanGrowAgain) {
  MFInt32 list = Numbers(100);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Get(0).Get(), 0);
  for (std::uint32_t i = 0; i < 30; ++i) list.Add(SFInt32(static_cast<std::int32_t>(i * 7 - 3)));
  ExpectNumbers(list, 30);
  EXPECT_TRUE(list.Reserve(0));
  EXPECT_TRUE(list.Reserve(10));
  ExpectNumbers(list, 30);
}

}  // namespace
