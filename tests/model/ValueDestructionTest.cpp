// Destruction of node trees: any depth with a bounded stack, every node once,
// and destructions on several threads at the same time sharing nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CountedNode.h"
#include "DiscardedNodes.h"
#include "FieldValues.h"
#include "MFBaseRef.h"
#include "NodeTypeId.h"
#include "PlacedNodeMap.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "ValueDestruction.h"

namespace {

// A chain of `depth` nodes below the root, each level a node-valued field
// or a children list in turn, so that both owners nest. Every node also has
// a leaf value and a reference to its parent, which the destruction must
// delete without touching the target.
CountedNode* MakeChain(long depth) {
  PlacedNodeMap placed;
  DiscardedNodes discarded;  // stays empty: every field is new
  auto* root = new CountedNode;
  CountedNode* parent = root;
  for (long level = 0; level < depth; ++level) {
    auto* child = new CountedNode;
    if (level % 2 == 0) {
      parent->AddField("geometry", child, discarded);
    } else {
      auto* children = new MFNode;
      EXPECT_EQ(NodeAdd::Taken, children->Add(child, placed));
      parent->AddField("children", children, discarded);
    }
    child->AddField("radius", new SFFloat(1), discarded);
    child->AddField("proxy", new SFNodeRef(parent), discarded);
    parent = child;
  }
  return root;
}

// A million levels would take a stack of hundreds of megabytes if each one
// cost a frame; a thread's stack is a few megabytes.
constexpr long kDeep = 1000000;

class ValueDestructionTest : public testing::Test {
protected:
  void SetUp() override { CountedNode::live = 0; }
  void TearDown() override { EXPECT_EQ(0, CountedNode::live); }
};

// Every owner gives its values up through DestroyValue; a plain delete of a
// node must come to the same, since its fields' handles destroy through it.
TEST_F(ValueDestructionTest, MillionDeepTreeIsDeletedOnAThread) {
  CountedNode* root = MakeChain(kDeep);
  ASSERT_EQ(kDeep + 1, CountedNode::live);
  std::thread([root] { delete root; }).join();
  EXPECT_EQ(0, CountedNode::live);
}

// A destruction keeps what it has left to destroy to itself: a list shared
// between threads breaks this, and ThreadSanitizer (the model's tests run in
// its build) names the race.
TEST_F(ValueDestructionTest, TwoTreesAreDestroyedAtOnceOnTwoThreads) {
  CountedNode* first = MakeChain(kDeep);
  CountedNode* second = MakeChain(kDeep);
  ASSERT_EQ(2 * (kDeep + 1), CountedNode::live);
  std::atomic<int> ready{0};
  auto destroy = [&ready](CountedNode* root) {
    // Both start together, so that their destructions overlap.
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    DestroyValue(root);
  };
  std::thread one(destroy, first);
  std::thread two(destroy, second);
  one.join();
  two.join();
  EXPECT_EQ(0, CountedNode::live);
}

}  // namespace
