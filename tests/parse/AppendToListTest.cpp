// AppendToList, as both grammars grow their lists: elements in order, the
// reports and the ownership on each failure (the sanitizer build sees a value
// destroyed twice or not at all), and node lists' placement rule.
#include <gtest/gtest.h>

#include "AppendToList.h"
#include "DiscardedNodes.h"
#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "SFNode.h"
#include "ReportTexts.h"
#include "TreeDump.h"
#include "ParseStateFixture.h"

namespace {

const std::string kInternalError = report::InternalError();
const std::string kOutOfMemory = report::OutOfMemory();

class AppendToListTest : public ParseStateTest {
protected:
  // A handle that gives its value up into the test's file.
  template <class T, class... Args>
  Owned<T> Make(Args... args) {
    return OwnedIn(new T(args...), nodes_.discarded);
  }
};

TEST_F(AppendToListTest, ElementsKeepTheirOrder) {
  Owned<MFVec3f> list = AppendFirstToList(parse_.pools, Make<SFVec3f>(1, 2, 3), Make<MFVec3f>());
  list = AppendToList(parse_.pools, Make<SFVec3f>(4, 5, 6), std::move(list));
  list = AppendToList(parse_.pools, Make<SFVec3f>(7, 8, 9), std::move(list));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(DumpValue(list.get()), "MFVec3f[(1 2 3), (4 5 6), (7 8 9)]");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(AppendToListTest, EveryElementClass) {
  const Owned<TypeBase> lists[] = {
      AppendFirstToList(parse_.pools, Make<SFString>("a"), Make<MFString>()),
      AppendFirstToList(parse_.pools, Make<SFColor>(2, 0, 1), Make<MFColor>()),
      AppendFirstToList(parse_.pools, Make<SFFloat>(1.5f), Make<MFFloat>()),
      AppendFirstToList(parse_.pools, Make<SFInt32>(-1), Make<MFInt32>()),
      AppendFirstToList(parse_.pools, Make<SFVec2f>(1, 2), Make<MFVec2f>()),
      AppendFirstToList(parse_.pools, Make<SFRotation>(0, 1, 0, 3), Make<MFRotation>()),
  };
  std::string dumps;
  for (const Owned<TypeBase>& list : lists) dumps += list != nullptr ? DumpValue(list.get()) : "null";
  EXPECT_EQ(dumps, "MFString[\"a\"]MFColor[(2 0 1)]MFFloat[1.5]MFInt32[-1]MFVec2f[(1 2)]MFRotation[(0 1 0 3)]");
}

TEST_F(AppendToListTest, FirstElementWithoutListIsOutOfMemory) {
  EXPECT_EQ(AppendFirstToList(parse_.pools, Make<SFFloat>(1), Owned<MFFloat>()), nullptr);
  EXPECT_EQ(TakeReports(), kOutOfMemory);
}

TEST_F(AppendToListTest, FurtherElementWithoutListIsInternalError) {
  EXPECT_EQ(AppendToList(parse_.pools, Make<SFFloat>(1), Owned<MFFloat>()), nullptr);
  EXPECT_EQ(TakeReports(), kInternalError);
}

TEST_F(AppendToListTest, MissingValueGivesUpTheList) {
  EXPECT_EQ(AppendToList(parse_.pools, Owned<SFString>(), Make<MFString>()), nullptr);
  EXPECT_EQ(AppendFirstToList(parse_.pools, Owned<SFString>(), Make<MFString>()), nullptr);
  EXPECT_EQ(TakeReports(), kInternalError + kInternalError);
}

TEST_F(AppendToListTest, NodeIsPlacedOnce) {
  auto* node = new SFNode(NodeTypeId::Box);
  Owned<MFNode> first = AppendFirstToList(nodes_, OwnedIn<SFNodeBase>(node, nodes_.discarded), Make<MFNode>());
  // Handed again: refused, and not destroyed, as the first list owns it.
  Owned<MFNode> second = AppendToList(nodes_, OwnedIn<SFNodeBase>(node, nodes_.discarded), Make<MFNode>());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Count(), 1u);
  EXPECT_EQ(second->Count(), 0u);
  EXPECT_TRUE(nodes_.placed.Contains(node));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(AppendToListTest, NodeWithoutListIsGivenUp) {
  EXPECT_EQ(AppendFirstToList(nodes_, Make<SFNode>(NodeTypeId::Box), nullptr), nullptr);
  EXPECT_EQ(AppendToList(nodes_, Make<SFNode>(NodeTypeId::Box), nullptr), nullptr);
  EXPECT_EQ(nodes_.discarded.Count(), 2u);  // a DEF name may refer to them
  EXPECT_EQ(TakeReports(), kOutOfMemory + kInternalError);
}

TEST_F(AppendToListTest, NodeListGivenUpKeepsItsNodesAlive) {
  auto* node = new SFNode(NodeTypeId::Box);
  Owned<MFNode> list = AppendFirstToList(nodes_, OwnedIn<SFNodeBase>(node, nodes_.discarded), Make<MFNode>());
  EXPECT_EQ(AppendToList(nodes_, nullptr, std::move(list)), nullptr);
  EXPECT_EQ(nodes_.discarded.Count(), 1u);
  EXPECT_EQ(node->GetType(), NodeTypeId::Box);  // still alive until the read ends
  EXPECT_EQ(TakeReports(), kInternalError);
}

}  // namespace
