// Finite corners, and the words of the report on what was left out.
#include "FinitePrimitives.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

bool IsFinite(const std::array<float, 3>& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

std::string Counted(unsigned long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::size_t CornersOf(PieceKind kind) {
  return kind == PieceKind::kTriangles ? 3 : kind == PieceKind::kLines ? 2 : 1;
}

bool IsFinitePrimitive(const MeshVertex* corners, PieceKind kind, const Mat4& localToWorld) {
  for (std::size_t i = 0; i < CornersOf(kind); ++i) {
    const MeshVertex& corner = corners[i];
    if (!IsFinite(corner.position) || !IsFinite(corner.normal) || !IsFinite(corner.colour)) return false;
    const Vec3 world =
        TransformPoint(Vec3(corner.position[0], corner.position[1], corner.position[2]), localToWorld);
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) return false;
  }
  return true;
}

void LeftOutPrimitives::Add(PieceKind kind) {
  ++(kind == PieceKind::kTriangles ? triangles : kind == PieceKind::kLines ? segments : points);
}

std::string LeftOutPrimitives::Describe() const {
  std::vector<std::string> parts;
  if (triangles > 0) parts.push_back(Counted(triangles, "triangle", "triangles"));
  if (segments > 0) parts.push_back(Counted(segments, "line segment", "line segments"));
  if (points > 0) parts.push_back(Counted(points, "point", "points"));
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}
