// The IndexedFaceSet builder, SplitFaces and SmoothEdge. Cost stays linear in
// the corners: each vertex's smooth-edge sum is taken once and reused for all
// its corners (the same sum, so the same numbers). Nothing here reports or
// throws: a set that runs out stops where it is, keeping what it added.
#include "QD3DFaceSets.h"

#include <cmath>
#include <new>

#include "MeshHandleIndex.h"
#include "QD3DAppearance.h"
#include "QD3DFieldAccess.h"
#include "QD3DRef.h"
#include "QD3DTraverser.h"

namespace {

// Single precision on purpose: the bounds a normalised vector must fall in.
constexpr float kMinUnitLength = 0.9f;
constexpr float kMaxUnitLength = 1.1f;
// Compared in double precision: a sum this small means opposite normals.
constexpr double kNearZero = 1e-5;

bool IsNearZero(const TQ3Vector3D& v) {
  return std::fabs(static_cast<double>(v.x)) <= kNearZero &&
         std::fabs(static_cast<double>(v.y)) <= kNearZero &&
         std::fabs(static_cast<double>(v.z)) <= kNearZero;
}

bool IsUnitLength(const TQ3Vector3D& v) {
  const float length = Q3Vector3D_Length(&v);
  return !(length < kMinUnitLength || length > kMaxUnitLength);
}

TQ3Vector3D XAxis() {
  TQ3Vector3D axis;
  Q3Vector3D_Set(&axis, 1.0f, 0.0f, 0.0f);
  return axis;
}

// Brackets one batch of changes to the mesh.
class DelayedUpdates {
public:
  explicit DelayedUpdates(TQ3GeometryObject mesh) : mesh_(mesh) { Q3Mesh_DelayUpdates(mesh_); }
  ~DelayedUpdates() { Q3Mesh_ResumeUpdates(mesh_); }
  DelayedUpdates(const DelayedUpdates&) = delete;
  DelayedUpdates& operator=(const DelayedUpdates&) = delete;

private:
  TQ3GeometryObject mesh_;
};

// The fields of a face set that shape the result; all must be present.
struct FaceSetFields {
  SFNodeBase* color = nullptr;
  SFNodeBase* normal = nullptr;
  const MFVec3f* points = nullptr;
  const MFInt32* coordIndex = nullptr;
  bool convex = true;
  float creaseAngle = 0.0f;
};

bool ReadFaceSetFields(SFNodeBase* faceSet, FaceSetFields& fields) {
  static const char* const kNodeFields[] = {"coord", "color", "normal", "texCoord"};
  static const char* const kBoolFields[] = {"ccw", "colorPerVertex", "convex", "normalPerVertex", "solid"};
  static const char* const kIndexFields[] = {"colorIndex", "coordIndex", "normalIndex", "texCoordIndex"};
  for (const char* name : kNodeFields) {
    if (FindNodeField(faceSet, name) == nullptr) return false;
  }
  for (const char* name : kBoolFields) {
    if (FindFieldValue<SFBool>(faceSet, name) == nullptr) return false;
  }
  for (const char* name : kIndexFields) {
    if (FindFieldValue<MFInt32>(faceSet, name) == nullptr) return false;
  }
  const SFFloat* creaseAngle = FindFieldValue<SFFloat>(faceSet, "creaseAngle");
  SFNodeBase* coord = FindNodeField(faceSet, "coord");
  if (creaseAngle == nullptr || !IsNodeOfType(coord, NodeTypeId::Coordinate)) {
    return false;
  }
  fields.points = FindFieldValue<MFVec3f>(coord, "point");
  fields.color = FindNodeField(faceSet, "color");
  fields.normal = FindNodeField(faceSet, "normal");
  fields.coordIndex = FindFieldValue<MFInt32>(faceSet, "coordIndex");
  fields.convex = FindFieldValue<SFBool>(faceSet, "convex")->Get() != 0;
  fields.creaseAngle = creaseAngle->Get();
  return fields.points != nullptr;
}

// The crease test and the smooth normal of an edge whose faces have the
// normalised plane normals n1 and n2; false when the edge stays sharp.
bool SmoothNormalBetween(const TQ3Vector3D& n1, const TQ3Vector3D& n2, float creaseAngle, TQ3Vector3D& smooth) {
  float d = Q3Vector3D_Dot(&n1, &n2);
  if (d < -1.0f) d = -1.0f;
  if (d > 1.0f) d = 1.0f;
  if (!(std::acos(static_cast<double>(d)) < static_cast<double>(creaseAngle))) {
    return false;
  }
  TQ3Vector3D sum;
  Q3Vector3D_Add(&n1, &n2, &sum);
  if (IsNearZero(sum)) {
    return false;  // back to back
  }
  Q3Vector3D_Normalize(&sum, &smooth);
  return IsUnitLength(smooth);
}

// One call's scratch mesh and the polygons made from it. The mesh answers
// everything the polygons need (corners in order, face and corner normals)
// before the first polygon is made, and goes then: the host's polygons and
// the mesh are never all in memory at once. The smoothing is SmoothEdge's,
// with each face's normalised normal taken once and each smooth normal kept
// by edge here rather than in an attribute set on the edge: the same
// numbers, without an object per edge.
class FaceSetBuilder {
public:
  FaceSetBuilder(const FaceSetFields& fields, TQ3GroupObject group)
      : fields_(fields), group_(group), smooth_(fields.normal->GetType() == NodeTypeId::Null) {}

  // Stops quietly at the first failure that the mesh cannot go on from.
  // faces is emptied once the mesh has them.
  void Build(FaceList& faces, SFNodeBase* appearance);

private:
  struct FaceNormal {
    bool hasPlane;
    TQ3Vector3D normal;  // the plane's normal, normalised
  };
  struct EdgeNormal {
    bool smooth;
    TQ3Vector3D normal;
  };
  // What a corner's normal is when its vertex has no smooth edge: the face's
  // own (normalised, (1, 0, 0) unless of unit length) for each face there.
  struct VertexNormal {
    bool ownFaceNormal = false;
    TQ3Vector3D normal;
  };
  // One polygon to make: its corners are corners_[first, first + count).
  struct PolygonCorners {
    std::uint32_t first;
    std::uint32_t count;
    TQ3Vector3D faceNormal;  // the corners' normal where their vertex has no smooth edge
  };

  bool MakeVertices();
  void MakeFaces(const FaceList& faces);
  void LearnFaces();
  void SmoothEdges();
  EdgeNormal SmoothNormalOf(TQ3MeshEdge edge) const;
  void ComputeVertexNormals();
  TQ3Vector3D SumOfSmoothEdges(TQ3MeshVertex vertex) const;
  // False when the walk over the mesh's faces had to stop.
  bool GatherPolygons();
  void MakePolygons(SFNodeBase* appearance);
  void MakePolygon(const PolygonCorners& polygon, const QD3DRef& polygonAttributes,
                   TQ3GeneralPolygonShapeHint hint);

  const FaceSetFields& fields_;
  TQ3GroupObject group_;
  bool smooth_;
  QD3DRef mesh_;
  std::vector<TQ3MeshVertex> vertices_;  // by point index
  MeshHandleIndex<TQ3MeshVertex> pointOf_;
  MeshHandleIndex<TQ3MeshFace> faceOf_;  // in the mesh's face order
  MeshHandleIndex<TQ3MeshEdge> edgeOf_;  // in the mesh's edge order
  std::vector<FaceNormal> faceNormals_;
  std::vector<EdgeNormal> edgeNormals_;
  std::vector<VertexNormal> vertexNormals_;  // by point index, when smooth_
  std::vector<PolygonCorners> polygons_;     // in the mesh's face order
  std::vector<std::uint32_t> corners_;       // point indices, in each face's corner order
  // Scratch of one polygon, reused.
  std::vector<TQ3Vertex3D> polygonVertices_;
  std::vector<QD3DRef> cornerAttributes_;
};

void FaceSetBuilder::Build(FaceList& faces, SFNodeBase* appearance) {
  mesh_ = QD3DRef::Adopt(Q3Mesh_New());
  if (!mesh_ || !MakeVertices()) {
    return;
  }
  MakeFaces(faces);
  corners_.reserve(faces.IndexCount());
  faces = FaceList();
  LearnFaces();
  if (smooth_) {
    SmoothEdges();
    ComputeVertexNormals();
    edgeNormals_ = std::vector<EdgeNormal>();
  }
  // After a stop, the faces gathered before it are still made.
  GatherPolygons();
  mesh_.Reset();
  vertices_ = std::vector<TQ3MeshVertex>();
  faceNormals_ = std::vector<FaceNormal>();
  MakePolygons(appearance);
}

bool FaceSetBuilder::MakeVertices() {
  const std::uint32_t count = fields_.points->Count();
  vertices_.resize(count);
  DelayedUpdates batch(mesh_.Get());
  // Every point becomes a vertex, used by a face or not.
  for (std::uint32_t i = 0; i < count; ++i) {
    TQ3Vertex3D vertex;
    const SFVec3f& point = fields_.points->At(i);
    Q3Point3D_Set(&vertex.point, point.GetComponent(0), point.GetComponent(1), point.GetComponent(2));
    vertex.attributeSet = nullptr;
    vertices_[i] = Q3Mesh_VertexNew(mesh_.Get(), &vertex);
    if (vertices_[i] == nullptr) {
      return false;
    }
    pointOf_.Add(vertices_[i]);
  }
  return true;
}

void FaceSetBuilder::MakeFaces(const FaceList& faces) {
  std::vector<TQ3MeshVertex> corners;
  DelayedUpdates batch(mesh_.Get());
  for (std::size_t f = 0; f < faces.Count(); ++f) {
    const std::size_t size = faces.Size(f);
    if (size < 3) {
      continue;
    }
    const std::int32_t* indices = faces.Indices(f);
    corners.resize(size);
    for (std::size_t c = 0; c < size; ++c) {
      corners[c] = vertices_[static_cast<std::size_t>(indices[c])];
    }
    Q3Mesh_FaceNew(mesh_.Get(), static_cast<TQ3Uns32>(size), corners.data(), nullptr);
  }
}

void FaceSetBuilder::LearnFaces() {
  TQ3Uns32 count = 0;
  if (Q3Mesh_GetNumFaces(mesh_.Get(), &count) == kQ3Success) {
    faceNormals_.reserve(count);
  }
  TQ3MeshIterator iterator;
  for (TQ3MeshFace face = Q3Mesh_FirstMeshFace(mesh_.Get(), &iterator); face != nullptr;
       face = Q3Mesh_NextMeshFace(&iterator)) {
    FaceNormal normal{false, XAxis()};
    TQ3PlaneEquation plane;
    if (Q3Mesh_GetFacePlaneEquation(mesh_.Get(), face, &plane) == kQ3Success) {
      normal.hasPlane = true;
      Q3Vector3D_Normalize(&plane.normal, &normal.normal);
    }
    faceOf_.Add(face);
    faceNormals_.push_back(normal);
  }
}

void FaceSetBuilder::SmoothEdges() {
  TQ3Uns32 count = 0;
  if (Q3Mesh_GetNumEdges(mesh_.Get(), &count) == kQ3Success) {
    edgeNormals_.reserve(count);
  }
  DelayedUpdates batch(mesh_.Get());
  TQ3MeshIterator iterator;
  for (TQ3MeshEdge edge = Q3Mesh_FirstMeshEdge(mesh_.Get(), &iterator); edge != nullptr;
       edge = Q3Mesh_NextMeshEdge(&iterator)) {
    edgeOf_.Add(edge);
    edgeNormals_.push_back(SmoothNormalOf(edge));
  }
}

FaceSetBuilder::EdgeNormal FaceSetBuilder::SmoothNormalOf(TQ3MeshEdge edge) const {
  EdgeNormal result{false, XAxis()};
  TQ3MeshFace face1 = nullptr;
  TQ3MeshFace face2 = nullptr;
  std::uint32_t f1 = 0;
  std::uint32_t f2 = 0;
  if (Q3Mesh_GetEdgeFaces(mesh_.Get(), edge, &face1, &face2) != kQ3Success || face1 == nullptr ||
      face2 == nullptr || !faceOf_.Find(face1, f1) || !faceOf_.Find(face2, f2) ||
      !faceNormals_[f1].hasPlane || !faceNormals_[f2].hasPlane) {
    return result;
  }
  result.smooth = SmoothNormalBetween(faceNormals_[f1].normal, faceNormals_[f2].normal, fields_.creaseAngle,
                                      result.normal);
  return result;
}

// Each vertex's sum is taken once, whatever number of corners it has; a
// vertex no face uses has no edges and costs nothing more.
void FaceSetBuilder::ComputeVertexNormals() {
  vertexNormals_.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const TQ3Vector3D sum = SumOfSmoothEdges(vertices_[i]);
    VertexNormal& cached = vertexNormals_[i];
    cached.ownFaceNormal = IsNearZero(sum);
    Q3Vector3D_Normalize(&sum, &cached.normal);
    if (!IsUnitLength(cached.normal)) {
      cached.normal = XAxis();
    }
  }
}

TQ3Vector3D FaceSetBuilder::SumOfSmoothEdges(TQ3MeshVertex vertex) const {
  TQ3Vector3D sum;
  Q3Vector3D_Set(&sum, 0.0f, 0.0f, 0.0f);
  TQ3MeshIterator iterator;
  // Every edge at the vertex counts, not only those of the face at hand.
  for (TQ3MeshEdge edge = Q3Mesh_FirstVertexEdge(mesh_.Get(), vertex, &iterator); edge != nullptr;
       edge = Q3Mesh_NextVertexEdge(&iterator)) {
    std::uint32_t e = 0;
    if (edgeOf_.Find(edge, e) && edgeNormals_[e].smooth) {
      Q3Vector3D_Add(&sum, &edgeNormals_[e].normal, &sum);
    }
  }
  return sum;
}

bool FaceSetBuilder::GatherPolygons() {
  polygons_.reserve(faceNormals_.size());
  TQ3MeshIterator faceIterator;
  for (TQ3MeshFace face = Q3Mesh_FirstMeshFace(mesh_.Get(), &faceIterator); face != nullptr;
       face = Q3Mesh_NextMeshFace(&faceIterator)) {
    TQ3Uns32 count = 0;
    std::uint32_t f = 0;
    if (Q3Mesh_GetFaceNumVertices(mesh_.Get(), face, &count) != kQ3Success || !faceOf_.Find(face, f)) {
      return false;
    }
    PolygonCorners polygon{static_cast<std::uint32_t>(corners_.size()), 0, XAxis()};
    if (faceNormals_[f].hasPlane && IsUnitLength(faceNormals_[f].normal)) {
      polygon.faceNormal = faceNormals_[f].normal;
    }
    TQ3MeshIterator cornerIterator;
    for (TQ3MeshVertex vertex = Q3Mesh_FirstFaceVertex(mesh_.Get(), face, &cornerIterator);
         vertex != nullptr && polygon.count < count; vertex = Q3Mesh_NextFaceVertex(&cornerIterator)) {
      std::uint32_t point = 0;
      if (!pointOf_.Find(vertex, point)) {
        return false;  // not a vertex of ours: the mesh cannot be trusted further
      }
      corners_.push_back(point);
      ++polygon.count;
    }
    polygons_.push_back(polygon);
  }
  return true;
}

void FaceSetBuilder::MakePolygons(SFNodeBase* appearance) {
  // With a Color node the polygons carry neither its colours nor the material.
  const QD3DRef polygonAttributes = fields_.color->GetType() == NodeTypeId::Null
                                        ? MakeAppearanceAttributes(appearance, false)
                                        : QD3DRef();
  const TQ3GeneralPolygonShapeHint hint =
      fields_.convex ? kQ3GeneralPolygonShapeHintConvex : kQ3GeneralPolygonShapeHintConcave;
  for (const PolygonCorners& polygon : polygons_) {
    MakePolygon(polygon, polygonAttributes, hint);
  }
}

void FaceSetBuilder::MakePolygon(const PolygonCorners& polygon, const QD3DRef& polygonAttributes,
                                 TQ3GeneralPolygonShapeHint hint) {
  polygonVertices_.resize(polygon.count);
  cornerAttributes_.resize(polygon.count);
  for (std::uint32_t c = 0; c < polygon.count; ++c) {
    const std::uint32_t index = corners_[polygon.first + c];
    const SFVec3f& point = fields_.points->At(index);
    Q3Point3D_Set(&polygonVertices_[c].point, point.GetComponent(0), point.GetComponent(1),
                  point.GetComponent(2));
    cornerAttributes_[c] = QD3DRef::Adopt(Q3AttributeSet_New());
    if (smooth_ && cornerAttributes_[c]) {
      const VertexNormal& atVertex = vertexNormals_[index];
      const TQ3Vector3D& normal = atVertex.ownFaceNormal ? polygon.faceNormal : atVertex.normal;
      Q3AttributeSet_Add(cornerAttributes_[c].Get(), kQ3AttributeTypeNormal, &normal);
    }
    polygonVertices_[c].attributeSet = cornerAttributes_[c].Get();
  }
  TQ3GeneralPolygonContourData contour;
  contour.numVertices = polygon.count;
  contour.vertices = polygonVertices_.data();
  TQ3GeneralPolygonData data;
  data.numContours = 1;
  data.contours = &contour;
  data.shapeHint = hint;
  data.generalPolygonAttributeSet = polygonAttributes.Get();
  QD3DRef made = QD3DRef::Adopt(Q3GeneralPolygon_New(&data));
  if (made) {
    Q3Group_AddObject(group_, made.Get());
  }
  for (QD3DRef& set : cornerAttributes_) {
    set.Reset();
  }
}

}  // namespace

bool SplitFaces(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces) {
  faces.indices_.clear();
  faces.firsts_.clear();
  try {
    std::size_t separators = 0;
    for (std::uint32_t i = 0; i < coordIndex.Count(); ++i) {
      separators += coordIndex.At(i).Get() < 0 ? 1 : 0;
    }
    faces.firsts_.reserve(separators + 1);
    faces.indices_.reserve(coordIndex.Count() - separators);
    faces.firsts_.push_back(0);
    for (std::uint32_t i = 0; i < coordIndex.Count(); ++i) {
      const std::int32_t index = coordIndex.At(i).Get();
      if (index < 0) {
        faces.firsts_.push_back(static_cast<std::uint32_t>(faces.indices_.size()));
      } else if (static_cast<std::uint32_t>(index) < points.Count()) {
        faces.indices_.push_back(index);
      }
    }
  } catch (const std::bad_alloc&) {
    faces.indices_.clear();
    faces.firsts_.clear();
    return false;
  }
  return true;
}

void SmoothEdge(TQ3GeometryObject mesh, TQ3MeshEdge edge, float creaseAngle) {
  TQ3MeshFace face1 = nullptr;
  TQ3MeshFace face2 = nullptr;
  if (Q3Mesh_GetEdgeFaces(mesh, edge, &face1, &face2) != kQ3Success || face1 == nullptr ||
      face2 == nullptr) {
    return;
  }
  TQ3PlaneEquation plane1;
  TQ3PlaneEquation plane2;
  if (Q3Mesh_GetFacePlaneEquation(mesh, face1, &plane1) != kQ3Success ||
      Q3Mesh_GetFacePlaneEquation(mesh, face2, &plane2) != kQ3Success) {
    return;
  }
  TQ3Vector3D n1;
  TQ3Vector3D n2;
  Q3Vector3D_Normalize(&plane1.normal, &n1);
  Q3Vector3D_Normalize(&plane2.normal, &n2);
  TQ3Vector3D smooth;
  if (!SmoothNormalBetween(n1, n2, creaseAngle, smooth)) {
    return;
  }
  QD3DRef set = QD3DRef::Adopt(Q3AttributeSet_New());
  if (set) {
    Q3AttributeSet_Add(set.Get(), kQ3AttributeTypeNormal, &smooth);
    Q3Mesh_SetEdgeAttributeSet(mesh, edge, set.Get());
  }
}

void QD3DTraverser::BuildIndexedFaceSet(SFNodeBase* faceSet, SFNodeBase* appearance) {
  FaceSetFields fields;
  if (!ReadFaceSetFields(faceSet, fields)) {
    return;
  }
  try {
    FaceList faces;
    if (!SplitFaces(*fields.coordIndex, *fields.points, faces)) {
      return;
    }
    FaceSetBuilder builder(fields, CurrentGroup());
    builder.Build(faces, appearance);
  } catch (const std::bad_alloc&) {
    // Stops here; the polygons already added stay.
  }
}
