// The parse stacks: order, empty-stack answers and closing a VRML 1
// separator; and a parse's scope, which sets up and forgets the stacks and
// the DEF scope of the parse it is given.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FlexScanner.h"
#include "ParseScope.h"
#include "ParseStack.h"
#include "ParseStateFixture.h"
#include "ReportTexts.h"
#include "SFNode.h"

namespace {

TEST(ParseStack, EmptyStackAnswers) {
  ParseStack stack;
  EXPECT_EQ(nullptr, stack.Top());
  EXPECT_FALSE(stack.Pop());
  EXPECT_EQ(0u, stack.Size());
  EXPECT_TRUE(stack.Push(nullptr));
  EXPECT_EQ(1u, stack.Size());
  EXPECT_EQ(nullptr, stack.Top());
}

TEST(ParseStack, LastInFirstOutBeyondOneBlock) {
  ParseStack stack;
  std::vector<std::unique_ptr<SFNode>> nodes;
  nodes.reserve(3000);
  for (int i = 0; i < 3000; ++i) {
    nodes.push_back(std::make_unique<SFNode>(NodeTypeId::Group));
    ASSERT_TRUE(stack.Push(nodes.back().get()));
  }
  for (int i = 2999; i >= 0; --i) {
    ASSERT_EQ(nodes[static_cast<std::size_t>(i)].get(), stack.Top());
    ASSERT_TRUE(stack.Pop());
  }
  EXPECT_EQ(0u, stack.Size());
}

TEST(ParseStack, ClosingASeparatorPopsItsTransforms) {
  // Separator { Transform {} Cube {} } at file level.
  SFNode root(NodeTypeId::Group);
  SFNode separator(NodeTypeId::Group);
  SFNode transform(NodeTypeId::Transform);
  ParseStack groups;
  groups.Push(&root);
  groups.Push(&separator);
  groups.Push(&transform);
  EXPECT_EQ(3u, groups.Size());
  groups.PopThrough(&separator);
  EXPECT_EQ(&root, groups.Top());
  EXPECT_EQ(1u, groups.Size());

  SFNode stranger(NodeTypeId::Group);
  groups.Push(&separator);
  groups.PopThrough(&stranger);
  EXPECT_EQ(0u, groups.Size());
}

// A runtime never given input: a scope only ends its parse.
class NoInput final : public FlexScanner {
public:
  NoInput() : FlexScanner(CharacterSource::Encoding::Bytes) {}

protected:
  void* NewScanner() override { return nullptr; }
  void* NewBuffer(void*) override { return nullptr; }
  void UseBuffer(void*, void*) override {}
  void DeleteBuffer(void*, void*) override {}
  void Rewind(void*) override {}
  void DestroyScanner(void*) override {}
  int Scan(void*) override { return 0; }
};

using ParseScopeTest = ParseStateTest;

// Two files' parses side by side (a file and its inline file): a scope works
// on the state it is given, and the other parse's stays as it was.
TEST_F(ParseScopeTest, AScopeWorksOnTheParseItIsGiven) {
  ParseState other;
  FileNodes otherNodes;
  NoInput flex;
  SFNodeBase* root = nullptr;
  {
    const ParseScope scope(parse_, nodes_, &root, ParseScope::Stacks::NodesAndGroups, flex);
    ASSERT_TRUE(scope.Ready());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, parse_.root);
    EXPECT_EQ(root, parse_.nodeStack.Top());
    EXPECT_EQ(root, parse_.groupStack.Top());
    EXPECT_EQ(1u, nodes_.defScope.ScopeCount());
    EXPECT_EQ(0u, other.nodeStack.Size());
    EXPECT_EQ(0u, other.groupStack.Size());
    EXPECT_EQ(0u, otherNodes.defScope.ScopeCount());

    SFNodeBase* otherRoot = nullptr;
    {
      const ParseScope inner(other, otherNodes, &otherRoot, ParseScope::Stacks::Nodes, flex);
      EXPECT_EQ(otherRoot, other.nodeStack.Top());
      NoteGrammarStop(other, 3);
    }
    delete otherRoot;
    EXPECT_EQ(root, parse_.nodeStack.Top());  // the other's end leaves this parse alone
    EXPECT_EQ(1u, nodes_.defScope.ScopeCount());
    EXPECT_FALSE(parse_.stopLine.has_value());

    NoteGrammarStop(parse_, 7);
    EXPECT_EQ(1, scope.Result(1));
    EXPECT_EQ(report::AtLine(7, kMsgInvalidVrml), TakeReports());
  }
  EXPECT_EQ(0u, parse_.nodeStack.Size());
  EXPECT_EQ(0u, parse_.groupStack.Size());
  EXPECT_EQ(0u, nodes_.defScope.ScopeCount());
  EXPECT_EQ("", TakeReports());
  delete root;
}

}  // namespace
