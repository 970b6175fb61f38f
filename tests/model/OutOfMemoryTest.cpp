// Memory exhaustion: the model's allocations fail one at a time, at every
// position, and each operation must end as documented without crashing or
// leaking (the sanitizer build checks the leaks).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "CountedNode.h"
#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "FailingAllocator.h"
#include "FieldValues.h"
#include "FileNodes.h"
#include "MemoryBudget.h"
#include "MFBaseRef.h"
#include "ParseStack.h"
#include "PrototypeTable.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "TreeDump.h"
#include "ValueDestruction.h"

namespace {

class OutOfMemoryTest : public testing::Test {
protected:
  FileNodes nodes_;  // the bookkeeping of the file the test's nodes are in
};

// Each collection of a table as text.
std::vector<std::string> Dump(const PrototypeTable& table) {
  std::vector<std::string> types;
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    types.push_back(DumpFields(*table.Find(static_cast<NodeTypeId>(id))));
  }
  return types;
}

// A table is whole or absent: a build that runs out of memory at any
// allocation throws, leaving nothing behind (the sanitizer build checks), and
// the next one is whole.
TEST_F(OutOfMemoryTest, PrototypeTableIsWholeOrAbsent) {
  const std::vector<std::string> whole = Dump(Prototypes());
  long failures = 0;
  for (long position = 0;; ++position) {
    bool built = false;
    {
      const failing_allocator::Arming armed(position);
      try {
        const PrototypeTable table;
        built = true;
        EXPECT_FALSE(failing_allocator::Failed()) << position;
        EXPECT_EQ(Dump(table), whole);
      } catch (const std::bad_alloc&) {
        EXPECT_TRUE(failing_allocator::Failed()) << position;
        ++failures;
      }
    }
    if (built) break;
  }
  EXPECT_GT(failures, 200);  // every default and every entry
}

#if GTEST_HAS_DEATH_TEST
// In a process of its own, where the process's table is not built yet: first
// uses that run out of memory leave no table, the next builds it whole, and
// none of its blocks is charged to the budget.
[[noreturn]] void UseTheTableWhileMemoryRunsOut() {
  const std::uint64_t inUse = TheMemoryBudget().InUse();
  long failures = 0;
  for (long position = 0;; ++position) {
    const failing_allocator::Arming armed(position);
    try {
      Prototypes();
      break;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
  }
  const bool charged = TheMemoryBudget().InUse() != inUse;
  const bool whole = Dump(Prototypes()) == Dump(PrototypeTable());
  // Every default and entry fails once: hundreds of uses, told in words
  // that both regular expression dialects of the death test match.
  std::fprintf(stderr, "%s failed uses (%ld), then %s, %s\n", failures >= 100 ? "hundreds of" : "few", failures,
               whole ? "whole" : "not whole", charged ? "charged" : "not charged");
  std::exit(0);
}

TEST(PrototypeTableDeathTest, FirstUsesWithoutMemoryLeaveNoTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a fork of this one
  EXPECT_EXIT(UseTheTableWhileMemoryRunsOut(), testing::ExitedWithCode(0),
              "hundreds of failed uses .*, then whole, not charged");
}
#endif

TEST_F(OutOfMemoryTest, PushScopeFailsAndDefinitionsThenFail) {
  DefScopeHandler& handler = nodes_.defScope;
  handler.ResetScopes();
  {
    const failing_allocator::Arming armed(0);
    EXPECT_EQ(0, handler.PushScope());
  }
  EXPECT_EQ(0u, handler.ScopeCount());
  SFNode node(NodeTypeId::Box);
  EXPECT_EQ(0, handler.DefineName("A", new SFNodeRef(&node)));
  SFNodeBase* found = nullptr;
  EXPECT_EQ(0, handler.LookupName("A", found));

  // Growing the scope list fails after the scope itself was allocated.
  {
    const failing_allocator::Arming armed(1);
    EXPECT_EQ(0, handler.PushScope());
  }
  EXPECT_EQ(0u, handler.ScopeCount());
}

TEST_F(OutOfMemoryTest, AddChildWithoutMemoryLeavesTheNodeUnchanged) {
  for (long position = 0; position < 2; ++position) {
    SFNode group(NodeTypeId::Group);
    auto* child = new SFNode(NodeTypeId::Box);
    {
      const failing_allocator::Arming armed(position);  // the list, then the field entry
      group.AddChild(child, nodes_);
    }
    EXPECT_TRUE(group.GetFields()->IsEmpty()) << position;
    EXPECT_EQ(static_cast<std::size_t>(position + 1), nodes_.discarded.Count());
  }
}

TEST_F(OutOfMemoryTest, ListsReportFailedGrowth) {
  MFFloat list;
  {
    const failing_allocator::Arming armed(0);
    EXPECT_FALSE(list.Add(SFFloat(1)));
  }
  EXPECT_EQ(0u, list.Count());

  ParseStack stack;
  {
    const failing_allocator::Arming armed(0);
    EXPECT_FALSE(stack.Push(nullptr));
  }
  EXPECT_EQ(0u, stack.Size());

  MFNode nodes;
  nodes_.placed.Clear();
  auto* node = new SFNode(NodeTypeId::Box);
  nodes_.placed.Clear();
  {
    const failing_allocator::Arming armed(0);
    EXPECT_EQ(NodeAdd::NoMemory, nodes.Add(node, nodes_.placed));  // the list cannot grow
  }
  EXPECT_EQ(0u, nodes.Count());
  EXPECT_EQ(0u, nodes_.discarded.Count());  // still the caller's
  EXPECT_EQ(NodeAdd::AlreadyPlaced, nodes.Add(node, nodes_.placed));  // recorded: never placed later
  delete node;
}

TEST_F(OutOfMemoryTest, AddChildWhoseListCannotGrowKeepsTheChildAlive) {
  SFNode group(NodeTypeId::Group);
  group.AddChild(new SFNode(NodeTypeId::Sphere), nodes_);
  auto* child = new SFNode(NodeTypeId::Box);
  TheErrorManager().ClearReports();
  {
    const failing_allocator::Arming armed(0);  // the children list's growth
    group.AddChild(child, nodes_);
  }
  std::string reports;
  TheErrorManager().BuildReportText(reports);
  TheErrorManager().ClearReports();
  EXPECT_EQ("Insufficient memory\n", reports);
  MFNode* children = nullptr;
  ASSERT_EQ(1, group.GetFields()->GetField("children", children));
  EXPECT_EQ(1u, children->Count());
  EXPECT_EQ(1u, nodes_.discarded.Count());  // destroyed once, when the read ends
  EXPECT_EQ(&group, child->GetParent());
}

TEST_F(OutOfMemoryTest, ListThatCannotTakeANewBlockKeepsItsElements) {
  MFInt32 list;
  ASSERT_TRUE(list.Add(SFInt32(0)));
  // Adds until one needs a new block, which cannot be had.
  std::int32_t next = 1;
  {
    const failing_allocator::Arming armed(0);
    while (next < 100000 && list.Add(SFInt32(next))) ++next;
  }
  ASSERT_LT(next, 100000) << "some Add needed memory";
  MFInt32 shared;
  for (std::int32_t i = 0; i < 3; ++i) shared.Add(SFInt32(100 + i));
  {
    const failing_allocator::Arming armed(0);
    shared = list;  // shares the elements: needs no memory
    EXPECT_FALSE(shared.Add(SFInt32(-1))) << "a change of shared elements needs a copy of its own";
  }
  ASSERT_EQ(list.Count(), static_cast<std::uint32_t>(next)) << "the failed Add left the list as it was";
  ASSERT_EQ(shared.Count(), static_cast<std::uint32_t>(next));
  for (std::int32_t i = 0; i < next; ++i) {
    EXPECT_EQ(list.At(static_cast<std::uint32_t>(i)).Get(), i);
    EXPECT_EQ(shared.At(static_cast<std::uint32_t>(i)).Get(), i);
  }
  EXPECT_TRUE(list.Add(SFInt32(next)));
  EXPECT_EQ(list.At(static_cast<std::uint32_t>(next)).Get(), next);
  EXPECT_EQ(shared.Count(), static_cast<std::uint32_t>(next)) << "a change is not seen through another copy";
}

TEST_F(OutOfMemoryTest, FieldThatCannotBeStoredIsGivenUp) {
  FieldCollection fields;
  DiscardedNodes discarded;
  auto* radius = new SFFloat(1);
  {
    const failing_allocator::Arming armed(0);
    EXPECT_FALSE(fields.AddField("radius", radius, 1, discarded));
  }
  EXPECT_TRUE(fields.IsEmpty());
}

// Each level's children list holds the next level last and many leaves
// before it: the next level goes first, so the leaves of every level wait
// together, far more than a destruction keeps without allocating.
CountedNode* MakeWideAndDeepTree() {
  constexpr int kLevels = 300;
  constexpr int kWidth = 40;
  PlacedNodeMap placed;
  DiscardedNodes discarded;  // stays empty: every field is new
  auto* root = new CountedNode;
  CountedNode* parent = root;
  for (int level = 0; level < kLevels; ++level) {
    auto* children = new MFNode;
    for (int i = 0; i < kWidth; ++i) EXPECT_EQ(NodeAdd::Taken, children->Add(new CountedNode, placed));
    auto* next = new CountedNode;
    EXPECT_EQ(NodeAdd::Taken, children->Add(next, placed));
    parent->AddField("children", children, discarded);
    parent = next;
  }
  return root;
}

// The list of values still to destroy grows as they pile up; whichever
// growth fails, the values it could not take are destroyed in place, and
// every node goes exactly once.
TEST_F(OutOfMemoryTest, DestructionWhoseListCannotGrowStillDestroysEverything) {
  long failures = 0;
  for (long position = 0;; ++position) {
    CountedNode::live = 0;
    CountedNode* root = MakeWideAndDeepTree();
    bool hit = false;
    {
      const failing_allocator::Arming armed(position);
      DestroyValue(root);
      hit = failing_allocator::Failed();
    }
    EXPECT_EQ(0, CountedNode::live) << position;
    if (!hit) break;  // the destruction needed fewer allocations than position
    ++failures;
  }
  EXPECT_GT(failures, 1) << "the list grew more than once";

  CountedNode* root = MakeWideAndDeepTree();
  {
    const failing_allocator::Arming armed(0, true);  // none can be had
    DestroyValue(root);
  }
  EXPECT_EQ(0, CountedNode::live);
}

}  // namespace
