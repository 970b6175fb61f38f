// The mesh's structure (edge sharing, plane equations) and its C functions
// other than the iterators (MeshIterator.cpp). Faces share the edge of an
// unordered vertex pair while it has a free side; a third face gets a new one.
#include "Mesh.h"

#include <cmath>

namespace q3 {

namespace {

bool IsSetOrNull(TQ3AttributeSet set) { return set == nullptr || IsA(set, kQ3SetTypeAttribute); }

}  // namespace

Object* Mesh::Clone() const {
  auto* copy = new Mesh(*this);
  RetainReferences(*copy);
  return copy;
}

void Mesh::VisitReferences(ReferenceVisitor& visitor) {
  vertices.ForEach([&visitor](Vertex& v) { visitor.Visit(v.attributeSet); });
  faces.ForEach([&visitor](Face& f) { visitor.Visit(f.attributeSet); });
  edges.ForEach([&visitor](Edge& e) { visitor.Visit(e.attributeSet); });
}

TQ3Uns32 Mesh::NextAt(TQ3Uns32 e, TQ3Uns32 v) const {
  const Edge& edge = edges[e];
  return edge.nextEdge[edge.vertex[0] == v ? 0 : 1];
}

void Mesh::Link(TQ3Uns32 e, TQ3Uns32 slot) {
  Vertex& v = vertices[edges[e].vertex[slot]];
  edges[e].nextEdge[slot] = v.firstEdge;
  v.firstEdge = e;
}

bool Mesh::AddFace(const TQ3MeshVertex* corners, TQ3Uns32 count, TQ3AttributeSet attributeSet) {
  try {
    // Room first, so that the pushes below cannot throw.
    faces.Reserve(1);
    cornerVertex.Reserve(count);
    cornerEdge.Reserve(count);
    edges.Reserve(count);
    openEdges_.Reserve(count);
  } catch (...) {
    return false;
  }
  const auto face = static_cast<TQ3Uns32>(faces.size());
  faces.push_back(Face{static_cast<TQ3Uns32>(cornerVertex.size()), count, Retain(attributeSet)});
  for (TQ3Uns32 i = 0; i < count; ++i) {
    const TQ3Uns32 a = CheckedIndex(corners[i]), b = CheckedIndex(corners[(i + 1) % count]);
    TQ3Uns32 e = openEdges_.Find(a, b);
    if (e != kNone) {
      edges[e].face[1] = face;
      openEdges_.Erase(a, b);
    } else {
      e = static_cast<TQ3Uns32>(edges.size());
      edges.push_back(Edge{{a, b}, {face, kNone}, {kNone, kNone}, nullptr});
      openEdges_.Insert(a, b, e);
      Link(e, 0);
      if (b != a) Link(e, 1);
    }
    cornerVertex.push_back(a);
    cornerEdge.push_back(e);
  }
  return true;
}

bool Mesh::PlaneOf(TQ3Uns32 face, TQ3PlaneEquation& plane) const {
  if (face < planes_.size() && planes_[face].state != PlaneState::Unknown) {
    if (planes_[face].state == PlaneState::None) return false;  // plane left as it was
    plane = planes_[face].plane;
    return true;
  }
  const bool found = ComputePlane(face, plane);
  try {
    planes_.GrowTo(faces.size(), CachedPlane{{}, PlaneState::Unknown});
  } catch (...) {
    return found;  // not kept; asked again, it is computed again
  }
  planes_[face] = CachedPlane{found ? plane : TQ3PlaneEquation{}, found ? PlaneState::Known : PlaneState::None};
  return found;
}

bool Mesh::ComputePlane(TQ3Uns32 face, TQ3PlaneEquation& plane) const {
  const Face& f = faces[face];
  const TQ3Point3D& base = vertices[cornerVertex[f.firstCorner]].point;
  // Corner c relative to the first, in double precision.
  auto relative = [&](TQ3Uns32 c, double (&r)[3]) {
    const TQ3Point3D& p = vertices[cornerVertex[f.firstCorner + c]].point;
    r[0] = double{p.x} - base.x;
    r[1] = double{p.y} - base.y;
    r[2] = double{p.z} - base.z;
  };
  // Newell's sums over the corners taken relative to the first, which keeps
  // far-from-origin faces precise; spread scales the zero-area test. Each
  // corner is read once: its successor of one step is its own next step.
  double n[3] = {0.0, 0.0, 0.0};
  double spread = 0.0;
  double p[3];
  relative(0, p);
  for (TQ3Uns32 i = 0; i < f.numCorners; ++i) {
    double q[3];
    relative(i + 1 < f.numCorners ? i + 1 : 0, q);
    n[0] += (p[1] - q[1]) * (p[2] + q[2]);
    n[1] += (p[2] - q[2]) * (p[0] + q[0]);
    n[2] += (p[0] - q[0]) * (p[1] + q[1]);
    spread += p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Written so that NaN coordinates fail too.
  if (!(length > 0.0) || !(length > 1e-12 * spread)) return false;
  plane.normal = TQ3Vector3D{static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
                             static_cast<float>(n[2] / length)};
  plane.constant = -static_cast<float>(plane.normal.x * double{base.x} + plane.normal.y * double{base.y} +
                                       plane.normal.z * double{base.z});
  return true;
}

}  // namespace q3

using q3::HandleOf;
using q3::IndexOf;
using q3::Mesh;

extern "C" {

QD3D_API TQ3GeometryObject QD3D_CALL Q3Mesh_New(void) { return q3::Create<Mesh>(); }

QD3D_API TQ3Status QD3D_CALL Q3Mesh_DelayUpdates(TQ3GeometryObject mesh) {
  return q3::As<Mesh>(mesh) != nullptr ? kQ3Success : kQ3Failure;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_ResumeUpdates(TQ3GeometryObject mesh) {
  return q3::As<Mesh>(mesh) != nullptr ? kQ3Success : kQ3Failure;
}

QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_VertexNew(TQ3GeometryObject mesh, const TQ3Vertex3D* vertex) {
  Mesh* m = q3::As<Mesh>(mesh);
  if (m == nullptr || vertex == nullptr || !q3::IsSetOrNull(vertex->attributeSet)) return nullptr;
  if (m->vertices.size() >= Mesh::kNone || !q3::MayCreate()) return nullptr;
  try {
    m->vertices.push_back(Mesh::Vertex{vertex->point, Mesh::kNone, vertex->attributeSet});
  } catch (...) {
    return nullptr;
  }
  q3::Retain(vertex->attributeSet);
  return HandleOf<TQ3MeshVertex>(static_cast<TQ3Uns32>(m->vertices.size() - 1));
}

QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_FaceNew(TQ3GeometryObject mesh, TQ3Uns32 numVertices,
                                              const TQ3MeshVertex* vertices, TQ3AttributeSet attributeSet) {
  Mesh* m = q3::As<Mesh>(mesh);
  if (m == nullptr || numVertices < 3 || vertices == nullptr || !q3::IsSetOrNull(attributeSet)) return nullptr;
  // Indexes must stay below kNone, which marks "no element".
  if (m->faces.size() >= Mesh::kNone || m->edges.size() + numVertices >= Mesh::kNone ||
      m->cornerVertex.size() + numVertices >= Mesh::kNone) {
    return nullptr;
  }
  for (TQ3Uns32 i = 0; i < numVertices; ++i) {
    TQ3Uns32 unused = 0;
    if (!IndexOf(vertices[i], m->vertices.size(), &unused)) return nullptr;
  }
  if (!q3::MayCreate() || !m->AddFace(vertices, numVertices, attributeSet)) return nullptr;
  return HandleOf<TQ3MeshFace>(static_cast<TQ3Uns32>(m->faces.size() - 1));
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumVertices(TQ3GeometryObject mesh, TQ3Uns32* numVertices) {
  Mesh* m = q3::As<Mesh>(mesh);
  if (m == nullptr || numVertices == nullptr) return kQ3Failure;
  *numVertices = static_cast<TQ3Uns32>(m->vertices.size());
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumFaces(TQ3GeometryObject mesh, TQ3Uns32* numFaces) {
  Mesh* m = q3::As<Mesh>(mesh);
  if (m == nullptr || numFaces == nullptr) return kQ3Failure;
  *numFaces = static_cast<TQ3Uns32>(m->faces.size());
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumEdges(TQ3GeometryObject mesh, TQ3Uns32* numEdges) {
  Mesh* m = q3::As<Mesh>(mesh);
  if (m == nullptr || numEdges == nullptr) return kQ3Failure;
  *numEdges = static_cast<TQ3Uns32>(m->edges.size());
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeFaces(TQ3GeometryObject mesh, TQ3MeshEdge edge, TQ3MeshFace* face1,
                                                 TQ3MeshFace* face2) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 e = 0;
  if (m == nullptr || face1 == nullptr || face2 == nullptr || !IndexOf(edge, m->edges.size(), &e)) {
    return kQ3Failure;
  }
  const Mesh::Edge& record = m->edges[e];
  *face1 = HandleOf<TQ3MeshFace>(record.face[0]);
  *face2 = record.face[1] == Mesh::kNone ? nullptr : HandleOf<TQ3MeshFace>(record.face[1]);
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeVertices(TQ3GeometryObject mesh, TQ3MeshEdge edge,
                                                    TQ3MeshVertex* vertex1, TQ3MeshVertex* vertex2) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 e = 0;
  if (m == nullptr || vertex1 == nullptr || vertex2 == nullptr || !IndexOf(edge, m->edges.size(), &e)) {
    return kQ3Failure;
  }
  *vertex1 = HandleOf<TQ3MeshVertex>(m->edges[e].vertex[0]);
  *vertex2 = HandleOf<TQ3MeshVertex>(m->edges[e].vertex[1]);
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetFacePlaneEquation(TQ3GeometryObject mesh, TQ3MeshFace face,
                                                         TQ3PlaneEquation* planeEquation) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 f = 0;
  if (m == nullptr || planeEquation == nullptr || !IndexOf(face, m->faces.size(), &f)) return kQ3Failure;
  return m->PlaneOf(f, *planeEquation) ? kQ3Success : kQ3Failure;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetFaceNumVertices(TQ3GeometryObject mesh, TQ3MeshFace face,
                                                       TQ3Uns32* numVertices) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 f = 0;
  if (m == nullptr || numVertices == nullptr || !IndexOf(face, m->faces.size(), &f)) return kQ3Failure;
  *numVertices = m->faces[f].numCorners;
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetVertexCoordinates(TQ3GeometryObject mesh, TQ3MeshVertex vertex,
                                                         TQ3Point3D* coordinates) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 v = 0;
  if (m == nullptr || coordinates == nullptr || !IndexOf(vertex, m->vertices.size(), &v)) return kQ3Failure;
  *coordinates = m->vertices[v].point;
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeAttributeSet(TQ3GeometryObject mesh, TQ3MeshEdge edge,
                                                        TQ3AttributeSet* attributeSet) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 e = 0;
  if (m == nullptr || attributeSet == nullptr || !IndexOf(edge, m->edges.size(), &e)) return kQ3Failure;
  *attributeSet = q3::Retain(m->edges[e].attributeSet);
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Mesh_SetEdgeAttributeSet(TQ3GeometryObject mesh, TQ3MeshEdge edge,
                                                        TQ3AttributeSet attributeSet) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 e = 0;
  if (m == nullptr || !q3::IsSetOrNull(attributeSet) || !IndexOf(edge, m->edges.size(), &e)) return kQ3Failure;
  TQ3AttributeSet old = m->edges[e].attributeSet;
  m->edges[e].attributeSet = q3::Retain(attributeSet);
  q3::Release(old);
  return kQ3Success;
}

}  // extern "C"
