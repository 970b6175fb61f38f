// The VRML 1 node translation: Separators open state frames, shapes are
// wrapped in a Shape with the current material, fields are renamed or
// converted, and property nodes record themselves in the state at their end.
#include "Vrml1Translation.h"

#include <algorithm>
#include <memory>
#include <new>

#include "BoundValueFields.h"
#include "ErrorManager.h"
#include "MFBaseValue.h"
#include "NodeTypeId.h"
#include "FileNodes.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "PrototypeTable.h"
#include "SFBool.h"
#include "SFImage.h"
#include "SFNode.h"
#include "SFNodeRef.h"
#include "ValueCopy.h"
#include "ValueDestruction.h"
#include "Vrml1FieldTable.h"
#include "Vrml1ParseState.h"
#include "Vrml1StateStack.h"
#include "Vrml1Tokens.h"

namespace {

// Points and lines are not lit: they show their material's own colour.
bool IsUnlitShapeType(std::string_view typeName) {
  return typeName == "IndexedLineSet" || typeName == "PointSet";
}

bool IsShapeType(std::string_view typeName) {
  return typeName == "Sphere" || typeName == "Cylinder" || typeName == "Cone" ||
         typeName == "Cube" || typeName == "IndexedFaceSet" || typeName == "AsciiText" || IsUnlitShapeType(typeName);
}

// The shapes whose faces or parts a material binding can tell apart.
bool HasParts(std::string_view typeName) { return typeName == "Cube" || typeName == "Cylinder" || typeName == "Cone"; }

// The Separator kinds: all of the state, or only the transform, is their own.
bool IsSeparatorType(std::string_view typeName) { return typeName == "Separator" || typeName == "WWWAnchor"; }

bool IsSelectorType(std::string_view typeName) { return typeName == kVrml1Switch || typeName == kVrml1LOD; }

bool IsBlack(const MFBaseValue<SFColor>& colors) {
  for (std::uint32_t i = 0; i < colors.Count(); ++i) {
    const SFColor& c = colors.At(i);
    if (c.GetComponent(0) != 0.0f || c.GetComponent(1) != 0.0f || c.GetComponent(2) != 0.0f) return false;
  }
  return true;
}

// Points and lines show the emissive colour; a VRML 1 material that has
// none (the usual case) shows its diffuse colour on them instead, as VRML 1
// draws unlit geometry in it.
const MFBaseValue<SFColor>& ShownEmissive(const MaterialState& m, bool unlit) {
  return unlit && IsBlack(m.emissiveColor) ? m.diffuseColor : m.emissiveColor;
}

// Stores value (null when it could not be allocated) as the field name of
// node. A value that could not be made or kept is part of the scene lost to
// memory, and says so.
bool Store(DiscardedNodes& discarded, SFNodeBase* node, std::string_view name, TypeBase* value) {
  if (value != nullptr && node->AddField(name, value, discarded)) return true;
  ReportOutOfMemory();
  return false;
}

template <class T>
T* LookupField(SFNodeBase* node, std::string_view name) {
  T* value = nullptr;
  return GetFieldOrDefault(node, name, value) ? value : nullptr;
}

// The node's own value of a property field, else the VRML 1 default.
template <class T>
const T& FieldOr(SFNodeBase* node, std::string_view name, const T& fallback) {
  const T* value = LookupField<T>(node, name);
  return value != nullptr ? *value : fallback;
}

template <class T>
void AddFirstOf(DiscardedNodes& discarded, SFNode* material, const char* name, const MFBaseValue<T>& values) {
  if (values.Count() > 0) Store(discarded, material, name, new (std::nothrow) T(values.At(0)));
}

// Shape -> "appearance" Appearance -> "material" Material, from the first
// value of each field of the current VRML 1 material (ambient is not used).
void WearCurrentMaterial(Vrml1ParseContext& context, SFNode* shape, bool unlit) {
  const Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  const MaterialState& m = state.CurrentMaterial();
  SFNode* appearance = new (std::nothrow) SFNode(NodeTypeId::Appearance);
  SFNode* material = new (std::nothrow) SFNode(NodeTypeId::Material);
  if (appearance == nullptr || material == nullptr) {
    delete appearance;
    delete material;
    ReportOutOfMemory();
    return;
  }
  AddFirstOf(discarded, material, "diffuseColor", m.diffuseColor);
  AddFirstOf(discarded, material, "specularColor", m.specularColor);
  AddFirstOf(discarded, material, "emissiveColor", ShownEmissive(m, unlit));
  AddFirstOf(discarded, material, "shininess", m.shininess);
  AddFirstOf(discarded, material, "transparency", m.transparency);
  if (!Store(discarded, appearance, "material", material)) {
    delete appearance;
    return;
  }
  // Points and lines are drawn without the texture.
  SFNodeBase* texture = unlit ? nullptr : state.CurrentTexture();
  if (texture != nullptr) {
    Store(discarded, appearance, "texture", new (std::nothrow) SFNodeRef(texture));
    if (SFNodeBase* transform = state.CurrentTextureTransform()) {
      Store(discarded, appearance, "textureTransform", new (std::nothrow) SFNodeRef(transform));
    }
  }
  Store(discarded, shape, "appearance", appearance);
}

// Null only before the Shape took the geometry: the caller then still owns
// it. (A geometry the Shape cannot store goes to DiscardedNodes, alive.)
SFNodeBase* WrapShape(Vrml1ParseContext& context, SFNodeBase* geometry, bool unlit) {
  SFNode* shape = new (std::nothrow) SFNode(NodeTypeId::Shape);
  if (shape == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  Store(context.nodes.discarded, shape, "geometry", geometry);
  WearCurrentMaterial(context, shape, unlit);
  return shape;
}

// "parts" of a Cone (side, bottom) or a Cylinder (side, bottom, top).
void SetParts(DiscardedNodes& discarded, SFNodeBase* node, const MFBaseValue<SFString>& words) {
  bool side = false, bottom = false, top = false;
  for (std::uint32_t i = 0; i < words.Count(); ++i) {
    const std::string& word = words.At(i).GetText();
    if (word == "ALL") {
      side = bottom = top = true;
    } else if (word == "SIDES") {
      side = true;
    } else if (word == "BOTTOM") {
      bottom = true;
    } else if (word == "TOP") {
      top = true;
    }
  }
  Store(discarded, node, "side", new (std::nothrow) SFBool(side));
  Store(discarded, node, "bottom", new (std::nothrow) SFBool(bottom));
  if (node->GetType() == NodeTypeId::Cylinder) Store(discarded, node, "top", new (std::nothrow) SFBool(top));
}

// Cube's width, height and depth become the components of the Box's size.
void SetBoxComponent(DiscardedNodes& discarded, SFNodeBase* node, int component, const SFFloat& value) {
  const SFVec3f* size = LookupField<SFVec3f>(node, "size");
  if (size == nullptr) return;
  float xyz[3] = {size->GetComponent(0), size->GetComponent(1), size->GetComponent(2)};
  xyz[component] = value.Get();
  Store(discarded, node, "size", new (std::nothrow) SFVec3f(xyz[0], xyz[1], xyz[2]));
}

// Every face set that sees the same points shares the Coordinate node made
// for them first (owned by that first face set, as the tree outlives the
// parse); the others refer to it, so the points are copied once in all.
void SetCoordinates(Vrml1ParseContext& context, SFNodeBase* faceSet) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  if (SFNodeBase* shared = state.CurrentCoordinateNode()) {
    Store(discarded, faceSet, "coord", new (std::nothrow) SFNodeRef(shared));
    return;
  }
  std::unique_ptr<SFNode> coordinate(new (std::nothrow) SFNode(NodeTypeId::Coordinate));
  MFBaseValue<SFVec3f>* points = nullptr;
  try {
    if (coordinate != nullptr) points = new MFBaseValue<SFVec3f>(state.CurrentCoordinates());
  } catch (const std::bad_alloc&) {
    points = nullptr;
  }
  if (coordinate == nullptr || points == nullptr) {
    ReportOutOfMemory();
    return;
  }
  CountPlacedAgain(*points);
  if (!Store(discarded, coordinate.get(), "point", points)) return;
  SFNode* made = coordinate.release();
  if (Store(discarded, faceSet, "coord", made)) state.SetCurrentCoordinateNode(made);
}

void SetShapeHints(DiscardedNodes& discarded, SFNodeBase* faceSet, const ShapeHintsState& h) {
  const std::string& ordering = h.vertexOrdering.GetText();
  if (ordering == "CLOCKWISE") {
    Store(discarded, faceSet, "ccw", new (std::nothrow) SFBool(0));
  } else if (ordering == "COUNTERCLOCKWISE") {
    Store(discarded, faceSet, "ccw", new (std::nothrow) SFBool(1));
  }
  Store(discarded, faceSet, "solid", new (std::nothrow) SFBool(h.shapeType.GetText() == "SOLID"));
  Store(discarded, faceSet, "convex", new (std::nothrow) SFBool(h.faceType.GetText() == "CONVEX"));
  if (h.creaseAngle.Get() != 0.0f) {
    Store(discarded, faceSet, "creaseAngle", new (std::nothrow) SFFloat(h.creaseAngle.Get()));
  }
}

void StoreAsList(DiscardedNodes& discarded, SFNodeBase* node, const char* name, const SFString& text) {
  std::unique_ptr<MFBaseValue<SFString>> list(new (std::nothrow) MFBaseValue<SFString>);
  if (list == nullptr || !list->Add(text)) {
    ReportOutOfMemory();
    return;
  }
  Store(discarded, node, name, list.release());
}

// The bindings that give faces or vertices values of their own (OVERALL
// and DEFAULT give the whole shape the first).
bool BindsParts(const std::string& word) {
  return word == "PER_PART" || word == "PER_PART_INDEXED" || word == "PER_FACE" || word == "PER_FACE_INDEXED" ||
         word == "PER_VERTEX" || word == "PER_VERTEX_INDEXED";
}

bool HasSeveralValues(const MaterialState& m) {
  return m.diffuseColor.Count() > 1 || m.specularColor.Count() > 1 || m.emissiveColor.Count() > 1 ||
         m.shininess.Count() > 1 || m.transparency.Count() > 1;
}

// Only the fields with more than one value: the shape's own material holds
// every first value already.
template <class T>
void AddSeveral(DiscardedNodes& discarded, SFNode* values, const char* name, const MFBaseValue<T>& list) {
  if (list.Count() > 1) Store(discarded, values, name, new MFBaseValue<T>(list));
}

SFNode* MakeMaterialValues(DiscardedNodes& discarded, const MaterialState& m, bool unlit) {
  std::unique_ptr<SFNode> values(new (std::nothrow) SFNode(NodeTypeId::Vrml1Property));
  if (values == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  try {
    if (!Store(discarded, values.get(), kVrml1PropertyTypeField, new SFString("Material"))) return nullptr;
    AddSeveral(discarded, values.get(), "diffuseColor", m.diffuseColor);
    AddSeveral(discarded, values.get(), "specularColor", m.specularColor);
    AddSeveral(discarded, values.get(), "emissiveColor", ShownEmissive(m, unlit));
    AddSeveral(discarded, values.get(), "shininess", m.shininess);
    AddSeveral(discarded, values.get(), "transparency", m.transparency);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  return values.release();
}

SFNode* MakeNormalNode(DiscardedNodes& discarded, const MFBaseValue<SFVec3f>& normals) {
  std::unique_ptr<SFNode> node(new (std::nothrow) SFNode(NodeTypeId::Normal));
  if (node == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  try {
    if (!Store(discarded, node.get(), "vector", new MFBaseValue<SFVec3f>(normals))) return nullptr;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  return node.release();
}

// As the Coordinate node: the first face set owns the node, later ones
// that see the same state refer to it. False when nothing could be stored.
template <class Make, class Share>
bool StoreShared(DiscardedNodes& discarded, SFNodeBase* faceSet, const char* name, SFNodeBase* shared, Make make,
                 Share share) {
  if (shared != nullptr) return Store(discarded, faceSet, name, new (std::nothrow) SFNodeRef(shared));
  SFNode* made = make();  // reports its own failure
  if (made == nullptr) return false;
  if (!Store(discarded, faceSet, name, made)) return false;
  share(made);
  return true;
}

// The current material's values and binding, for a binding that colours
// faces or vertices one by one and a material with more than one value.
void SetMaterialBinding(Vrml1ParseContext& context, SFNodeBase* faceSet) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  const std::string& word = state.CurrentMaterialBinding().GetText();
  const MaterialState& m = state.CurrentMaterial();
  if (!BindsParts(word) || !HasSeveralValues(m)) return;
  const bool stored = StoreShared(
      discarded, faceSet, kMaterialValuesField, state.CurrentMaterialValuesNode(),
      [&] { return MakeMaterialValues(discarded, m, false); },
      [&state](SFNode* made) { state.SetCurrentMaterialValuesNode(made); });
  if (stored) Store(discarded, faceSet, kMaterialBindingField, new (std::nothrow) SFString(word));
}

// As for a face set; the values of an unlit material are not the face
// sets' own, so a line set has a node of its own.
void SetLineMaterialBinding(Vrml1ParseContext& context, SFNodeBase* lineSet) {
  const Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  const std::string& word = state.CurrentMaterialBinding().GetText();
  const MaterialState& m = state.CurrentMaterial();
  if (!BindsParts(word) || !HasSeveralValues(m)) return;
  SFNode* values = MakeMaterialValues(discarded, m, true);  // reports its own failure
  if (values != nullptr && Store(discarded, lineSet, kMaterialValuesField, values)) {
    Store(discarded, lineSet, kMaterialBindingField, new (std::nothrow) SFString(word));
  }
}

// startIndex and numPoints (-1: to the end) of the current points, clamped
// to the list; the whole list is the shared Coordinate node.
void SetPointRange(Vrml1ParseContext& context, SFNodeBase* pointSet) {
  DiscardedNodes& discarded = context.nodes.discarded;
  static const SFInt32 kStart(0);
  static const SFInt32 kAll(-1);
  const MFBaseValue<SFVec3f>& points = context.vrml1.stateStack.CurrentCoordinates();
  const std::int64_t count = points.Count();
  const std::int64_t start = std::min<std::int64_t>(std::max<std::int64_t>(FieldOr(pointSet, "startIndex", kStart).Get(), 0), count);
  const std::int64_t wanted = FieldOr(pointSet, "numPoints", kAll).Get();
  const std::int64_t end = wanted < 0 ? count : std::min(count, start + wanted);
  if (start == 0 && end == count) {
    SetCoordinates(context, pointSet);
    return;
  }
  std::unique_ptr<SFNode> coordinate(new (std::nothrow) SFNode(NodeTypeId::Coordinate));
  std::unique_ptr<MFBaseValue<SFVec3f>> range(new (std::nothrow) MFBaseValue<SFVec3f>);
  bool filled = coordinate != nullptr && range != nullptr;
  for (std::int64_t i = start; filled && i < end; ++i) filled = range->Add(points.At(static_cast<std::uint32_t>(i)));
  if (!filled) {
    ReportOutOfMemory();
    return;
  }
  if (Store(discarded, coordinate.get(), "point", range.release())) {
    Store(discarded, pointSet, "coord", coordinate.release());
  }
}

// Whether the selector builds its child of that ordinal: a LOD its first
// (the most detailed); a Switch its whichChild-th, all of them for -3 and
// none for -1 (the default) or an index past its children.
bool Builds(SFNodeBase* selector, std::int32_t ordinal) {
  if (Vrml1PropertyType(selector) == kVrml1LOD) return ordinal == 0;
  static const SFInt32 kNone(-1);
  const std::int32_t which = FieldOr(selector, "whichChild", kNone).Get();
  return which == -3 || which == ordinal;
}

// A node that opens while the innermost Switch or LOD has no child open is
// its next child (unsupported nodes in between are not counted, as they are
// not there for the tree). A child that is not built is still parsed, so
// that its DEF names bind, but it goes into the selector, which is never
// built, and in a frame of its own, so that it changes no property for the
// nodes after it.
bool OpenAsChild(Vrml1ParseContext& context, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  ChildSelection* selection = state.InnermostSelection();
  if (selection == nullptr || selection->openChild != nullptr) return true;
  selection->openChild = node;
  selection->skipping = !Builds(selection->selector, selection->opened++);
  if (!selection->skipping) return true;
  if (!state.PushFrame()) {
    ReportOutOfMemory();
    return false;
  }
  if (!context.parse.groupStack.Push(selection->selector)) {
    state.PopFrame();
    ReportOutOfMemory();
    return false;
  }
  return true;
}

void CloseAsChild(Vrml1ParseContext& context, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  ChildSelection* selection = state.InnermostSelection();
  if (selection == nullptr || selection->openChild != node) return;
  if (selection->skipping) {
    state.PopFrame();
    // Also closes the transforms the skipped child opened.
    context.parse.groupStack.PopThrough(selection->selector);
  }
  selection->openChild = nullptr;
  selection->skipping = false;
}

// The file's normals, for any binding but DEFAULT (computed normals).
void SetNormalBinding(Vrml1ParseContext& context, SFNodeBase* faceSet) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  const std::string& word = state.CurrentNormalBinding().GetText();
  const MFBaseValue<SFVec3f>& normals = state.CurrentNormals();
  if ((!BindsParts(word) && word != "OVERALL") || normals.Count() == 0) return;
  const bool stored = StoreShared(
      discarded, faceSet, "normal", state.CurrentNormalNode(), [&] { return MakeNormalNode(discarded, normals); },
      [&state](SFNode* made) { state.SetCurrentNormalNode(made); });
  if (stored) Store(discarded, faceSet, kNormalBindingField, new (std::nothrow) SFString(word));
}

bool RecordBinding(SFNodeBase* node, Vrml1StateStack& state, bool (Vrml1StateStack::*set)(const SFString&)) {
  static const SFString defaults(kVrml1DefaultBinding);
  return (state.*set)(FieldOr(node, "value", defaults));
}

bool RecordNormals(SFNodeBase* node, Vrml1StateStack& state) {
  static const MFBaseValue<SFVec3f> none;
  return state.SetNormals(FieldOr(node, "vector", none));
}

// VRML 1 writes an absent index list as its default, a lone -1.
bool IsDefaultIndexList(const TypeBase& value) {
  if (!IsExactly<MFInt32>(value)) return false;
  const auto& list = static_cast<const MFInt32&>(value);
  return list.Count() == 1 && list.At(0).Get() < 0;
}

bool RecordFontStyle(SFNodeBase* node, Vrml1StateStack& state) {
  FontStyleState f;
  if (const SFFloat* size = LookupField<SFFloat>(node, "size")) f.size = size->Get();
  if (const SFString* family = LookupField<SFString>(node, "family")) f.family = family->GetText();
  if (const auto* style = LookupField<MFBaseValue<SFString>>(node, "style")) {
    for (std::uint32_t i = 0; i < style->Count(); ++i) {
      f.bold = f.bold || style->At(i).GetText() == "BOLD";
      f.italic = f.italic || style->At(i).GetText() == "ITALIC";
    }
  }
  return state.SetFontStyle(f);
}

// Null when memory ran out.
MFBaseValue<SFString>* NewWords(std::initializer_list<const char*> words) {
  std::unique_ptr<MFBaseValue<SFString>> list(new (std::nothrow) MFBaseValue<SFString>);
  for (const char* word : words) {
    if (list == nullptr || !list->Add(SFString(word))) return nullptr;
  }
  return list.release();
}

// An AsciiText draws as a Text whose FontStyle holds the current VRML 1
// one with the node's own spacing and justification, each line's baseline
// where VRML 1 puts it: the first at y = 0 (FIRST).
void SetAsciiTextStyle(Vrml1ParseContext& context, SFNodeBase* text) {
  const FontStyleState& f = context.vrml1.stateStack.CurrentFontStyle();
  DiscardedNodes& discarded = context.nodes.discarded;
  std::unique_ptr<SFNode> style(new (std::nothrow) SFNode(NodeTypeId::FontStyle));
  if (style == nullptr) {
    ReportOutOfMemory();
    return;
  }
  const SFString* justification = LookupField<SFString>(text, "justification");
  const std::string& word = justification != nullptr ? justification->GetText() : std::string();
  const char* major = word == "CENTER" ? "MIDDLE" : word == "RIGHT" ? "END" : "BEGIN";
  const char* face = f.bold ? (f.italic ? "BOLDITALIC" : "BOLD") : (f.italic ? "ITALIC" : "PLAIN");
  try {
    if (!Store(discarded, style.get(), "size", new SFFloat(f.size)) ||
        !Store(discarded, style.get(), "family", NewWords({f.family.c_str()})) ||
        !Store(discarded, style.get(), "style", new SFString(face)) ||
        !Store(discarded, style.get(), "justify", NewWords({major, "FIRST"}))) {
      return;
    }
    if (const SFFloat* spacing = LookupField<SFFloat>(text, "spacing")) {
      if (!Store(discarded, style.get(), "spacing", new SFFloat(spacing->Get()))) return;
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  Store(discarded, text, "fontStyle", style.release());
}

bool RecordShapeHints(SFNodeBase* node, Vrml1StateStack& state) {
  static const ShapeHintsState defaults = ShapeHintsState::Vrml1Default();
  ShapeHintsState h;
  h.vertexOrdering = FieldOr(node, "vertexOrdering", defaults.vertexOrdering);
  h.shapeType = FieldOr(node, "shapeType", defaults.shapeType);
  h.faceType = FieldOr(node, "faceType", defaults.faceType);
  h.creaseAngle = FieldOr(node, "creaseAngle", defaults.creaseAngle);
  return state.SetShapeHints(h);
}

bool RecordMaterial(SFNodeBase* node, Vrml1StateStack& state) {
  static const MaterialState defaults = MaterialState::Vrml1Default();
  MaterialState m;
  m.ambientColor = FieldOr(node, "ambientColor", defaults.ambientColor);
  m.diffuseColor = FieldOr(node, "diffuseColor", defaults.diffuseColor);
  m.specularColor = FieldOr(node, "specularColor", defaults.specularColor);
  m.emissiveColor = FieldOr(node, "emissiveColor", defaults.emissiveColor);
  m.shininess = FieldOr(node, "shininess", defaults.shininess);
  m.transparency = FieldOr(node, "transparency", defaults.transparency);
  return state.SetMaterial(m);
}

// The VRML 2 node of a texture property, owned by it: null when it could
// not be made (reported) or stored.
SFNode* OwnTextureNode(DiscardedNodes& discarded, SFNodeBase* property, NodeTypeId type) {
  SFNode* made = new (std::nothrow) SFNode(type);
  return Store(discarded, property, kTextureNodeField, made) ? made : nullptr;
}

// Only the pixels the file wrote: an image may name far more than it gives.
SFImage* CopyImage(const SFImage& image) {
  std::unique_ptr<SFImage> copy(new (std::nothrow) SFImage);
  if (copy == nullptr || !copy->Init(image.GetWidth(), image.GetHeight(), image.GetComponents())) return nullptr;
  for (std::uint64_t i = 0; i < image.GetWrittenCount(); ++i) copy->SetPixel(i, image.GetPixel(i));
  return copy.release();
}

// Texture2 becomes an ImageTexture of its file name or, without one, a
// PixelTexture of its image; with neither it turns texturing off.
bool RecordTexture(Vrml1ParseContext& context, SFNodeBase* node) {
  DiscardedNodes& discarded = context.nodes.discarded;
  static const SFString kNoName;
  static const SFString kRepeat("REPEAT");
  const SFString& filename = FieldOr(node, "filename", kNoName);
  const SFImage* image = LookupField<SFImage>(node, "image");
  SFNode* texture = nullptr;
  if (!filename.GetText().empty()) {
    texture = OwnTextureNode(discarded, node, NodeTypeId::ImageTexture);
    if (texture != nullptr) StoreAsList(discarded, texture, "url", filename);
  } else if (image != nullptr && image->GetPixelCount() > 0) {
    texture = OwnTextureNode(discarded, node, NodeTypeId::PixelTexture);
    if (texture != nullptr) Store(discarded, texture, "image", CopyImage(*image));
  }
  if (texture != nullptr) {
    Store(discarded, texture, "repeatS",
          new (std::nothrow) SFBool(FieldOr(node, "wrapS", kRepeat).GetText() != "CLAMP"));
    Store(discarded, texture, "repeatT",
          new (std::nothrow) SFBool(FieldOr(node, "wrapT", kRepeat).GetText() != "CLAMP"));
  }
  return context.vrml1.stateStack.SetTexture(texture);
}

// Texture2Transform becomes a TextureTransform applied in VRML 1's order
// (scale and rotation about the centre, then the translation), after the
// one in force before it: VRML 1 texture transforms accumulate.
bool RecordTextureTransform(Vrml1ParseContext& context, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  SFNode* transform = OwnTextureNode(discarded, node, NodeTypeId::TextureTransform);
  if (transform == nullptr) return false;
  const auto copy = [&](const char* from, const char* to) {
    if (const SFVec2f* value = LookupField<SFVec2f>(node, from)) {
      Store(discarded, transform, to, new (std::nothrow) SFVec2f(value->GetComponent(0), value->GetComponent(1)));
    }
  };
  copy("translation", "translation");
  copy("scaleFactor", "scale");
  copy("center", "center");
  if (const SFFloat* rotation = LookupField<SFFloat>(node, "rotation")) {
    Store(discarded, transform, "rotation", new (std::nothrow) SFFloat(rotation->Get()));
  }
  Store(discarded, transform, kVrml1TextureOrderField, new (std::nothrow) SFBool(1));
  if (SFNodeBase* previous = state.CurrentTextureTransform()) {
    Store(discarded, transform, kPreviousTextureTransformField, new (std::nothrow) SFNodeRef(previous));
  }
  return state.SetTextureTransform(transform);
}

bool RecordTextureCoordinates(Vrml1ParseContext& context, SFNodeBase* node) {
  DiscardedNodes& discarded = context.nodes.discarded;
  static const MFBaseValue<SFVec2f> kNone;
  SFNode* coordinates = OwnTextureNode(discarded, node, NodeTypeId::TextureCoordinate);
  if (coordinates == nullptr) return false;
  Store(discarded, coordinates, "point", new (std::nothrow) MFBaseValue<SFVec2f>(FieldOr(node, "point", kNone)));
  return context.vrml1.stateStack.SetTextureCoordinates(coordinates);
}

bool RecordCoordinates(SFNodeBase* node, Vrml1StateStack& state) {
  static const MFBaseValue<SFVec3f> defaults = Vrml1DefaultCoordinates();
  return state.SetCoordinates(FieldOr(node, "point", defaults));
}

}  // namespace

SFNodeBase* CreateVrml1Node(DiscardedNodes& discarded, std::string_view typeName) {
  NodeTypeId type = NodeTypeId::Unsupported;
  FindVrml1NodeType(typeName, type);
  std::unique_ptr<SFNode> node(new (std::nothrow) SFNode(type));
  if (node != nullptr && type == NodeTypeId::Vrml1Property) {
    // Without its VRML 1 type a property node would know none of its fields.
    try {
      if (!node->AddField(kVrml1PropertyTypeField, new SFString(std::string(typeName)), discarded)) return nullptr;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return node.release();
}

namespace {

SFNodeBase* BeginOwnNode(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  const NodeTypeId type = node->GetType();
  if (type == NodeTypeId::PointLight || type == NodeTypeId::SpotLight) {
    // VRML 1's default location, where the prototype holds VRML 2's; given
    // at the opening brace, so that a light the parse stops inside has it
    // too, and replaced by a location the file gives.
    return Store(discarded, node, "location", new (std::nothrow) SFVec3f(0, 0, 1)) ? node : nullptr;
  }
  if (typeName == "TransformSeparator") {
    // The transforms inside are closed at its end; properties stay set.
    return Store(discarded, node, kVrml1TransformOnlyField, new (std::nothrow) SFBool(1)) ? node : nullptr;
  }
  if (IsSelectorType(typeName)) {
    if (state.OpenSelection(node)) return node;
    ReportOutOfMemory();
    return nullptr;
  }
  if (IsSeparatorType(typeName)) {
    if (!state.PushFrame()) {
      ReportOutOfMemory();
      return nullptr;
    }
    if (!Store(discarded, node, kVrml1TransformOnlyField, new (std::nothrow) SFBool(0))) {
      state.PopFrame();
      return nullptr;
    }
    return node;
  }
  if (IsShapeType(typeName)) {
    SFNodeBase* shape = WrapShape(context, node, IsUnlitShapeType(typeName));
    // The solids with parts take the binding at their opening brace, as
    // they take the material.
    if (shape != nullptr && HasParts(typeName)) SetMaterialBinding(context, node);
    return shape;
  }
  return node;
}

// A record that cannot be copied for lack of memory does not take effect,
// which changes the shapes after it: reported.
bool RecordProperty(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  bool recorded = true;
  try {
    if (typeName == "ShapeHints") recorded = RecordShapeHints(node, state);
    if (typeName == "Material") recorded = RecordMaterial(node, state);
    if (typeName == "Coordinate3") recorded = RecordCoordinates(node, state);
    if (typeName == "MaterialBinding") recorded = RecordBinding(node, state, &Vrml1StateStack::SetMaterialBinding);
    if (typeName == "Normal") recorded = RecordNormals(node, state);
    if (typeName == "NormalBinding") recorded = RecordBinding(node, state, &Vrml1StateStack::SetNormalBinding);
    if (typeName == "Texture2") recorded = RecordTexture(context, node);
    if (typeName == "Texture2Transform") recorded = RecordTextureTransform(context, node);
    if (typeName == "TextureCoordinate2") recorded = RecordTextureCoordinates(context, node);
    if (typeName == "FontStyle") recorded = RecordFontStyle(node, state);
  } catch (const std::bad_alloc&) {
    recorded = false;
  }
  if (!recorded) ReportOutOfMemory();
  return recorded;
}

bool EndOwnNode(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node) {
  Vrml1StateStack& state = context.vrml1.stateStack;
  DiscardedNodes& discarded = context.nodes.discarded;
  if (IsSeparatorType(typeName) || typeName == "TransformSeparator") {
    if (typeName != "TransformSeparator") state.PopFrame();
    // Closes every transform opened inside the separator as well.
    context.parse.groupStack.PopThrough(node);
    return true;
  }
  if (IsSelectorType(typeName)) {
    state.CloseSelection(node);
    return true;
  }
  if (typeName == "IndexedFaceSet") {
    SetCoordinates(context, node);
    SetShapeHints(discarded, node, state.CurrentShapeHints());
    SetMaterialBinding(context, node);
    SetNormalBinding(context, node);
    if (SFNodeBase* coordinates = state.CurrentTextureCoordinates()) {
      Store(discarded, node, "texCoord", new (std::nothrow) SFNodeRef(coordinates));
    }
    return true;
  }
  if (typeName == "IndexedLineSet") {
    SetCoordinates(context, node);
    SetLineMaterialBinding(context, node);
    return true;
  }
  if (typeName == "PointSet") {
    SetPointRange(context, node);
    return true;
  }
  if (typeName == "AsciiText") {
    SetAsciiTextStyle(context, node);
    return true;
  }
  return RecordProperty(context, typeName, node);
}

}  // namespace

SFNodeBase* BeginVrml1Node(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node) {
  if (node == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  if (!OpenAsChild(context, node)) return nullptr;
  return BeginOwnNode(context, typeName, node);
}

void SetVrml1Field(Vrml1ParseContext& context, SFNodeBase* node, std::string_view name, TypeBase* value) {
  DiscardedNodes& discarded = context.nodes.discarded;
  const Vrml1Field* field = name.empty() || value == nullptr ? nullptr : FindVrml1Field(node, name);
  if (field == nullptr) {
    DestroyValue(value);
    return;
  }
  switch (field->action) {
    case Vrml1FieldAction::Keep:
      Store(discarded, node, name, value);
      return;
    case Vrml1FieldAction::Rename:
      Store(discarded, node, field->target, value);
      return;
    case Vrml1FieldAction::Indices:
      if (IsDefaultIndexList(*value)) break;
      Store(discarded, node, field->target, value);
      return;
    case Vrml1FieldAction::Parts:
      if (IsExactly<MFBaseValue<SFString>>(*value)) {
        SetParts(discarded, node, *static_cast<MFBaseValue<SFString>*>(value));
      }
      break;
    case Vrml1FieldAction::BoxSize:
      if (IsExactly<SFFloat>(*value)) SetBoxComponent(discarded, node, field->component, *static_cast<SFFloat*>(value));
      break;
    case Vrml1FieldAction::Url:
      if (IsExactly<SFString>(*value)) StoreAsList(discarded, node, field->target, *static_cast<SFString*>(value));
      break;
    case Vrml1FieldAction::Drop:
      break;
  }
  DestroyValue(value);
}

bool EndVrml1Node(Vrml1ParseContext& context, std::string_view typeName, SFNodeBase* node) {
  if (node == nullptr) return false;
  const bool recorded = EndOwnNode(context, typeName, node);
  CloseAsChild(context, node);
  return recorded;
}

bool Vrml1FieldToken(SFNodeBase* node, std::string_view name, int& token) {
  const Vrml1Field* field = FindVrml1Field(node, name);
  if (field == nullptr) return false;
  token = field->token;
  return true;
}

bool IsVrml1GroupingType(std::string_view typeName) {
  return IsSeparatorType(typeName) || typeName == "TransformSeparator" || typeName == "Transform" ||
         typeName == "Translation" || typeName == "Rotation" || typeName == "Scale" || typeName == "MatrixTransform";
}
