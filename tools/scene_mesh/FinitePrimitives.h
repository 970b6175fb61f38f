// The one rule by which the render, the export and the triangle count leave
// out geometry whose numbers are not all finite (a coordinate past single
// precision, such as 1e39, reads as infinite; an infinite transform meeting
// a zero coordinate makes NaN): a triangle, segment or point goes whole when
// a corner's world position, normal or colour is not finite. What went is
// counted by kind, for one report.
#ifndef TESSARO_TOOL_FINITEPRIMITIVES_H
#define TESSARO_TOOL_FINITEPRIMITIVES_H

#include <cstddef>
#include <string>

#include "GeometryTessellator.h"
#include "Vec3.h"

// 3 for a triangle, 2 for a segment, 1 for a point.
std::size_t CornersOf(PieceKind kind);

// Whether the primitive of CornersOf(kind) corners can be drawn or written.
bool IsFinitePrimitive(const MeshVertex* corners, PieceKind kind, const Mat4& localToWorld);

struct LeftOutPrimitives {
  unsigned long triangles = 0;
  unsigned long segments = 0;
  unsigned long points = 0;

  void Add(PieceKind kind);
  bool Any() const { return triangles + segments + points > 0; }
  // "2 triangles, 1 line segment and 3 points", the kinds with none left out.
  std::string Describe() const;
};

#endif
