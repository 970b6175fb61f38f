// The tree writer of the grammar tests.
#include "TreeDump.h"

#include <cstdio>
#include <map>
#include <set>

#include "FieldValues.h"
#include "MFBaseRef.h"
#include "SFNode.h"
#include "SFNodeRef.h"

namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Triple(const SFTripleBase& value) {
  float x, y, z;
  value.GetAll(x, y, z);
  return Number(x) + " " + Number(y) + " " + Number(z);
}

std::string Parts(const SFVec2f& value) {
  return Number(value.GetComponent(0)) + " " + Number(value.GetComponent(1));
}

std::string Parts(const SFRotation& value) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += (i ? " " : "") + Number(value.GetComponent(i));
  return text;
}

std::string Element(const SFFloat& value) { return Number(value.Get()); }
std::string Element(const SFInt32& value) { return std::to_string(value.Get()); }
std::string Element(const SFString& value) { return "\"" + value.GetText() + "\""; }
std::string Element(const SFColor& value) { return "(" + Triple(value) + ")"; }
std::string Element(const SFVec3f& value) { return "(" + Triple(value) + ")"; }
std::string Element(const SFVec2f& value) { return "(" + Parts(value) + ")"; }
std::string Element(const SFRotation& value) { return "(" + Parts(value) + ")"; }

template <class T>
std::string List(const char* name, const MFBaseValue<T>& list) {
  std::string text = std::string(name) + "[";
  for (std::uint32_t i = 0; i < list.Count(); ++i) text += (i ? ", " : "") + Element(list.At(i));
  return text + "]";
}

std::string Image(const SFImage& image) {
  std::string text = "Image(" + std::to_string(image.GetWidth()) + "x" +
                     std::to_string(image.GetHeight()) + "x" + std::to_string(image.GetComponents()) + ":";
  for (std::uint64_t i = 0; i < image.GetPixelCount(); ++i) text += " " + std::to_string(image.GetPixel(i));
  return text + ")";
}

// The VRML 2 name, or for the types that have none a name of their own.
std::string TypeName(NodeTypeId type) {
  if (type == NodeTypeId::Unsupported) return "Unsupported";
  if (type == NodeTypeId::Null) return "NULL";
  if (type == NodeTypeId::Vrml1Property) return "Vrml1Property";
  if (type == NodeTypeId::MatrixTransform) return "MatrixTransform";
  if (type == NodeTypeId::PerspectiveCamera) return "PerspectiveCamera";
  if (type == NodeTypeId::OrthographicCamera) return "OrthographicCamera";
  const std::string name = GetVrml2NodeTypeName(type);
  return name.empty() ? "Type" + std::to_string(static_cast<int>(type)) : name;
}

bool IsReference(const SFNodeBase* node) { return node->GetValueClass() == ValueClass::SFNodeRef; }

// Writes a tree; with targets known, labels them. A first run with
// collecting set only gathers the targets of the references.
class Dumper {
public:
  explicit Dumper(bool labelTargets) : labelTargets_(labelTargets) {}

  void Collect(SFNodeBase* root) {
    collecting_ = true;
    Node(root);
    collecting_ = false;
  }

  std::string Node(SFNodeBase* node) {
    if (node == nullptr) return "null";
    if (IsReference(node)) {
      SFNodeBase* target = static_cast<SFNodeRef*>(node)->GetTarget();
      if (collecting_) targets_.insert(target);
      return "USE" + Label(target) + "(" + TypeName(node->GetType()) + ")";
    }
    std::string text = TypeName(node->GetType()) + Label(node) + "{";  // labelled before its fields
    return text + Fields(*node->GetFields()) + "}";
  }

  std::string Fields(const FieldCollection& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.Count(); ++i) {
      text += (i ? " " : "") + fields.GetName(i) + "=" + Value(fields.GetValue(i));
    }
    return text;
  }

  std::string Value(TypeBase* value) {
    if (value == nullptr) return "null";
    switch (value->GetValueClass()) {
      case ValueClass::SFBool: return std::string("Bool(") + (static_cast<SFBool*>(value)->Get() ? "TRUE" : "FALSE") + ")";
      case ValueClass::SFFloat: return "Float(" + Element(*static_cast<SFFloat*>(value)) + ")";
      case ValueClass::SFInt32: return "Int32(" + Element(*static_cast<SFInt32*>(value)) + ")";
      case ValueClass::SFString: return "String(" + Element(*static_cast<SFString*>(value)) + ")";
      case ValueClass::SFImage: return Image(*static_cast<SFImage*>(value));
      case ValueClass::SFColor: return "Color(" + Triple(*static_cast<SFColor*>(value)) + ")";
      case ValueClass::SFVec3f: return "Vec3f(" + Triple(*static_cast<SFVec3f*>(value)) + ")";
      case ValueClass::SFVec2f: return "Vec2f(" + Parts(*static_cast<SFVec2f*>(value)) + ")";
      case ValueClass::SFRotation: return "Rotation(" + Parts(*static_cast<SFRotation*>(value)) + ")";
      case ValueClass::MFString: return List("MFString", *static_cast<MFString*>(value));
      case ValueClass::MFFloat: return List("MFFloat", *static_cast<MFFloat*>(value));
      case ValueClass::MFColor: return List("MFColor", *static_cast<MFColor*>(value));
      case ValueClass::MFVec3f: return List("MFVec3f", *static_cast<MFVec3f*>(value));
      case ValueClass::MFInt32: return List("MFInt32", *static_cast<MFInt32*>(value));
      case ValueClass::MFVec2f: return List("MFVec2f", *static_cast<MFVec2f*>(value));
      case ValueClass::MFRotation: return List("MFRotation", *static_cast<MFRotation*>(value));
      case ValueClass::MFNode: {
        auto* nodes = static_cast<MFNode*>(value);
        std::string text = "[";
        for (std::uint32_t i = 0; i < nodes->Count(); ++i) text += (i ? " " : "") + Node(nodes->Get(i));
        return text + "]";
      }
      case ValueClass::SFNode:
      case ValueClass::SFNodeRef: return Node(static_cast<SFNodeBase*>(value));
      default: return "?";
    }
  }

private:
  std::string Label(const SFNodeBase* node) {
    if (!labelTargets_ || collecting_ || targets_.count(node) == 0) return "";
    auto found = labels_.find(node);
    if (found == labels_.end()) found = labels_.emplace(node, static_cast<int>(labels_.size()) + 1).first;
    return "#" + std::to_string(found->second);
  }

  bool labelTargets_;
  bool collecting_ = false;
  std::set<const SFNodeBase*> targets_;
  std::map<const SFNodeBase*, int> labels_;
};

}  // namespace

std::string DumpValue(TypeBase* value) { return Dumper(false).Value(value); }

std::string DumpTree(SFNodeBase* node) { return Dumper(false).Node(node); }

std::string DumpFields(const FieldCollection& fields) { return Dumper(false).Fields(fields); }

std::string DumpTreeWithTargets(SFNodeBase* node) {
  Dumper dumper(true);
  dumper.Collect(node);
  return dumper.Node(node);
}
