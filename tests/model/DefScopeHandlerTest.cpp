// DEF/USE scopes: binding, redefinition, exact names, and life without a scope.
#include <gtest/gtest.h>

#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "FileNodes.h"
#include "SFNode.h"
#include "SFNodeRef.h"

namespace {

class DefScopeTest : public testing::Test {
protected:
  void SetUp() override {
    handler.ResetScopes();
    ASSERT_EQ(1, handler.PushScope());
  }
  void TearDown() override { handler.ResetScopes(); }

  SFNodeBase* Lookup(const char* name) {
    SFNodeBase* found = nullptr;
    return handler.LookupName(name, found) ? ResolveNode(found) : nullptr;
  }

  FileNodes file;
  DefScopeHandler& handler = file.defScope;
};

TEST_F(DefScopeTest, RedefinitionBindsLaterUsesOnly) {
  SFNode box(NodeTypeId::Box);
  SFNode cone(NodeTypeId::Cone);
  ASSERT_EQ(1, handler.DefineName("A", new SFNodeRef(&box)));
  SFNodeRef firstUse(Lookup("A"));
  ASSERT_EQ(1, handler.DefineName("A", new SFNodeRef(&cone)));
  SFNodeRef secondUse(Lookup("A"));
  EXPECT_EQ(NodeTypeId::Box, firstUse.GetType());
  EXPECT_EQ(NodeTypeId::Cone, secondUse.GetType());
}

TEST_F(DefScopeTest, NamesAreCaseSensitiveAndWhole) {
  SFNode sphere(NodeTypeId::Sphere);
  ASSERT_EQ(1, handler.DefineName("a", new SFNodeRef(&sphere)));
  EXPECT_EQ(nullptr, Lookup("A"));
  EXPECT_EQ(nullptr, Lookup("a "));
  EXPECT_EQ(nullptr, Lookup(""));
  EXPECT_EQ(&sphere, Lookup("a"));
  EXPECT_EQ(0, handler.DefineName("", new SFNodeRef(&sphere)));
}

TEST_F(DefScopeTest, ResetDropsBindingsNotNodes) {
  SFNode sphere(NodeTypeId::Sphere);
  handler.DefineName("S", new SFNodeRef(&sphere));
  handler.ResetScopes();
  EXPECT_EQ(0u, handler.ScopeCount());
  EXPECT_EQ(nullptr, Lookup("S"));
  EXPECT_EQ(0, handler.DefineName("S", new SFNodeRef(&sphere)));  // no scope
  EXPECT_EQ(NodeTypeId::Sphere, sphere.GetType());
}

TEST_F(DefScopeTest, OnlyTheInnermostScopeIsSearched) {
  SFNode outer(NodeTypeId::Group);
  handler.DefineName("G", new SFNodeRef(&outer));
  ASSERT_EQ(1, handler.PushScope());
  EXPECT_EQ(nullptr, Lookup("G"));
  EXPECT_EQ(2u, handler.ScopeCount());
}

// Each file read (an inline file too) has its own names: a name the main
// file defines is not found in the inline file's, nor the other way round,
// while both are open.
TEST_F(DefScopeTest, EachFileHasItsOwnNames) {
  FileNodes inlineFile;
  ASSERT_EQ(1, inlineFile.defScope.PushScope());
  SFNode box(NodeTypeId::Box);
  SFNode cone(NodeTypeId::Cone);
  ASSERT_EQ(1, handler.DefineName("A", new SFNodeRef(&box)));
  SFNodeBase* found = nullptr;
  EXPECT_EQ(0, inlineFile.defScope.LookupName("A", found));
  ASSERT_EQ(1, inlineFile.defScope.DefineName("B", new SFNodeRef(&cone)));
  EXPECT_EQ(nullptr, Lookup("B"));
  EXPECT_EQ(&box, Lookup("A"));
}

}  // namespace
