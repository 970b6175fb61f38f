// The primitive geometries' functions: _New, _GetData, _SetData and
// _EmptyData of box, ellipsoid, cone, cylinder, disk, point and line, and
// the geometry-level getters. Every set in the data must be an attribute set.
#include "Geometry.h"

namespace q3 {

namespace {

bool IsSetOrNull(TQ3AttributeSet set) { return set == nullptr || IsA(set, kQ3SetTypeAttribute); }

template <class D>
bool SetsValid(D data) {
  bool valid = true;
  ForEachSet(data, [&valid](TQ3AttributeSet& set) { valid = valid && IsSetOrNull(set); });
  return valid;
}

template <class D>
void RetainSets(D& data) {
  ForEachSet(data, [](TQ3AttributeSet& set) { Retain(set); });
}

template <class D>
void ReleaseSets(D& data) {
  ForEachSet(data, [](TQ3AttributeSet& set) {
    Release(set);
    set = nullptr;
  });
}

// Retains the new sets before releasing the old, so that passing the sets a
// geometry already holds is safe.
template <class D, TQ3ObjectType L>
bool Assign(PrimitiveOf<D, L>& geometry, const D& in) {
  D incoming = in;
  if (!SetsValid(incoming)) return false;
  RetainSets(incoming);
  D old = geometry.data;
  geometry.data = incoming;
  ReleaseSets(old);
  return true;
}

bool Assign(Box& box, const TQ3BoxData& in) {
  TQ3AttributeSet faces[6] = {};
  if (in.faceAttributeSet != nullptr) {
    for (int i = 0; i < 6; ++i) {
      faces[i] = in.faceAttributeSet[i];
      if (!IsSetOrNull(faces[i])) return false;
    }
  }
  TQ3BoxData plain = in;
  plain.faceAttributeSet = nullptr;
  if (!Assign(static_cast<PrimitiveOf<TQ3BoxData, kQ3GeometryTypeBox>&>(box), plain)) return false;
  for (int i = 0; i < 6; ++i) {
    Retain(faces[i]);
    Release(box.faces[i]);
    box.faces[i] = faces[i];
  }
  box.hasFaces = in.faceAttributeSet != nullptr;
  return true;
}

template <class D, TQ3ObjectType L>
bool Fill(const PrimitiveOf<D, L>& geometry, D& out) {
  out = geometry.data;
  RetainSets(out);
  return true;
}

bool Fill(const Box& box, TQ3BoxData& out) {
  TQ3AttributeSet* faces = nullptr;
  if (box.hasFaces) {
    try {
      faces = new TQ3AttributeSet[6];
    } catch (...) {
      return false;
    }
    for (int i = 0; i < 6; ++i) faces[i] = Retain(box.faces[i]);
  }
  Fill(static_cast<const PrimitiveOf<TQ3BoxData, kQ3GeometryTypeBox>&>(box), out);
  out.faceAttributeSet = faces;
  return true;
}

template <class D>
void Empty(D& data) {
  ReleaseSets(data);
}

void Empty(TQ3BoxData& data) {
  ReleaseSets(data);
  if (data.faceAttributeSet == nullptr) return;
  for (int i = 0; i < 6; ++i) Release(data.faceAttributeSet[i]);
  delete[] data.faceAttributeSet;
  data.faceAttributeSet = nullptr;
}

template <class Kind>
TQ3GeometryObject New(const typename Kind::Data* data) {
  if (data == nullptr) return nullptr;
  Kind* geometry = Create<Kind>();
  if (geometry != nullptr && !Assign(*geometry, *data)) {
    Release(geometry);
    return nullptr;
  }
  return geometry;
}

template <class Kind>
TQ3Status Get(TQ3GeometryObject object, typename Kind::Data* data) {
  Kind* geometry = As<Kind>(object);
  return geometry != nullptr && data != nullptr && Fill(*geometry, *data) ? kQ3Success : kQ3Failure;
}

template <class Kind>
TQ3Status Set(TQ3GeometryObject object, const typename Kind::Data* data) {
  Kind* geometry = As<Kind>(object);
  return geometry != nullptr && data != nullptr && Assign(*geometry, *data) ? kQ3Success : kQ3Failure;
}

template <class D>
TQ3Status EmptyData(D* data) {
  if (data == nullptr) return kQ3Failure;
  Empty(*data);
  return kQ3Success;
}

}  // namespace

}  // namespace q3

using namespace q3;

extern "C" {

QD3D_API TQ3ObjectType QD3D_CALL Q3Geometry_GetType(TQ3GeometryObject geometry) {
  return As<Geometry>(geometry) != nullptr ? geometry->leafType : kQ3ObjectTypeInvalid;
}

QD3D_API TQ3Status QD3D_CALL Q3Geometry_GetAttributeSet(TQ3GeometryObject geometry,
                                                        TQ3AttributeSet* attributeSet) {
  Geometry* g = As<Geometry>(geometry);
  if (g == nullptr || attributeSet == nullptr) return kQ3Failure;
  *attributeSet = Retain(g->MainSet());
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Geometry_SetAttributeSet(TQ3GeometryObject geometry,
                                                        TQ3AttributeSet attributeSet) {
  Geometry* g = As<Geometry>(geometry);
  TQ3AttributeSet* place = g != nullptr ? g->MainSetPlace() : nullptr;
  if (place == nullptr || (attributeSet != nullptr && !IsA(attributeSet, kQ3SetTypeAttribute))) {
    return kQ3Failure;
  }
  // Retained first: the set may be the one held now.
  TQ3AttributeSet old = *place;
  *place = Retain(attributeSet);
  Release(old);
  return kQ3Success;
}

QD3D_API TQ3GeometryObject QD3D_CALL Q3Box_New(const TQ3BoxData* data) { return New<Box>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Box_GetData(TQ3GeometryObject box, TQ3BoxData* data) { return Get<Box>(box, data); }
QD3D_API TQ3Status QD3D_CALL Q3Box_SetData(TQ3GeometryObject box, const TQ3BoxData* data) {
  return Set<Box>(box, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Box_EmptyData(TQ3BoxData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Ellipsoid_New(const TQ3EllipsoidData* data) { return New<Ellipsoid>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_GetData(TQ3GeometryObject ellipsoid, TQ3EllipsoidData* data) {
  return Get<Ellipsoid>(ellipsoid, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_SetData(TQ3GeometryObject ellipsoid, const TQ3EllipsoidData* data) {
  return Set<Ellipsoid>(ellipsoid, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_EmptyData(TQ3EllipsoidData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Cone_New(const TQ3ConeData* data) { return New<Cone>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Cone_GetData(TQ3GeometryObject cone, TQ3ConeData* data) {
  return Get<Cone>(cone, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Cone_SetData(TQ3GeometryObject cone, const TQ3ConeData* data) {
  return Set<Cone>(cone, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Cone_EmptyData(TQ3ConeData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Cylinder_New(const TQ3CylinderData* data) { return New<Cylinder>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_GetData(TQ3GeometryObject cylinder, TQ3CylinderData* data) {
  return Get<Cylinder>(cylinder, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_SetData(TQ3GeometryObject cylinder, const TQ3CylinderData* data) {
  return Set<Cylinder>(cylinder, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_EmptyData(TQ3CylinderData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Disk_New(const TQ3DiskData* data) { return New<Disk>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Disk_GetData(TQ3GeometryObject disk, TQ3DiskData* data) {
  return Get<Disk>(disk, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Disk_SetData(TQ3GeometryObject disk, const TQ3DiskData* data) {
  return Set<Disk>(disk, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Disk_EmptyData(TQ3DiskData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Point_New(const TQ3PointData* data) { return New<Point>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Point_GetData(TQ3GeometryObject point, TQ3PointData* data) {
  return Get<Point>(point, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Point_SetData(TQ3GeometryObject point, const TQ3PointData* data) {
  return Set<Point>(point, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Point_EmptyData(TQ3PointData* data) { return EmptyData(data); }

QD3D_API TQ3GeometryObject QD3D_CALL Q3Line_New(const TQ3LineData* data) { return New<Line>(data); }
QD3D_API TQ3Status QD3D_CALL Q3Line_GetData(TQ3GeometryObject line, TQ3LineData* data) {
  return Get<Line>(line, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Line_SetData(TQ3GeometryObject line, const TQ3LineData* data) {
  return Set<Line>(line, data);
}
QD3D_API TQ3Status QD3D_CALL Q3Line_EmptyData(TQ3LineData* data) { return EmptyData(data); }

}  // extern "C"
