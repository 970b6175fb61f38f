// CombineNumbers, as both readers make vectors, colours and rotations of the
// numbers they parsed: the numbers in order into each class, and a missing
// number reported as the grammar's fault with every number still given up
// (the sanitizer build sees one destroyed twice or not at all).
#include <gtest/gtest.h>

#include "CombinedNumbers.h"
#include "ReportTexts.h"
#include "TreeDump.h"
#include "SFRotation.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"
#include "ParseStateFixture.h"

namespace {

using CombinedNumbersTest = ParseStateTest;

Owned<SFFloat> N(float value) { return Owned<SFFloat>(new SFFloat(value)); }

TEST_F(CombinedNumbersTest, EachClassTakesTheNumbersInOrder) {
  EXPECT_EQ(DumpValue(CombineNumbers<SFColor>(parse_.pools, N(0.25f), N(0.5f), N(1)).get()), "Color(0.25 0.5 1)");
  EXPECT_EQ(DumpValue(CombineNumbers<SFVec2f>(parse_.pools, N(1), N(-2)).get()), "Vec2f(1 -2)");
  EXPECT_EQ(DumpValue(CombineNumbers<SFVec3f>(parse_.pools, N(1), N(2), N(3)).get()), "Vec3f(1 2 3)");
  EXPECT_EQ(DumpValue(CombineNumbers<SFRotation>(parse_.pools, N(0), N(1), N(0), N(3.5f)).get()),
            "Rotation(0 1 0 3.5)");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(CombinedNumbersTest, AMissingNumberIsTheGrammarsFault) {
  EXPECT_EQ(CombineNumbers<SFVec3f>(parse_.pools, N(1), Owned<SFFloat>(), N(3)), nullptr);
  EXPECT_EQ(TakeReports(), report::InternalError());
  EXPECT_EQ(CombineNumbers<SFVec2f>(parse_.pools, Owned<SFFloat>(), Owned<SFFloat>()), nullptr);
  EXPECT_EQ(TakeReports(), report::InternalError());
}

}  // namespace
