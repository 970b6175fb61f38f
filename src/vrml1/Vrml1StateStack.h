// The VRML 1 property state while a file is parsed: the current material
// and its binding, coordinates, normals and their binding, shape hints, the
// texture with its transform and coordinates, and the font style, in frames
// that follow the Separators. Which node records what, and when, is the
// translation's business.
#ifndef TESSARO_VRML1STATESTACK_H
#define TESSARO_VRML1STATESTACK_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MFBaseValue.h"
#include "SFFloat.h"
#include "SFString.h"
#include "SFTripleBase.h"

class SFNodeBase;

// The six fields of a VRML 1 Material, every value the file gave.
struct MaterialState {
  MFBaseValue<SFColor> ambientColor;
  MFBaseValue<SFColor> diffuseColor;
  MFBaseValue<SFColor> specularColor;
  MFBaseValue<SFColor> emissiveColor;
  MFBaseValue<SFFloat> shininess;
  MFBaseValue<SFFloat> transparency;

  static MaterialState Vrml1Default();
};

// The four fields of a VRML 1 ShapeHints; the words as written in the file.
struct ShapeHintsState {
  SFString vertexOrdering;
  SFString shapeType;
  SFString faceType;
  SFFloat creaseAngle;

  static ShapeHintsState Vrml1Default();
};

// A VRML 1 FontStyle: its family word as written, its style bits.
struct FontStyleState {
  float size = 10.0f;
  std::string family = "SERIF";
  bool bold = false;
  bool italic = false;
};

// The VRML 1 default point list: one point at the origin.
MFBaseValue<SFVec3f> Vrml1DefaultCoordinates();

// The VRML 1 default of MaterialBinding's and NormalBinding's value.
constexpr const char* kVrml1DefaultBinding = "DEFAULT";

// The VRML 2 node a texture property became (owned by the property node in
// the tree, which outlives the parse); null records that there is none.
struct TextureNodeState {
  SFNodeBase* node = nullptr;
};

// One frame: each kind of property is either recorded here or not.
struct StateFrame {
  std::unique_ptr<MaterialState> material;
  std::unique_ptr<MFBaseValue<SFVec3f>> coordinates;
  std::unique_ptr<ShapeHintsState> shapeHints;
  std::unique_ptr<SFString> materialBinding;
  std::unique_ptr<MFBaseValue<SFVec3f>> normals;
  std::unique_ptr<SFString> normalBinding;
  std::unique_ptr<TextureNodeState> texture;             // Texture2
  std::unique_ptr<TextureNodeState> textureTransform;    // Texture2Transform
  std::unique_ptr<TextureNodeState> textureCoordinates;  // TextureCoordinate2
  std::unique_ptr<FontStyleState> fontStyle;
  // The nodes first made from this frame's points, material values and
  // normals (owned by the tree, which outlives the parse); later face sets
  // refer to them.
  SFNodeBase* coordinateNode = nullptr;
  SFNodeBase* materialValuesNode = nullptr;
  SFNodeBase* normalNode = nullptr;
};

// An open Switch or LOD while its children are parsed: how many of its
// children have opened, and the one that is open now (null between them),
// which is not built when skipped.
struct ChildSelection {
  SFNodeBase* selector = nullptr;
  std::int32_t opened = 0;
  SFNodeBase* openChild = nullptr;
  bool skipping = false;
};

// Between operations, once Reset has run, the bottom frame holds every kind,
// so every look-up finds a value.
class Vrml1StateStack {
public:
  // No frame until Reset: a stack is made for every file read and needs no
  // memory until a VRML 1 parse begins.
  Vrml1StateStack();
  virtual ~Vrml1StateStack();
  Vrml1StateStack(const Vrml1StateStack&) = delete;
  Vrml1StateStack& operator=(const Vrml1StateStack&) = delete;

  // One frame with the VRML 1 defaults; false when memory ran out (the stack
  // then holds no frame, and look-ups give the defaults).
  bool Reset();
  bool PushFrame();
  void PopFrame();  // never removes the file-level frame

  // Into the top frame, replacing what it recorded before; false (and the
  // frame unchanged) when there is no frame or no memory for the copy.
  bool SetMaterial(const MaterialState& material);
  bool SetCoordinates(const MFBaseValue<SFVec3f>& points);
  bool SetShapeHints(const ShapeHintsState& hints);
  bool SetMaterialBinding(const SFString& binding);
  bool SetNormals(const MFBaseValue<SFVec3f>& normals);
  bool SetNormalBinding(const SFString& binding);
  bool SetTexture(SFNodeBase* node);
  bool SetTextureTransform(SFNodeBase* node);
  bool SetTextureCoordinates(SFNodeBase* node);
  bool SetFontStyle(const FontStyleState& fontStyle);

  // The values of the topmost frame that holds that kind. References, not
  // copies: a shape reads a few values of a material that may be long, and a
  // copy per shape would make the cost grow with shapes times values. Valid
  // until the next change of the stack.
  const MaterialState& CurrentMaterial() const;
  const MFBaseValue<SFVec3f>& CurrentCoordinates() const;
  const ShapeHintsState& CurrentShapeHints() const;
  const SFString& CurrentMaterialBinding() const;
  const MFBaseValue<SFVec3f>& CurrentNormals() const;  // none by default
  const SFString& CurrentNormalBinding() const;
  // The texture nodes in force; null for none (the default).
  SFNodeBase* CurrentTexture() const;
  SFNodeBase* CurrentTextureTransform() const;
  SFNodeBase* CurrentTextureCoordinates() const;
  const FontStyleState& CurrentFontStyle() const;  // the VRML 1 default until one is set

  // The Coordinate node recorded for the current points, or null; and
  // recording one. Every face set that sees the same points shares one node,
  // so that the points are copied once, not once per face set.
  SFNodeBase* CurrentCoordinateNode() const;
  void SetCurrentCoordinateNode(SFNodeBase* node);
  // Alike for the node of the current material's values and of the normals.
  SFNodeBase* CurrentMaterialValuesNode() const;
  void SetCurrentMaterialValuesNode(SFNodeBase* node);
  SFNodeBase* CurrentNormalNode() const;
  void SetCurrentNormalNode(SFNodeBase* node);

  std::size_t FrameCount() const { return frames_.size(); }

  // The open Switch and LOD nodes, innermost last; Reset forgets them.
  // OpenSelection is false when memory ran out.
  bool OpenSelection(SFNodeBase* selector);
  void CloseSelection(const SFNodeBase* selector);  // only the innermost, if it is that one
  ChildSelection* InnermostSelection();  // null when none is open

private:
  // The topmost frame that holds that kind, or null.
  template <class T>
  const StateFrame* Holder(std::unique_ptr<T> StateFrame::*kind) const;
  template <class T>
  bool Record(std::unique_ptr<T> StateFrame::*kind, const T& value);
  template <class T>
  SFNodeBase* NodeOf(std::unique_ptr<T> StateFrame::*kind, SFNodeBase* StateFrame::*node) const;
  template <class T>
  void SetNodeOf(std::unique_ptr<T> StateFrame::*kind, SFNodeBase* StateFrame::*node, SFNodeBase* made);

  std::vector<StateFrame> frames_;
  std::vector<ChildSelection> selections_;
};

#endif
