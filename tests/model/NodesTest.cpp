// Nodes, references, field collections and node lists: the lookup rules,
// placement in at most one list, and destruction of every node exactly once
// however deep the tree.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <string>

#include "CountedNode.h"
#include "DiscardedNodes.h"
#include "FieldValues.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "NodeTypeId.h"
#include "PlacedNodeMap.h"
#include "SFNode.h"
#include "SFNodeRef.h"

namespace {

class NodesTest : public testing::Test {
protected:
  void SetUp() override { CountedNode::live = 0; }
  void TearDown() override {
    nodes_.discarded.Clear();
    EXPECT_EQ(0, CountedNode::live);
  }

  FileNodes nodes_;  // the bookkeeping of the file the test's nodes are in
};

TEST_F(NodesTest, ReplaceModeKeepsOneEntryAppendModeAddsOne) {
  FieldCollection fields;
  fields.AddField("radius", new SFFloat(1), 0, nodes_.discarded);
  fields.AddField("radius", new SFFloat(2), 0, nodes_.discarded);
  ASSERT_EQ(1u, fields.Count());
  SFFloat* radius = nullptr;
  ASSERT_EQ(1, fields.GetField("radius", radius));
  EXPECT_EQ(2.0f, radius->Get());

  fields.AddField("radius", new SFFloat(3), 1, nodes_.discarded);
  EXPECT_EQ(2u, fields.Count());
  ASSERT_EQ(1, fields.GetField("radius", radius));
  EXPECT_EQ(2.0f, radius->Get());
}

// A DEF scope holds one entry per name of the file; past a few entries the
// collection answers through an index, which must give the scan's answers:
// the first entry of a name, replace mode hitting it, names differing in case.
TEST_F(NodesTest, LargeCollectionsFindTheFirstEntryOfEachName) {
  FieldCollection fields;
  const int count = 5000;
  for (int i = 0; i < count; ++i) {
    fields.AddField("N" + std::to_string(i), new SFFloat(static_cast<float>(i)), 0, nodes_.discarded);
  }
  DiscardedNodes& discarded = nodes_.discarded;
  fields.AddField("N7", new SFFloat(-7), 1, discarded);  // a second entry: lookups still find the first
  fields.AddField("N9", new SFFloat(-9), 0, discarded);  // replace mode: the first entry takes it
  fields.AddField("n7", new SFFloat(70), 0, discarded);  // another name
  ASSERT_EQ(static_cast<std::size_t>(count + 2), fields.Count());
  for (int i = 0; i < count; ++i) {
    SFFloat* value = nullptr;
    ASSERT_EQ(1, fields.GetField("N" + std::to_string(i), value)) << i;
    EXPECT_EQ(i == 9 ? -9.0f : static_cast<float>(i), value->Get()) << i;
  }
  SFFloat* lower = nullptr;
  ASSERT_EQ(1, fields.GetField("n7", lower));
  EXPECT_EQ(70.0f, lower->Get());
  TypeBase* missing = nullptr;
  EXPECT_EQ(0, fields.FindField("N5000", missing));
  fields.Clear();
  EXPECT_EQ(0, fields.FindField("N1", missing));
  fields.AddField("N1", new SFFloat(1), 0, nodes_.discarded);
  EXPECT_EQ(1u, fields.Count());
}

// Prototype field names are shared by every entry that has them; any other
// name is kept by its entry. Both kinds answer alike, side by side, in order,
// in either lookup (scan or index), and go with their collection.
TEST_F(NodesTest, SharedAndOwnNamesAnswerAlike) {
  const std::vector<std::string> names = {"radius", "Radius", "radiusX", "ParserBlackBox_strVrml1Type",
                                          "a name longer than any string kept inline", "children", ""};
  for (int extra : {0, 40}) {  // 40 more entries: the collection is indexed
    FieldCollection fields;
    DiscardedNodes& discarded = nodes_.discarded;
    for (std::size_t i = 0; i < names.size(); ++i) {
      fields.AddField(names[i], new SFFloat(static_cast<float>(i)), 0, discarded);
    }
    for (int i = 0; i < extra; ++i) fields.AddField("more" + std::to_string(i), new SFFloat(-1), 0, discarded);
    ASSERT_EQ(names.size() + static_cast<std::size_t>(extra), fields.Count());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i], fields.GetName(i));
      SFFloat* value = nullptr;
      ASSERT_EQ(1, fields.GetField(names[i], value)) << names[i];
      EXPECT_EQ(static_cast<float>(i), value->Get()) << names[i];
    }
    TypeBase* missing = nullptr;
    EXPECT_EQ(0, fields.FindField("radiu", missing));
  }
}

TEST_F(NodesTest, ANodeKeepsTheNameItIsGiven) {
  SFNode node(NodeTypeId::Transform);
  EXPECT_EQ("", node.GetName());
  for (const std::string name : {"Part1", "a name longer than any string kept inline", "", "Part2"}) {
    node.SetName(name);
    EXPECT_EQ(name, node.GetName());
  }
  SFNodeRef ref(&node);
  ref.SetName("Renamed");
  EXPECT_EQ("Renamed", node.GetName());
}

TEST_F(NodesTest, LookupsAreExactByNameAndClass) {
  FieldCollection fields;
  fields.AddField("color", new SFColor(1, 0, 0), 1, nodes_.discarded);
  fields.AddField("empty", nullptr, 1, nodes_.discarded);
  fields.AddField("node", new SFNode(NodeTypeId::Box), 1, nodes_.discarded);
  fields.AddField("count", new SFInt32(4), 1, nodes_.discarded);

  SFVec3f* vector = nullptr;
  SFColor* colour = nullptr;
  TypeBase* any = nullptr;
  SFNodeBase* node = nullptr;
  SFIntBase* integer = nullptr;
  EXPECT_EQ(0, fields.GetField("color", vector));
  EXPECT_EQ(1, fields.GetField("color", colour));
  EXPECT_EQ(0, fields.GetField("Color", colour));
  EXPECT_EQ(0, fields.FindField("empty", any));
  EXPECT_EQ(0, fields.FindField("missing", any));
  EXPECT_EQ(1, fields.GetField("node", node));
  EXPECT_EQ(NodeTypeId::Box, node->GetType());
  EXPECT_EQ(0, fields.GetField("count", integer));
  EXPECT_EQ(0, fields.GetField("color", node));
}

TEST_F(NodesTest, AddChildCreatesChildrenOnceAndSetsParent) {
  SFNode group(NodeTypeId::Group);
  auto* first = new CountedNode(NodeTypeId::Box);
  auto* second = new CountedNode(NodeTypeId::Sphere);
  group.AddChild(first, nodes_);
  group.AddChild(second, nodes_);
  group.AddChild(nullptr, nodes_);
  MFNode* children = nullptr;
  ASSERT_EQ(1, group.GetFields()->GetField("children", children));
  EXPECT_EQ(1u, group.GetFields()->Count());
  ASSERT_EQ(2u, children->Count());
  EXPECT_EQ(first, children->Get(0));
  EXPECT_EQ(second, (*children)[1]);
  EXPECT_EQ(&group, second->GetParent());
}

TEST_F(NodesTest, NodePlacedTwiceIsOwnedByItsFirstListOnly) {
  auto* node = new CountedNode;
  {
    MFNode first;
    MFNode second;
    ASSERT_EQ(NodeAdd::Taken, first.Add(new CountedNode, nodes_.placed));
    EXPECT_EQ(NodeAdd::Taken, first.Add(node, nodes_.placed));
    EXPECT_EQ(NodeAdd::AlreadyPlaced, second.Add(node, nodes_.placed));
    EXPECT_EQ(NodeAdd::AlreadyPlaced, first.Add(node, nodes_.placed));
    EXPECT_EQ(NodeAdd::AlreadyPlaced, first.Add(nullptr, nodes_.placed));
    EXPECT_EQ(2u, first.Count());
    EXPECT_EQ(0u, second.Count());
    EXPECT_TRUE(nodes_.placed.Contains(node));
    EXPECT_EQ(2u, nodes_.placed.Size());
  }
  // TearDown checks that each node was destroyed once (ASan the "once").
}

TEST_F(NodesTest, AddChildOfAPlacedNodeOnlySetsItsParent) {
  SFNode a(NodeTypeId::Group);
  SFNode b(NodeTypeId::Transform);
  auto* child = new CountedNode;
  a.AddChild(child, nodes_);
  b.AddChild(child, nodes_);
  MFNode* children = nullptr;
  ASSERT_EQ(1, b.GetFields()->GetField("children", children));
  EXPECT_EQ(0u, children->Count());
  EXPECT_EQ(&b, child->GetParent());
}

TEST_F(NodesTest, ReferenceForwardsAndNeverOwns) {
  auto* target = new CountedNode(NodeTypeId::Sphere);
  {
    SFNodeRef ref(target);
    EXPECT_EQ(NodeTypeId::Sphere, ref.GetType());
    ref.AddField("radius", new SFFloat(4), nodes_.discarded);
    SFFloat* radius = nullptr;
    ASSERT_EQ(1, target->GetFields()->GetField("radius", radius));
    EXPECT_EQ(4.0f, radius->Get());
    EXPECT_EQ(target->GetFields(), ref.GetFields());
    ref.SetName("ball");
    EXPECT_EQ("ball", target->GetName());

    SFNodeRef second(&ref);
    EXPECT_EQ(target, second.GetTarget());  // references never chain
    EXPECT_EQ(target, ResolveNode(&second));
  }
  EXPECT_EQ(1, CountedNode::live);
  delete target;
}

TEST_F(NodesTest, NullReferenceIsAnEmptyNodeOfTypeZero) {
  SFNodeRef ref;
  EXPECT_EQ(NodeTypeId::Unsupported, ref.GetType());
  EXPECT_EQ("", ref.GetName());
  EXPECT_EQ(nullptr, ref.GetParent());
  EXPECT_EQ(0, ref.SetFromText("x"));
  EXPECT_FALSE(ref.AddField("radius", new SFFloat(1), nodes_.discarded));  // given up, not leaked
  ref.AddChild(new CountedNode, nodes_);                          // kept until the read ends
  EXPECT_EQ(1u, nodes_.discarded.Count());
  FieldCollection* fields = ref.GetFields();
  ASSERT_NE(nullptr, fields);
  EXPECT_TRUE(fields->IsEmpty());
  fields->AddField("x", new SFFloat(1), 1, nodes_.discarded);
  EXPECT_TRUE(SFNodeRef().GetFields()->IsEmpty());
}

TEST_F(NodesTest, ReplacedListKeepsItsNodesUntilTheReadEnds) {
  // Group { children [ DEF A Box {} ] children [] } and a USE A after it:
  // the reference made for A must stay valid while the read goes on.
  SFNode group(NodeTypeId::Group);
  auto* box = new CountedNode(NodeTypeId::Box);
  auto* first = new MFNode;
  ASSERT_EQ(NodeAdd::Taken, first->Add(box, nodes_.placed));
  group.AddField("children", first, nodes_.discarded);
  SFNodeRef use(box);
  group.AddField("children", new MFNode, nodes_.discarded);
  EXPECT_EQ(1, CountedNode::live);
  EXPECT_EQ(NodeTypeId::Box, use.GetType());
  EXPECT_EQ(1u, nodes_.discarded.Count());
  nodes_.discarded.Clear();
  EXPECT_EQ(0, CountedNode::live);
}

TEST_F(NodesTest, DiscardedNodesClearAboveKeepsOlderOnes) {
  DiscardedNodes& kept = nodes_.discarded;
  kept.Keep(new CountedNode);
  kept.Keep(nullptr);
  const std::size_t mark = kept.Count();
  kept.Keep(new CountedNode);
  kept.Keep(new CountedNode);
  kept.ClearAbove(mark);
  EXPECT_EQ(1u, kept.Count());
  EXPECT_EQ(1, CountedNode::live);
}

// Two files' bookkeeping side by side (a file and its inline file): a node
// placed in one is not placed in the other, and what one drops stays with
// it, gone when that file's bookkeeping goes.
TEST_F(NodesTest, EachFileKeepsItsOwnPlacedAndDroppedNodes) {
  MFNode list;
  {
    FileNodes other;
    auto* node = new CountedNode;
    ASSERT_EQ(NodeAdd::Taken, list.Add(node, nodes_.placed));
    EXPECT_TRUE(nodes_.placed.Contains(node));
    EXPECT_FALSE(other.placed.Contains(node));
    EXPECT_EQ(0u, other.placed.Size());

    SFNodeRef empty;
    empty.AddChild(new CountedNode, other);
    ProtoDeclaration* declaration = other.protos.Open("P", false);
    ASSERT_NE(nullptr, declaration);
    declaration->interface.AddField("node", new CountedNode, 1, other.discarded);
    other.protos.Close();
    other.protos.Clear();
    EXPECT_EQ(2u, other.discarded.Count());
    EXPECT_EQ(0u, nodes_.discarded.Count());
    EXPECT_EQ(3, CountedNode::live);
  }
  EXPECT_EQ(1, CountedNode::live);  // the one in list
}

// Children lists and node-valued fields, each 100,000 levels deep: deleting
// the root must neither recurse per level nor miss a node.
TEST_F(NodesTest, DeepTreesAreDestroyedIteratively) {
  constexpr int kDepth = 100000;
  for (bool viaChildren : {true, false}) {
    auto* root = new CountedNode(NodeTypeId::Transform);
    SFNodeBase* parent = root;
    for (int i = 0; i < kDepth; ++i) {
      auto* child = new CountedNode(NodeTypeId::Transform);
      if (viaChildren) {
        parent->AddChild(child, nodes_);
      } else {
        parent->AddField("geometry", child, nodes_.discarded);
      }
      parent = child;
    }
    EXPECT_EQ(kDepth + 1, CountedNode::live);
    delete root;
    EXPECT_EQ(0, CountedNode::live);
    nodes_.placed.Clear();
  }
}

TEST_F(NodesTest, PlacedNodeMapGrowsAndClears) {
  PlacedNodeMap& map = nodes_.placed;
  std::vector<std::unique_ptr<SFNode>> nodes;
  nodes.reserve(5000);
  for (int i = 0; i < 5000; ++i) {
    nodes.push_back(std::make_unique<SFNode>(NodeTypeId::Box));
  }
  for (const auto& node : nodes) {
    map.Insert(node.get());
  }
  map.Insert(nodes[10].get());
  EXPECT_EQ(5000u, map.Size());
  for (const auto& node : nodes) {
    ASSERT_TRUE(map.Contains(node.get()));
  }
  SFNode other(NodeTypeId::Box);
  EXPECT_FALSE(map.Contains(&other));
  EXPECT_FALSE(map.Contains(nullptr));
  map.Clear();
  EXPECT_EQ(0u, map.Size());
  EXPECT_FALSE(map.Contains(nodes[0].get()));
}

// Membership is a mark in the node: emptying the map forgets every node at
// once, and nodes placed again after it count afresh.
TEST_F(NodesTest, PlacedNodeMapStartsAfreshAfterEachClear) {
  PlacedNodeMap& map = nodes_.placed;
  SFNode a(NodeTypeId::Box), b(NodeTypeId::Box);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(map.Contains(&a));
    EXPECT_FALSE(map.Contains(&b));
    map.Insert(&a);
    map.Insert(&a);
    EXPECT_TRUE(map.Contains(&a));
    EXPECT_FALSE(map.Contains(&b));
    EXPECT_EQ(1u, map.Size());
    if (round == 1) {
      map.Insert(&b);
      EXPECT_EQ(2u, map.Size());
    }
    map.Clear();
    EXPECT_EQ(0u, map.Size());
  }
}

TEST(NodeTypeNames, LookupsAreExact) {
  NodeTypeId id = NodeTypeId::Null;
  EXPECT_EQ(0, FindVrml2NodeType("transform", id));
  EXPECT_EQ(0, FindVrml2NodeType("", id));
  EXPECT_EQ(0, FindVrml2NodeType("Cube", id));
  EXPECT_EQ(1, FindVrml2NodeType("Transform", id));
  EXPECT_EQ(NodeTypeId::Transform, id);
  EXPECT_EQ(1, FindVrml2NodeType("TextureTransform", id));
  EXPECT_EQ(NodeTypeId::TextureTransform, id);
  EXPECT_EQ(1, FindVrml1NodeType("Cube", id));
  EXPECT_EQ(NodeTypeId::Box, id);
  EXPECT_EQ(1, FindVrml1NodeType("Separator", id));
  EXPECT_EQ(NodeTypeId::Group, id);
  EXPECT_EQ(1, FindVrml1NodeType("Info", id));
  EXPECT_EQ(NodeTypeId::Unsupported, id);
  EXPECT_EQ(1, FindVrml1NodeType("ShapeHints", id));
  EXPECT_EQ(NodeTypeId::Vrml1Property, id);
  EXPECT_EQ(0, FindVrml1NodeType("Shape", id));
  EXPECT_EQ(0, FindVrml1NodeType("Separators", id));
  EXPECT_EQ("", GetVrml2NodeTypeName(static_cast<NodeTypeId>(33)));
  EXPECT_EQ("", GetVrml2NodeTypeName(static_cast<NodeTypeId>(0)));
  EXPECT_EQ("Box", GetVrml2NodeTypeName(static_cast<NodeTypeId>(8)));
  EXPECT_EQ("TextureTransform", GetVrml2NodeTypeName(static_cast<NodeTypeId>(23)));
}

}  // namespace
