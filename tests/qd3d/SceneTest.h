// The fixture of the scene tests: node trees built
// by hand, traversed into a host's two groups, and at the end of every test
// proof that no QuickDraw 3D object outlived it and every guarded section
// closed. The dump of the groups is the tool's (SceneDump.h).
#ifndef TESSARO_TESTS_SCENETEST_H
#define TESSARO_TESTS_SCENETEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ErrorManager.h"
#include "FieldValues.h"
#include "FileNodes.h"
#include "MFBaseRef.h"
#include "Parallel.h"
#include "PrototypeTable.h"
#include "QD3D.h"
#include "QD3DTraverser.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "SceneDump.h"
#include "SceneGuard.h"
#include "ThreadPool.h"

// ---- Values ------------------------------------------------------------------

inline TypeBase* Vec3(float x, float y, float z) { return new SFVec3f(x, y, z); }
inline TypeBase* Color3(float r, float g, float b) { return new SFColor(r, g, b); }
inline TypeBase* Rotation(float x, float y, float z, float angle) {
  return new SFRotation(x, y, z, angle);
}
inline TypeBase* Float(float value) { return new SFFloat(value); }
inline TypeBase* Bool(bool value) { return new SFBool(value ? 1 : 0); }
inline TypeBase* Floats(std::initializer_list<float> values) {
  auto* list = new MFFloat();
  for (float v : values) list->Add(SFFloat(v));
  return list;
}
inline TypeBase* Ints(std::initializer_list<std::int32_t> values) {
  auto* list = new MFInt32();
  for (std::int32_t v : values) list->Add(SFInt32(v));
  return list;
}
inline TypeBase* Strings(std::initializer_list<const char*> values) {
  auto* list = new MFString();
  for (const char* v : values) list->Add(SFString(v));
  return list;
}
struct Xyz {
  float x, y, z;
};
inline TypeBase* Points(std::initializer_list<Xyz> values) {
  auto* list = new MFVec3f();
  for (const Xyz& v : values) list->Add(SFVec3f(v.x, v.y, v.z));
  return list;
}
inline TypeBase* Colors(std::initializer_list<Xyz> values) {
  auto* list = new MFColor();
  for (const Xyz& v : values) list->Add(SFColor(v.x, v.y, v.z));
  return list;
}

// ---- Nodes -------------------------------------------------------------------

using Fields = std::vector<std::pair<const char*, TypeBase*>>;

// The bookkeeping of the trees built by hand, as of one file. Never emptied:
// a node's placement is a mark in the node itself, so each test's new nodes
// start unplaced, and the nodes kept for a drop (out of memory only) live
// as long as the process.
inline FileNodes& HandBuiltNodes() {
  static FileNodes nodes;
  return nodes;
}

inline SFNode* Node(NodeTypeId type, const Fields& fields = {},
                    std::initializer_list<SFNodeBase*> children = {}) {
  auto* node = new SFNode(type);
  FileNodes& nodes = HandBuiltNodes();
  for (const auto& field : fields) node->AddField(field.first, field.second, nodes.discarded);
  for (SFNodeBase* child : children) node->AddChild(child, nodes);
  return node;
}
inline SFNode* NullNode() { return new SFNode(NodeTypeId::Null); }
inline SFNodeRef* Use(SFNodeBase* node) { return new SFNodeRef(node); }

inline SFNode* GroupOf(std::initializer_list<SFNodeBase*> children) {
  return Node(NodeTypeId::Group, {}, children);
}
inline SFNode* MaterialAppearance(const Fields& material) {
  return Node(NodeTypeId::Appearance, {{"material", Node(NodeTypeId::Material, material)}});
}
// A shape without an appearance of its own: unlit.
inline SFNode* BareShapeOf(SFNodeBase* geometry) { return Node(NodeTypeId::Shape, {{"geometry", geometry}}); }
// Lit with the Material defaults unless the test gives another appearance.
inline SFNode* ShapeOf(SFNodeBase* geometry, SFNodeBase* appearance = nullptr) {
  return Node(NodeTypeId::Shape,
              {{"geometry", geometry}, {"appearance", appearance != nullptr ? appearance : MaterialAppearance({})}});
}
inline SFNode* Coordinates(std::initializer_list<Xyz> points) {
  return Node(NodeTypeId::Coordinate, {{"point", Points(points)}});
}

// ---- Dump text -----------------------------------------------------------------

// The dump without the matrices of transforms, which the transform's own
// data already states.
inline std::string WithoutMatrices(const std::string& dump) {
  static const std::regex matrix(" matrix \\[[^\\]]*\\]");
  return std::regex_replace(dump, matrix, "");
}

// The number of dump lines that, indentation aside, start with prefix.
inline std::size_t CountObjectsStartingWith(const std::string& dump, const std::string& prefix) {
  std::istringstream lines(dump);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, prefix.size(), prefix) == 0) ++count;
  }
  return count;
}

// Names parameterised cases by their name member.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// ---- Fixture -------------------------------------------------------------------

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    TheErrorManager().ClearReports();
    guardAtStart_ = SceneGuard_Depth();
    liveAtStart_ = Q3Debug_CountLiveObjects();
    scene_ = Q3DisplayGroup_New();
    lights_ = Q3LightGroup_New();
  }

  void TearDown() override {
    EXPECT_FALSE(Q3Debug_IsCreationFailureArmed()) << "a test left creation failure armed";
    DisposeOfTree();
    Q3Object_Dispose(scene_);
    Q3Object_Dispose(lights_);
    EXPECT_EQ(Q3Debug_CountLiveObjects(), liveAtStart_) << "QuickDraw 3D objects leaked";
    EXPECT_EQ(SceneGuard_Depth(), guardAtStart_) << "a guarded section was left open";
    TheErrorManager().ClearReports();
  }

  // Traverses root (owned from here on) into the host's groups, over the
  // threads TESSARO_THREADS gives, as a read does. The tree and the traverser
  // live until the test ends, tree first.
  void Traverse(SFNodeBase* root, InlineReader* reader = nullptr) {
    DisposeOfTree();
    root_.reset(root);
    pool_ = std::make_unique<ThreadPool>(ReadThreadCount());
    traverser_ = std::make_unique<QD3DTraverser>(root, reader, *pool_);
    traverser_->Traverse(&scene_, &lights_);
  }

  // Same, for a tree under a root Group as the parsers build it.
  void TraverseAll(std::initializer_list<SFNodeBase*> nodes, InlineReader* reader = nullptr) {
    Traverse(GroupOf(nodes), reader);
  }

  std::string Dump() const { return WithoutMatrices(DumpSceneText(scene_, lights_)); }
  std::string DisplayDump() const {
    std::ostringstream out;
    DumpGroup(scene_, out);
    return WithoutMatrices(out.str());
  }
  std::string LightDump() const {
    std::ostringstream out;
    DumpGroup(lights_, out);
    return out.str();
  }

  static std::string Reports() {
    std::string text;
    TheErrorManager().BuildReportText(text);
    return text;
  }

  TQ3GroupObject scene_ = nullptr;
  TQ3GroupObject lights_ = nullptr;

private:
  void DisposeOfTree() {
    root_.reset();
    traverser_.reset();
  }

  std::unique_ptr<SFNodeBase> root_;
  std::unique_ptr<ThreadPool> pool_;
  std::unique_ptr<QD3DTraverser> traverser_;
  long guardAtStart_ = 0;
  unsigned long liveAtStart_ = 0;
};

// The objects of a group in order, with a reference to each for the list's lifetime.
class ObjectList {
public:
  explicit ObjectList(TQ3GroupObject group) {
    TQ3GroupPosition position = nullptr;
    Q3Group_GetFirstPosition(group, &position);
    for (; position != nullptr; Q3Group_GetNextPosition(group, &position)) {
      TQ3Object object = nullptr;
      Q3Group_GetPositionObject(group, position, &object);
      objects_.push_back(object);
    }
  }
  ~ObjectList() {
    for (TQ3Object object : objects_) Q3Object_Dispose(object);
  }
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  std::size_t size() const { return objects_.size(); }
  TQ3Object operator[](std::size_t index) const { return objects_.at(index); }

private:
  std::vector<TQ3Object> objects_;
};

// The attribute values a test looks at; has* says whether the set held it.
struct Attributes {
  bool present = false;
  bool hasDiffuse = false, hasTransparency = false, hasSpecular = false;
  bool hasAmbient = false, hasSpecularControl = false, hasNormal = false;
  TQ3ColorRGB diffuse{}, transparency{}, specular{};
  float ambient = 0, specularControl = 0;
  TQ3Vector3D normal{};
};

inline Attributes ReadAttributes(TQ3AttributeSet set) {
  Attributes a;
  if (set == nullptr) return a;
  a.present = true;
  a.hasDiffuse = Q3AttributeSet_Get(set, kQ3AttributeTypeDiffuseColor, &a.diffuse) == kQ3Success;
  a.hasTransparency =
      Q3AttributeSet_Get(set, kQ3AttributeTypeTransparencyColor, &a.transparency) == kQ3Success;
  a.hasSpecular = Q3AttributeSet_Get(set, kQ3AttributeTypeSpecularColor, &a.specular) == kQ3Success;
  a.hasAmbient = Q3AttributeSet_Get(set, kQ3AttributeTypeAmbientCoefficient, &a.ambient) == kQ3Success;
  a.hasSpecularControl =
      Q3AttributeSet_Get(set, kQ3AttributeTypeSpecularControl, &a.specularControl) == kQ3Success;
  a.hasNormal = Q3AttributeSet_Get(set, kQ3AttributeTypeNormal, &a.normal) == kQ3Success;
  return a;
}

// The overall attribute set of a geometry, read and released.
inline Attributes GeometryAttributes(TQ3GeometryObject geometry) {
  TQ3AttributeSet set = nullptr;
  Q3Geometry_GetAttributeSet(geometry, &set);
  Attributes a = ReadAttributes(set);
  if (set != nullptr) Q3Object_Dispose(set);
  return a;
}

#endif
