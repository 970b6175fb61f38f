// Geometries: the common base, and the primitives that keep their public
// data structure as it is (ellipsoid, cone, cylinder, disk, point, line,
// and the box with its optional six face sets). General polygons and the
// mesh have files of their own.
#ifndef TESSARO_QD3D_GEOMETRY_H
#define TESSARO_QD3D_GEOMETRY_H

#include "Object.h"

namespace q3 {

struct Geometry : Object {
  static constexpr TQ3ObjectType kType = kQ3ShapeTypeGeometry;
  using Object::Object;
  // The overall attribute set (not a new reference), or null.
  virtual TQ3AttributeSet MainSet() const = 0;
  // Where the overall attribute set is held; null for a kind without one.
  virtual TQ3AttributeSet* MainSetPlace() = 0;
};

// The attribute sets inside each primitive's data, for one walk that
// retains, releases or checks them all.
template <class Fn> void ForEachSet(TQ3EllipsoidData& d, Fn fn) {
  fn(d.interiorAttributeSet);
  fn(d.ellipsoidAttributeSet);
}
template <class Fn> void ForEachSet(TQ3ConeData& d, Fn fn) {
  fn(d.interiorAttributeSet);
  fn(d.faceAttributeSet);
  fn(d.bottomAttributeSet);
  fn(d.coneAttributeSet);
}
template <class Fn> void ForEachSet(TQ3CylinderData& d, Fn fn) {
  fn(d.interiorAttributeSet);
  fn(d.topAttributeSet);
  fn(d.faceAttributeSet);
  fn(d.bottomAttributeSet);
  fn(d.cylinderAttributeSet);
}
template <class Fn> void ForEachSet(TQ3DiskData& d, Fn fn) { fn(d.diskAttributeSet); }
template <class Fn> void ForEachSet(TQ3PointData& d, Fn fn) { fn(d.pointAttributeSet); }
template <class Fn> void ForEachSet(TQ3LineData& d, Fn fn) {
  fn(d.vertices[0].attributeSet);
  fn(d.vertices[1].attributeSet);
  fn(d.lineAttributeSet);
}
// The box's six face sets are not in its data's own storage: see Box.
template <class Fn> void ForEachSet(TQ3BoxData& d, Fn fn) { fn(d.boxAttributeSet); }

inline TQ3AttributeSet& MainSetOf(TQ3EllipsoidData& d) { return d.ellipsoidAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3ConeData& d) { return d.coneAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3CylinderData& d) { return d.cylinderAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3DiskData& d) { return d.diskAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3PointData& d) { return d.pointAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3LineData& d) { return d.lineAttributeSet; }
inline TQ3AttributeSet& MainSetOf(TQ3BoxData& d) { return d.boxAttributeSet; }

// A primitive that holds its data structure; every set in it is one
// reference of the geometry's own.
template <class D, TQ3ObjectType Leaf>
struct PrimitiveOf : Geometry {
  using Data = D;
  static constexpr TQ3ObjectType kType = Leaf;

  PrimitiveOf() : Geometry(Leaf), data() {}
  PrimitiveOf(const PrimitiveOf&) = default;

  Object* Clone() const override {
    auto* copy = new PrimitiveOf(*this);
    RetainReferences(*copy);
    return copy;
  }
  void VisitReferences(ReferenceVisitor& visitor) override {
    ForEachSet(data, [&visitor](TQ3AttributeSet& set) { visitor.Visit(set); });
  }
  TQ3AttributeSet MainSet() const override { return MainSetOf(const_cast<D&>(data)); }
  TQ3AttributeSet* MainSetPlace() override { return &MainSetOf(data); }

  D data;
};

using Ellipsoid = PrimitiveOf<TQ3EllipsoidData, kQ3GeometryTypeEllipsoid>;
using Cone = PrimitiveOf<TQ3ConeData, kQ3GeometryTypeCone>;
using Cylinder = PrimitiveOf<TQ3CylinderData, kQ3GeometryTypeCylinder>;
using Disk = PrimitiveOf<TQ3DiskData, kQ3GeometryTypeDisk>;
using Point = PrimitiveOf<TQ3PointData, kQ3GeometryTypePoint>;
using Line = PrimitiveOf<TQ3LineData, kQ3GeometryTypeLine>;

// data.faceAttributeSet stays null inside; the face sets live in faces.
struct Box final : PrimitiveOf<TQ3BoxData, kQ3GeometryTypeBox> {
  Box() = default;
  Box(const Box&) = default;

  Object* Clone() const override {
    auto* copy = new Box(*this);
    RetainReferences(*copy);
    return copy;
  }
  void VisitReferences(ReferenceVisitor& visitor) override {
    PrimitiveOf::VisitReferences(visitor);
    for (TQ3AttributeSet& set : faces) visitor.Visit(set);
  }

  bool hasFaces = false;
  TQ3AttributeSet faces[6] = {};
};

}  // namespace q3

#endif
