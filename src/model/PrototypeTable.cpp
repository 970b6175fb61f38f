// The prototype table and its one building. Every default is allocated with
// allocations that throw, so that a table is never half built; ORDER: the
// fields of a type are added in the order below, which is the order
// FieldCollection lookups and dumps see.
#include "PrototypeTable.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>

#include "FieldValues.h"
#include "MFBaseRef.h"
#include "MemoryBudget.h"
#include "SFNode.h"
#include "ValueDestruction.h"

namespace {

using Default = std::unique_ptr<TypeBase, ValueDestroyer>;

template <class T, class... Args>
Default New(Args... args) {
  return Default(new T(args...));
}

Default NewNode(NodeTypeId type) {
  return Default(new SFNode(type));
}

template <class T>
Default NewList(std::initializer_list<T> elements) {
  auto list = std::make_unique<MFBaseValue<T>>();
  for (const T& element : elements) {
    if (!list->Add(element)) throw std::bad_alloc();
  }
  return Default(list.release());
}

template <class T>
Default NewEmptyList() {
  return New<MFBaseValue<T>>();
}

Default NewChildren() {
  return New<MFNode>();
}

Default True() {
  return New<SFBool>(1);
}

Default False() {
  return New<SFBool>(0);
}

Default NewSFFloat(float value) {
  return New<SFFloat>(value);
}

Default NewSFVec3f(float x, float y, float z) {
  return New<SFVec3f>(x, y, z);
}

Default NewSFColor(float r, float g, float b) {
  return New<SFColor>(r, g, b);
}

Default NewSFRotation(float x, float y, float z, float angle) {
  return New<SFRotation>(x, y, z, angle);
}

Default NewSFVec2f(float x, float y) {
  return New<SFVec2f>(x, y);
}

// Fills the collections of one table, a group of node types at a time.
class Builder {
public:
  explicit Builder(FieldCollection* types) : types_(types) {}

  void Build() {
    Groups();
    Primitives();
    Lights();
    Shapes();
    Information();
    View();
    Geometry();
    Textures();
    SelectiveGroups();
    GeneratedGeometry();
    Text();
  }

private:
  void Add(NodeTypeId type, const char* name, Default value);
  void Groups();
  void Primitives();
  void Lights();
  void Shapes();
  void Information();
  void View();
  void Geometry();
  void Textures();
  void SelectiveGroups();
  void GeneratedGeometry();
  void Text();

  FieldCollection* types_;
};

// Appended: a new entry replaces nothing, so the table needs no file's
// discarded nodes, and a failed append leaves the default with its handle.
void Builder::Add(NodeTypeId type, const char* name, Default value) {
  if (!types_[static_cast<std::size_t>(type)].AppendField(name, value.get())) throw std::bad_alloc();
  value.release();
}

void Builder::Groups() {
  Add(NodeTypeId::Transform, "children", NewChildren());
  Add(NodeTypeId::Transform, "translation", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Transform, "rotation", NewSFRotation(0, 0, 1, 0));
  Add(NodeTypeId::Transform, "scale", NewSFVec3f(1, 1, 1));
  Add(NodeTypeId::Transform, "scaleOrientation", NewSFRotation(0, 0, 1, 0));
  Add(NodeTypeId::Transform, "bboxCenter", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Transform, "bboxSize", NewSFVec3f(-1, -1, -1));
  Add(NodeTypeId::Transform, "center", NewSFVec3f(0, 0, 0));

  Add(NodeTypeId::MatrixTransform, "children", NewChildren());
  Add(NodeTypeId::MatrixTransform, "matrix",
      NewList<SFFloat>({SFFloat(1), SFFloat(0), SFFloat(0), SFFloat(0),  //
                        SFFloat(0), SFFloat(1), SFFloat(0), SFFloat(0),  //
                        SFFloat(0), SFFloat(0), SFFloat(1), SFFloat(0),  //
                        SFFloat(0), SFFloat(0), SFFloat(0), SFFloat(1)}));

  Add(NodeTypeId::Group, "children", NewChildren());
}

void Builder::Primitives() {
  Add(NodeTypeId::Cone, "bottomRadius", NewSFFloat(1));
  Add(NodeTypeId::Cone, "height", NewSFFloat(2));
  Add(NodeTypeId::Cone, "side", True());
  Add(NodeTypeId::Cone, "bottom", True());

  Add(NodeTypeId::Box, "size", NewSFVec3f(2, 2, 2));

  Add(NodeTypeId::Sphere, "radius", NewSFFloat(1));

  Add(NodeTypeId::Cylinder, "radius", NewSFFloat(1));
  Add(NodeTypeId::Cylinder, "height", NewSFFloat(2));
  Add(NodeTypeId::Cylinder, "side", True());
  Add(NodeTypeId::Cylinder, "top", True());
  Add(NodeTypeId::Cylinder, "bottom", True());
}

void Builder::Lights() {
  Add(NodeTypeId::PointLight, "on", True());
  Add(NodeTypeId::PointLight, "location", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::PointLight, "radius", NewSFFloat(100));
  Add(NodeTypeId::PointLight, "intensity", NewSFFloat(1));
  Add(NodeTypeId::PointLight, "ambientIntensity", NewSFFloat(0));
  Add(NodeTypeId::PointLight, "color", NewSFColor(1, 1, 1));
  Add(NodeTypeId::PointLight, "attenuation", NewSFVec3f(1, 0, 0));

  Add(NodeTypeId::DirectionalLight, "on", True());
  Add(NodeTypeId::DirectionalLight, "intensity", NewSFFloat(1));
  Add(NodeTypeId::DirectionalLight, "ambientIntensity", NewSFFloat(0));
  Add(NodeTypeId::DirectionalLight, "color", NewSFColor(1, 1, 1));
  Add(NodeTypeId::DirectionalLight, "direction", NewSFVec3f(0, 0, -1));

  Add(NodeTypeId::SpotLight, "on", True());
  Add(NodeTypeId::SpotLight, "location", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::SpotLight, "direction", NewSFVec3f(0, 0, -1));
  Add(NodeTypeId::SpotLight, "radius", NewSFFloat(100));
  Add(NodeTypeId::SpotLight, "intensity", NewSFFloat(1));
  Add(NodeTypeId::SpotLight, "ambientIntensity", NewSFFloat(0));
  Add(NodeTypeId::SpotLight, "color", NewSFColor(1, 1, 1));
  Add(NodeTypeId::SpotLight, "attenuation", NewSFVec3f(1, 0, 0));
  Add(NodeTypeId::SpotLight, "beamWidth", NewSFFloat(1.570796f));
  Add(NodeTypeId::SpotLight, "cutOffAngle", NewSFFloat(0.785398f));
}

void Builder::Shapes() {
  Add(NodeTypeId::Shape, "appearance", NewNode(NodeTypeId::Appearance));
  Add(NodeTypeId::Shape, "geometry", NewNode(NodeTypeId::Unsupported));

  Add(NodeTypeId::Appearance, "material", NewNode(NodeTypeId::Material));
  Add(NodeTypeId::Appearance, "texture", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::Appearance, "textureTransform", NewNode(NodeTypeId::Null));

  Add(NodeTypeId::Material, "ambientIntensity", NewSFFloat(0.2f));
  Add(NodeTypeId::Material, "diffuseColor", NewSFColor(0.8f, 0.8f, 0.8f));
  Add(NodeTypeId::Material, "emissiveColor", NewSFColor(0, 0, 0));
  Add(NodeTypeId::Material, "shininess", NewSFFloat(0.2f));
  Add(NodeTypeId::Material, "transparency", NewSFFloat(0));
  Add(NodeTypeId::Material, "specularColor", NewSFColor(0, 0, 0));
}

void Builder::Information() {
  Add(NodeTypeId::NavigationInfo, "type", NewList<SFString>({SFString("WALK")}));
  Add(NodeTypeId::NavigationInfo, "speed", NewSFFloat(1));
  Add(NodeTypeId::NavigationInfo, "avatarSize", NewList<SFFloat>({SFFloat(0.25f), SFFloat(1.6f), SFFloat(0.75f)}));
  Add(NodeTypeId::NavigationInfo, "headlight", True());
  Add(NodeTypeId::NavigationInfo, "visibilityLimit", NewSFFloat(0));

  Add(NodeTypeId::WorldInfo, "title", New<SFString>());
  Add(NodeTypeId::WorldInfo, "info", NewEmptyList<SFString>());
}

// The viewpoints of both versions and the background.
void Builder::View() {
  Add(NodeTypeId::Viewpoint, "fieldOfView", NewSFFloat(0.785398f));
  Add(NodeTypeId::Viewpoint, "jump", True());
  Add(NodeTypeId::Viewpoint, "orientation", NewSFRotation(0, 0, 1, 0));
  Add(NodeTypeId::Viewpoint, "position", NewSFVec3f(0, 0, 10));
  Add(NodeTypeId::Viewpoint, "description", New<SFString>());

  Add(NodeTypeId::Background, "groundAngle", NewEmptyList<SFFloat>());
  Add(NodeTypeId::Background, "groundColor", NewEmptyList<SFColor>());
  Add(NodeTypeId::Background, "backUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "bottomUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "frontUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "leftUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "rightUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "topUrl", NewEmptyList<SFString>());
  Add(NodeTypeId::Background, "skyAngle", NewEmptyList<SFFloat>());
  Add(NodeTypeId::Background, "skyColor", NewList<SFColor>({SFColor(0, 0, 0)}));

  Add(NodeTypeId::PerspectiveCamera, "position", NewSFVec3f(0, 0, 1));
  Add(NodeTypeId::PerspectiveCamera, "orientation", NewSFRotation(0, 0, 1, 0));
  Add(NodeTypeId::PerspectiveCamera, "focalDistance", NewSFFloat(5));
  Add(NodeTypeId::PerspectiveCamera, "heightAngle", NewSFFloat(0.785398f));

  Add(NodeTypeId::OrthographicCamera, "position", NewSFVec3f(0, 0, 1));
  Add(NodeTypeId::OrthographicCamera, "orientation", NewSFRotation(0, 0, 1, 0));
  Add(NodeTypeId::OrthographicCamera, "focalDistance", NewSFFloat(5));
  Add(NodeTypeId::OrthographicCamera, "height", NewSFFloat(2));
}

void Builder::Geometry() {
  Add(NodeTypeId::Coordinate, "point", NewEmptyList<SFVec3f>());

  Add(NodeTypeId::Color, "color", NewEmptyList<SFColor>());

  Add(NodeTypeId::PointSet, "coord", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::PointSet, "color", NewNode(NodeTypeId::Null));

  Add(NodeTypeId::IndexedLineSet, "coord", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedLineSet, "color", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedLineSet, "colorPerVertex", True());
  Add(NodeTypeId::IndexedLineSet, "coordIndex", NewEmptyList<SFInt32>());
  Add(NodeTypeId::IndexedLineSet, "colorIndex", NewEmptyList<SFInt32>());

  Add(NodeTypeId::IndexedFaceSet, "coord", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedFaceSet, "coordIndex", NewEmptyList<SFInt32>());
  Add(NodeTypeId::IndexedFaceSet, "texCoord", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedFaceSet, "texCoordIndex", NewEmptyList<SFInt32>());
  Add(NodeTypeId::IndexedFaceSet, "color", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedFaceSet, "colorIndex", NewEmptyList<SFInt32>());
  Add(NodeTypeId::IndexedFaceSet, "colorPerVertex", True());
  Add(NodeTypeId::IndexedFaceSet, "normal", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::IndexedFaceSet, "normalIndex", NewEmptyList<SFInt32>());
  Add(NodeTypeId::IndexedFaceSet, "normalPerVertex", True());
  Add(NodeTypeId::IndexedFaceSet, "ccw", True());
  Add(NodeTypeId::IndexedFaceSet, "convex", True());
  Add(NodeTypeId::IndexedFaceSet, "solid", True());
  Add(NodeTypeId::IndexedFaceSet, "creaseAngle", NewSFFloat(0));

  Add(NodeTypeId::Collision, "children", NewChildren());
  Add(NodeTypeId::Collision, "bboxCenter", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Collision, "bboxSize", NewSFVec3f(-1, -1, -1));
  Add(NodeTypeId::Collision, "collide", True());
  Add(NodeTypeId::Collision, "proxy", NewNode(NodeTypeId::Null));

  Add(NodeTypeId::Normal, "vector", NewEmptyList<SFVec3f>());

  Add(NodeTypeId::Inline, "url", NewEmptyList<SFString>());
  Add(NodeTypeId::Inline, "bboxCenter", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Inline, "bboxSize", NewSFVec3f(-1, -1, -1));
}

void Builder::Textures() {
  Add(NodeTypeId::ImageTexture, "url", NewEmptyList<SFString>());
  Add(NodeTypeId::ImageTexture, "repeatS", True());
  Add(NodeTypeId::ImageTexture, "repeatT", True());

  Add(NodeTypeId::PixelTexture, "image", New<SFImage>());
  Add(NodeTypeId::PixelTexture, "repeatS", True());
  Add(NodeTypeId::PixelTexture, "repeatT", True());

  Add(NodeTypeId::MovieTexture, "url", NewEmptyList<SFString>());
  Add(NodeTypeId::MovieTexture, "loop", False());
  Add(NodeTypeId::MovieTexture, "speed", NewSFFloat(1));
  Add(NodeTypeId::MovieTexture, "startTime", NewSFFloat(0));
  Add(NodeTypeId::MovieTexture, "stopTime", NewSFFloat(0));
  Add(NodeTypeId::MovieTexture, "repeatS", True());
  Add(NodeTypeId::MovieTexture, "repeatT", True());

  Add(NodeTypeId::TextureCoordinate, "point", NewEmptyList<SFVec2f>());

  Add(NodeTypeId::TextureTransform, "translation", NewSFVec2f(0, 0));
  Add(NodeTypeId::TextureTransform, "rotation", NewSFFloat(0));
  Add(NodeTypeId::TextureTransform, "scale", NewSFVec2f(1, 1));
  Add(NodeTypeId::TextureTransform, "center", NewSFVec2f(0, 0));
}

// Grouping nodes whose children are built, all or one of them. Switch and
// LOD also take "children", the name later versions of the language give
// their lists.
void Builder::SelectiveGroups() {
  Add(NodeTypeId::Switch, "choice", NewChildren());
  Add(NodeTypeId::Switch, "whichChoice", New<SFInt32>(-1));
  Add(NodeTypeId::Switch, "children", NewChildren());

  Add(NodeTypeId::LOD, "level", NewChildren());
  Add(NodeTypeId::LOD, "center", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::LOD, "range", NewEmptyList<SFFloat>());
  Add(NodeTypeId::LOD, "children", NewChildren());

  Add(NodeTypeId::Billboard, "axisOfRotation", NewSFVec3f(0, 1, 0));
  Add(NodeTypeId::Billboard, "children", NewChildren());
  Add(NodeTypeId::Billboard, "bboxCenter", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Billboard, "bboxSize", NewSFVec3f(-1, -1, -1));

  Add(NodeTypeId::Anchor, "children", NewChildren());
  Add(NodeTypeId::Anchor, "description", New<SFString>());
  Add(NodeTypeId::Anchor, "parameter", NewEmptyList<SFString>());
  Add(NodeTypeId::Anchor, "url", NewEmptyList<SFString>());
  Add(NodeTypeId::Anchor, "bboxCenter", NewSFVec3f(0, 0, 0));
  Add(NodeTypeId::Anchor, "bboxSize", NewSFVec3f(-1, -1, -1));
}

// Geometry that is built as a face set made from its fields.
void Builder::GeneratedGeometry() {
  Add(NodeTypeId::ElevationGrid, "color", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::ElevationGrid, "normal", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::ElevationGrid, "texCoord", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::ElevationGrid, "height", NewEmptyList<SFFloat>());
  Add(NodeTypeId::ElevationGrid, "ccw", True());
  Add(NodeTypeId::ElevationGrid, "colorPerVertex", True());
  Add(NodeTypeId::ElevationGrid, "creaseAngle", NewSFFloat(0));
  Add(NodeTypeId::ElevationGrid, "normalPerVertex", True());
  Add(NodeTypeId::ElevationGrid, "solid", True());
  Add(NodeTypeId::ElevationGrid, "xDimension", New<SFInt32>(0));
  Add(NodeTypeId::ElevationGrid, "xSpacing", NewSFFloat(1));
  Add(NodeTypeId::ElevationGrid, "zDimension", New<SFInt32>(0));
  Add(NodeTypeId::ElevationGrid, "zSpacing", NewSFFloat(1));

  Add(NodeTypeId::Extrusion, "beginCap", True());
  Add(NodeTypeId::Extrusion, "ccw", True());
  Add(NodeTypeId::Extrusion, "convex", True());
  Add(NodeTypeId::Extrusion, "creaseAngle", NewSFFloat(0));
  Add(NodeTypeId::Extrusion, "crossSection",
      NewList<SFVec2f>({SFVec2f(1, 1), SFVec2f(1, -1), SFVec2f(-1, -1), SFVec2f(-1, 1), SFVec2f(1, 1)}));
  Add(NodeTypeId::Extrusion, "endCap", True());
  Add(NodeTypeId::Extrusion, "orientation", NewList<SFRotation>({SFRotation(0, 0, 1, 0)}));
  Add(NodeTypeId::Extrusion, "scale", NewList<SFVec2f>({SFVec2f(1, 1)}));
  Add(NodeTypeId::Extrusion, "solid", True());
  Add(NodeTypeId::Extrusion, "spine", NewList<SFVec3f>({SFVec3f(0, 0, 0), SFVec3f(0, 1, 0)}));
}

void Builder::Text() {
  Add(NodeTypeId::Text, "string", NewEmptyList<SFString>());
  Add(NodeTypeId::Text, "fontStyle", NewNode(NodeTypeId::Null));
  Add(NodeTypeId::Text, "length", NewEmptyList<SFFloat>());
  Add(NodeTypeId::Text, "maxExtent", NewSFFloat(0));

  Add(NodeTypeId::FontStyle, "family", NewList<SFString>({SFString("SERIF")}));
  Add(NodeTypeId::FontStyle, "horizontal", True());
  Add(NodeTypeId::FontStyle, "justify", NewList<SFString>({SFString("BEGIN")}));
  Add(NodeTypeId::FontStyle, "language", New<SFString>(""));
  Add(NodeTypeId::FontStyle, "leftToRight", True());
  Add(NodeTypeId::FontStyle, "size", NewSFFloat(1));
  Add(NodeTypeId::FontStyle, "spacing", NewSFFloat(1));
  Add(NodeTypeId::FontStyle, "style", New<SFString>("PLAIN"));
  Add(NodeTypeId::FontStyle, "topToBottom", True());
}

}  // namespace

PrototypeTable::PrototypeTable() { Builder(types_).Build(); }

const FieldCollection* PrototypeTable::Find(NodeTypeId id) const {
  const auto index = static_cast<std::int32_t>(id);
  if (index < 0 || index >= kNodeTypeCount) {
    return nullptr;
  }
  return &types_[index];
}

const PrototypeTable& Prototypes() {
  static const PrototypeTable* const table = [] {
    // Its blocks live as long as the process: whichever read or test builds
    // it must not count them as its own.
    const UnchargedScope uncharged;
    return new PrototypeTable;
  }();
  return *table;
}

const FieldCollection* GetPrototype(NodeTypeId id) {
  return Prototypes().Find(id);
}
