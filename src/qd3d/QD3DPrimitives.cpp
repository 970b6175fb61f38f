// The Shape handler and the primitive builders: a Shape gets an Appearance
// with a Material (the traverser's defaults where the file gives none), and
// Box, Sphere, Cone and Cylinder become solids centred on the origin along y.
// Point, line and face sets and text have their own files; materials QD3DAppearance.
#include "QD3DPrimitives.h"

#include <new>

#include "QD3DAppearance.h"
#include "InlineReader.h"
#include "QD3DFieldAccess.h"
#include "QD3DPartMaterials.h"
#include "QD3DShapeLook.h"
#include "QD3DText.h"
#include "QD3DTextures.h"
#include "QD3DTraverser.h"
#include "SFNodeRef.h"

namespace {

TQ3Point3D Point(float x, float y, float z) {
  TQ3Point3D point;
  Q3Point3D_Set(&point, x, y, z);
  return point;
}

TQ3Vector3D Vector(float x, float y, float z) {
  TQ3Vector3D vector;
  Q3Vector3D_Set(&vector, x, y, z);
  return vector;
}

// Stores a reference to fallback as field of node, the value it replaces
// given up into replaced; the reference, or null when it could not be made
// or stored.
SFNodeBase* SubstituteDefault(SFNodeBase* node, const char* field, SFNodeBase* fallback,
                              DiscardedNodes& replaced) {
  SFNodeRef* reference = new (std::nothrow) SFNodeRef(fallback);
  if (reference == nullptr || !node->AddField(field, reference, replaced)) {
    return nullptr;  // AddField gave the reference up
  }
  return reference;
}

}  // namespace

TQ3DiskData DiskFacingDown(float radius, float height) {
  TQ3DiskData data;
  data.origin = Point(0.0f, -height / 2.0f, 0.0f);
  data.majorRadius = Vector(radius, 0.0f, 0.0f);
  data.minorRadius = Vector(0.0f, 0.0f, radius);
  data.uMin = 0.0f;
  data.uMax = 1.0f;
  data.vMin = 0.0f;
  data.vMax = 1.0f;
  data.diskAttributeSet = nullptr;
  return data;
}

TQ3DiskData DiskFacingUp(float radius, float height) {
  TQ3DiskData data = DiskFacingDown(radius, height);
  data.origin = Point(0.0f, height / 2.0f, 0.0f);
  data.majorRadius = Vector(0.0f, 0.0f, radius);
  data.minorRadius = Vector(radius, 0.0f, 0.0f);
  return data;
}

namespace {

// The geometry types BuildGeometry builds.
bool IsBuiltGeometry(SFNodeBase* geometry) {
  switch (geometry->GetType()) {
    case NodeTypeId::Cone:
    case NodeTypeId::Box:
    case NodeTypeId::Cylinder:
    case NodeTypeId::IndexedFaceSet:
    case NodeTypeId::IndexedLineSet:
    case NodeTypeId::PointSet:
    case NodeTypeId::Sphere:
    case NodeTypeId::ElevationGrid:
    case NodeTypeId::Extrusion:
    case NodeTypeId::Text:
      return true;
    default:
      return false;
  }
}

// The node's own value of a node field (a reference's target's), not its
// prototype's default.
SFNodeBase* OwnNodeField(SFNodeBase* node, const char* name) {
  SFNodeBase* value = nullptr;
  return node->GetFields()->GetField(name, value) ? value : nullptr;
}

}  // namespace

void QD3DTraverser::TraverseShape(SFNodeBase* shape) {
  const VrmlVersion version =
      reader != nullptr && reader->CurrentMode() == VrmlVersion::Vrml1 ? VrmlVersion::Vrml1 : VrmlVersion::Vrml2;
  SFNodeBase* appearance = version == VrmlVersion::Vrml1 ? AppearanceOrDefault(shape) : AppearanceOrUnlit(shape);
  SFNodeBase* geometry = FindNodeField(shape, "geometry");
  if (geometry == nullptr) return;
  ShapeLook look;
  look.unlit = version == VrmlVersion::Vrml2 && unlitNodes.HoldsUnlitMaterial(appearance);
  look.sides = SidesOf(geometry, version);
  if (!look.NeedsGroup() || !IsBuiltGeometry(geometry)) {
    BuildOrDefer(geometry, appearance);
    return;
  }
  PushGroup();
  AddShapeLook(look);
  BuildOrDefer(geometry, appearance);
  PopGroup();
}

// The geometry is built in place, or as a job placed into the current group
// at its turn.
void QD3DTraverser::BuildOrDefer(SFNodeBase* geometry, SFNodeBase* appearance) {
  if (!jobs.Defer(geometry, appearance, CurrentGroup())) BuildGeometry(geometry, appearance);
}

// VRML 1 shapes always carry the material state; the defaults stand in
// only where a translated shape lost its appearance.
SFNodeBase* QD3DTraverser::AppearanceOrDefault(SFNodeBase* shape) {
  SFNodeBase* appearance = FindNodeField(shape, "appearance");
  if (!IsNodeOfType(appearance, NodeTypeId::Appearance)) {
    appearance = SubstituteDefault(shape, "appearance", &defaultAppearance, replaced);
  }
  if (appearance != nullptr) {
    SFNodeBase* material = FindNodeField(appearance, "material");
    if (!IsNodeOfType(material, NodeTypeId::Material)) {
      SubstituteDefault(appearance, "material", &defaultMaterial, replaced);
    }
  }
  return appearance;
}

// A VRML 2 shape without an Appearance, or whose Appearance has no Material
// (absent or NULL), is unlit: it gets the unlit material. The tree keeps
// the substitution, so a shape met again (USE) finds it.
SFNodeBase* QD3DTraverser::AppearanceOrUnlit(SFNodeBase* shape) {
  SFNodeBase* appearance = OwnNodeField(shape, "appearance");
  if (!IsNodeOfType(appearance, NodeTypeId::Appearance)) {
    return SubstituteDefault(shape, "appearance", unlitNodes.Appearance(), replaced);
  }
  if (!IsNodeOfType(OwnNodeField(appearance, "material"), NodeTypeId::Material)) {
    SubstituteDefault(appearance, "material", unlitNodes.Material(), replaced);
  }
  return appearance;
}

// The objects that open a shape's own group: what the group changes of the
// drawing state, lighting first.
void QD3DTraverser::AddShapeLook(const ShapeLook& look) {
  if (look.unlit) AddGeometry(Q3NULLIllumination_New());
  if (look.sides != ShownSides::AsTheVersionSays) {
    AddGeometry(Q3BackfacingStyle_New(look.sides == ShownSides::Both ? kQ3BackfacingStyleBoth
                                                                     : kQ3BackfacingStyleRemove));
  }
}

void QD3DTraverser::BuildGeometry(SFNodeBase* geometry, SFNodeBase* appearance) {
  switch (geometry->GetType()) {
    case NodeTypeId::Cone:
      BuildCone(geometry, appearance);
      break;
    case NodeTypeId::Box:
      BuildBox(geometry, appearance);
      break;
    case NodeTypeId::Cylinder:
      BuildCylinder(geometry, appearance);
      break;
    case NodeTypeId::IndexedFaceSet:
      BuildIndexedFaceSet(geometry, appearance);
      break;
    case NodeTypeId::IndexedLineSet:
      BuildIndexedLineSet(geometry, appearance);
      break;
    case NodeTypeId::PointSet:
      BuildPointSet(geometry, appearance);
      break;
    case NodeTypeId::Sphere:
      BuildSphere(geometry, appearance);
      break;
    case NodeTypeId::ElevationGrid:
      BuildElevationGrid(geometry, appearance);
      break;
    case NodeTypeId::Extrusion:
      BuildExtrusion(geometry, appearance);
      break;
    case NodeTypeId::Text: {
      SurfaceTexture texture;
      const QD3DRef surface = MakeSurfaceAttributes(appearance, &texture);
      BuildText(Fonts(), geometry, surface.Get(), static_cast<bool>(texture), CurrentGroup());
      break;
    }
    default:
      break;
  }
}

void QD3DTraverser::AddGeometry(TQ3Object geometry) {
  QD3DRef object = QD3DRef::Adopt(geometry);
  if (object) {
    AddToGroup(CurrentGroup(), object.Get());
  } else {
    NoteSceneLostToMemory();
  }
}

void QD3DTraverser::BuildBox(SFNodeBase* box, SFNodeBase* appearance) {
  const SFVec3f size = ReadTriple(box, "size", SFVec3f(2.0f, 2.0f, 2.0f));
  const float x = size.GetComponent(0);
  const float y = size.GetComponent(1);
  const float z = size.GetComponent(2);
  const QD3DRef attributes = MakeSurfaceAttributes(appearance);
  TQ3BoxData data;
  data.origin = Point(-0.5f * x, -0.5f * y, -0.5f * z);
  data.orientation = Vector(0.0f, y, 0.0f);
  data.majorAxis = Vector(0.0f, 0.0f, z);
  data.minorAxis = Vector(x, 0.0f, 0.0f);
  data.faceAttributeSet = nullptr;
  data.boxAttributeSet = attributes.Get();
  PartMaterials parts;
  QD3DRef faceSets[6];
  TQ3AttributeSet faces[6];
  if (parts.Read(box, appearance)) {
    for (int face = 0; face < 6; ++face) {
      faceSets[face] = parts.For(kBoxFacePart[face]);
      faces[face] = faceSets[face].Get();
    }
    data.faceAttributeSet = faces;
  }
  AddGeometry(Q3Box_New(&data));
}

void QD3DTraverser::BuildSphere(SFNodeBase* sphere, SFNodeBase* appearance) {
  const float r = ReadFloat(sphere, "radius", 1.0f);
  const QD3DRef attributes = MakeSurfaceAttributes(appearance);
  TQ3EllipsoidData data;
  data.origin = Point(0.0f, 0.0f, 0.0f);
  data.orientation = Vector(0.0f, r, 0.0f);
  data.majorRadius = Vector(0.0f, 0.0f, r);
  data.minorRadius = Vector(r, 0.0f, 0.0f);
  data.uMin = 0.0f;
  data.uMax = 1.0f;
  data.vMin = 0.0f;
  data.vMax = 1.0f;
  data.caps = kQ3EndCapNone;
  data.interiorAttributeSet = nullptr;
  data.ellipsoidAttributeSet = attributes.Get();
  AddGeometry(Q3Ellipsoid_New(&data));
}

void QD3DTraverser::BuildDisk(const TQ3DiskData& disk, SFNodeBase* appearance, const PartMaterials* parts,
                              int part) {
  const QD3DRef attributes = parts != nullptr ? WithSurfaceTexture(parts->For(part), appearance)
                                              : MakeSurfaceAttributes(appearance);
  TQ3DiskData data = disk;
  data.diskAttributeSet = attributes.Get();
  AddGeometry(Q3Disk_New(&data));
}

void QD3DTraverser::BuildCone(SFNodeBase* cone, SFNodeBase* appearance) {
  const bool side = ReadBool(cone, "side", true);
  const bool bottom = ReadBool(cone, "bottom", true);
  if (!side && !bottom) {
    return;
  }
  const float h = ReadFloat(cone, "height", 2.0f);
  const float r = ReadFloat(cone, "bottomRadius", 1.0f);
  PartMaterials parts;
  const bool perPart = parts.Read(cone, appearance);
  if (!side) {
    BuildDisk(DiskFacingDown(r, h), appearance, perPart ? &parts : nullptr, kConeBottom);
    return;
  }
  const QD3DRef attributes = MakeSurfaceAttributes(appearance);
  TQ3ConeData data;
  data.origin = Point(0.0f, -h / 2.0f, 0.0f);
  data.orientation = Vector(0.0f, h, 0.0f);
  data.majorRadius = Vector(0.0f, 0.0f, r);
  data.minorRadius = Vector(r, 0.0f, 0.0f);
  data.uMin = 0.0f;
  data.uMax = 1.0f;
  data.vMin = 0.0f;
  data.vMax = 1.0f;
  data.caps = bottom ? TQ3EndCap{kQ3EndCapMaskBottom} : TQ3EndCap{kQ3EndCapNone};
  data.interiorAttributeSet = nullptr;
  data.faceAttributeSet = nullptr;
  data.bottomAttributeSet = nullptr;
  data.coneAttributeSet = attributes.Get();
  QD3DRef sides, base;
  if (perPart) {
    sides = parts.For(kConeSides);
    base = parts.For(kConeBottom);
    data.faceAttributeSet = sides.Get();
    data.bottomAttributeSet = base.Get();
  }
  AddGeometry(Q3Cone_New(&data));
}

void QD3DTraverser::BuildCylinder(SFNodeBase* cylinder, SFNodeBase* appearance) {
  const float r = ReadFloat(cylinder, "radius", 1.0f);
  const float h = ReadFloat(cylinder, "height", 2.0f);
  const bool side = ReadBool(cylinder, "side", true);
  const bool top = ReadBool(cylinder, "top", true);
  const bool bottom = ReadBool(cylinder, "bottom", true);
  PartMaterials parts;
  const bool perPart = parts.Read(cylinder, appearance);
  if (!side) {
    // Caps without a side are disks, the bottom one first.
    if (bottom) {
      BuildDisk(DiskFacingDown(r, h), appearance, perPart ? &parts : nullptr, kCylinderBottom);
    }
    if (top) {
      BuildDisk(DiskFacingUp(r, h), appearance, perPart ? &parts : nullptr, kCylinderTop);
    }
    return;
  }
  const QD3DRef attributes = MakeSurfaceAttributes(appearance);
  TQ3CylinderData data;
  data.origin = Point(0.0f, -h / 2.0f, 0.0f);
  data.orientation = Vector(0.0f, h, 0.0f);
  data.majorRadius = Vector(0.0f, 0.0f, r);
  data.minorRadius = Vector(r, 0.0f, 0.0f);
  data.uMin = 0.0f;
  data.uMax = 1.0f;
  data.vMin = 0.0f;
  data.vMax = 1.0f;
  data.caps = kQ3EndCapNone;
  if (bottom) {
    data.caps |= kQ3EndCapMaskBottom;
  }
  if (top) {
    data.caps |= kQ3EndCapMaskTop;
  }
  data.interiorAttributeSet = nullptr;
  data.topAttributeSet = nullptr;
  data.faceAttributeSet = nullptr;
  data.bottomAttributeSet = nullptr;
  data.cylinderAttributeSet = attributes.Get();
  QD3DRef sides, topSet, bottomSet;
  if (perPart) {
    sides = parts.For(kCylinderSides);
    topSet = parts.For(kCylinderTop);
    bottomSet = parts.For(kCylinderBottom);
    data.faceAttributeSet = sides.Get();
    data.topAttributeSet = topSet.Get();
    data.bottomAttributeSet = bottomSet.Get();
  }
  AddGeometry(Q3Cylinder_New(&data));
}
