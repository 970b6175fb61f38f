// General polygons: one or more contours of vertices. The vertices of all
// contours sit in one array; only a polygon of several contours keeps the
// contour lengths, so the common single contour costs one heap block.
#ifndef TESSARO_QD3D_GENERALPOLYGON_H
#define TESSARO_QD3D_GENERALPOLYGON_H

#include "Geometry.h"

#include <vector>

namespace q3 {

struct GeneralPolygon final : Geometry {
  using Data = TQ3GeneralPolygonData;
  static constexpr TQ3ObjectType kType = kQ3GeometryTypeGeneralPolygon;

  GeneralPolygon() : Geometry(kType) {}
  GeneralPolygon(const GeneralPolygon&) = default;

  Object* Clone() const override;
  void VisitReferences(ReferenceVisitor& visitor) override;
  TQ3AttributeSet MainSet() const override { return attributeSet; }

  TQ3Uns32 ContourCount() const;
  TQ3Uns32 ContourLength(TQ3Uns32 contour) const;

  std::vector<TQ3Vertex3D> vertices;
  std::vector<TQ3Uns32> contourLengths;  // empty for a single contour
  TQ3GeneralPolygonShapeHint shapeHint = kQ3GeneralPolygonShapeHintComplex;
  TQ3AttributeSet attributeSet = nullptr;
};

}  // namespace q3

#endif
