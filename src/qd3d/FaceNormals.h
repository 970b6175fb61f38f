// Plane, edge and vertex normals of a face set's made faces. Each face's
// normalised plane normal is taken once; an edge whose two faces meet at
// less than the crease angle is smooth and carries the normalised sum of
// their normals; a corner's normal is its fan's: the normalised sum of the
// smooth edges between the faces around its vertex that can be reached
// from its face across smooth edges, never across a sharp or border edge.
// Only a mixed vertex, one with smooth and sharp edges, is cut into fans;
// elsewhere the vertex-wide sum is the fans' sum (a vertex whose faces only
// touch at the point, with no sharp edge, keeps one sum for all of them). A
// fan's sum is added in the order of the vertex's edges, as the vertex's own
// is, so a fan that holds every smooth edge gives the same numbers. A fan
// without a smooth edge keeps each face's own normal.
#ifndef TESSARO_FACENORMALS_H
#define TESSARO_FACENORMALS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CornerFans.h"
#include "FaceSetInput.h"
#include "FaceSplit.h"
#include "QD3D.h"
#include "ScratchVector.h"

class ThreadPool;

// Single precision on purpose: the bounds a normalised vector must fall in.
constexpr float kMinUnitLength = 0.9f;
constexpr float kMaxUnitLength = 1.1f;
// Compared in double precision: a sum this small means opposite normals.
constexpr double kNearZero = 1e-5;

inline bool IsNearZero(const TQ3Vector3D& v) {
  return std::fabs(static_cast<double>(v.x)) <= kNearZero && std::fabs(static_cast<double>(v.y)) <= kNearZero &&
         std::fabs(static_cast<double>(v.z)) <= kNearZero;
}

inline bool IsUnitLength(const TQ3Vector3D& v) {
  const float length = Q3Vector3D_Length(&v);
  return !(length < kMinUnitLength || length > kMaxUnitLength);
}

inline TQ3Vector3D XAxis() { return TQ3Vector3D{1.0f, 0.0f, 0.0f}; }

// The crease test and the smooth normal of an edge whose faces have the
// normalised plane normals n1 and n2; false when the edge stays sharp.
bool SmoothNormalBetween(const TQ3Vector3D& n1, const TQ3Vector3D& n2, float creaseAngle, TQ3Vector3D& smooth);

// The normal of the face over points[corners[0..count)] by Newell's sums;
// false when the face has no plane (no area, or NaN coordinates).
bool PlaneNormalOf(const TQ3Point3D* points, const std::uint32_t* corners, std::uint32_t count,
                   TQ3Vector3D& normal);

class CornerNormals {
public:
  // Every made face's own normal into its polygon (where the face has one of
  // unit length); with smooth, the corners' computed normals as well. The
  // made faces' edges are free to go afterwards. May throw std::bad_alloc.
  void Compute(const FaceSetInput& input, MadeFaces& faces, bool smooth, ThreadPool& pool);
  // The computed normal of corner (counted over the made faces) of polygon;
  // only after Compute with smooth.
  const TQ3Vector3D& Of(const MadeFaces& faces, const PolygonCorners& polygon, std::uint32_t corner) const;
  // Gives back storage past keep elements.
  void Recycle(std::size_t keep) noexcept;

private:
  struct FaceNormal {
    bool hasPlane;
    TQ3Vector3D normal;  // the plane's normal, normalised
  };
  struct EdgeNormal {
    bool smooth;
    bool sharp;  // two faces, not smooth: a fan ends here
    TQ3Vector3D normal;
  };
  // A vertex's (or a fan's) sum of its smooth edges, normalised ((1, 0, 0)
  // unless of unit length); without one, each face keeps its own normal.
  struct VertexNormal {
    bool ownFaceNormal = false;
    bool mixed = false;  // a vertex with smooth and sharp edges: its corners go by fans
    TQ3Vector3D normal;
  };
  // The corners at an edge's two ends in the first face met along it, in
  // that face's order (from, then to); kNoCorner until a face is met.
  static constexpr std::uint32_t kNoCorner = 0xFFFFFFFFu;
  struct EdgeCorners {
    std::uint32_t from;
    std::uint32_t to;
  };

  void LearnFaces(const FaceSetInput& input, MadeFaces& faces, ThreadPool& pool);
  void SmoothEdges(const MadeFaces& faces, float creaseAngle, ThreadPool& pool);
  EdgeNormal SmoothNormalOf(const FaceEdges::Edge& edge, float creaseAngle) const;
  void ComputeVertexNormals(const MadeFaces& faces, std::size_t pointCount, ThreadPool& pool);
  template <bool kTellMixed>
  TQ3Vector3D SumOfSmoothEdges(const FaceEdges& edges, std::uint32_t point, bool& mixed) const;
  void TakeFaceNormals(MadeFaces& faces, ThreadPool& pool) const;
  bool TouchesAMixedVertex(const MadeFaces& faces, const PolygonCorners& polygon) const;
  void JoinFans(const MadeFaces& faces, const PolygonCorners& polygon);
  void JoinAcross(const MadeFaces& faces, std::uint32_t e, std::uint32_t from, std::uint32_t to);
  void ComputeFanNormals(const MadeFaces& faces, std::size_t pointCount, ThreadPool& pool);
  void AddSmoothEdgesAt(const MadeFaces& faces, std::uint32_t point);

  bool anySharp_ = false;  // some edge is sharp: a vertex may be mixed
  bool anyMixed_ = false;  // some vertex is cut into fans
  ScratchVector<FaceNormal> faceNormals_;  // by made face
  ScratchVector<EdgeNormal> edgeNormals_;  // by edge
  ChargedVector<VertexNormal> vertexNormals_;  // by point
  ChargedVector<EdgeCorners> edgeCorners_;     // by edge, while fans are joined
  CornerFans fans_;                          // by corner, when a vertex is mixed
  ChargedVector<VertexNormal> fanNormals_;     // by a fan's representative corner
};

#endif
