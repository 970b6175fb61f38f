// The mesh iterators. Each keeps its place as indexes in TQ3MeshIterator, so
// it stays usable while the mesh grows (new vertex edges join a list at its
// head and are not met by a walk already under way).
#include "Mesh.h"

using q3::HandleOf;
using q3::IndexOf;
using q3::Mesh;

namespace {

// Hands out a mesh's vertices, edges and faces, a face's corners or a vertex's edges, one handle
// per call. A First function fills the caller's iterator with the mesh, a kind, an owner index
// where the walk has one, and a position; the matching Next function checks that kind and moves
// the position on. The iterator is the only state, and no reference to the mesh is taken here, so
// the caller must keep the mesh alive during the walk. Null means either the end or a refused
// argument.
enum Kind : TQ3Uns32 { kMeshVertices = 1, kMeshEdges, kMeshFaces, kFaceVertices, kFaceEdges, kVertexEdges };

// Asked again on every step, so a walk also reaches elements added at the end of its list after it
// began.
std::size_t ListSize(const Mesh& mesh, TQ3Uns32 kind) {
  switch (kind) {
    case kMeshVertices: return mesh.vertices.size();
    case kMeshEdges: return mesh.edges.size();
    default: return mesh.faces.size();
  }
}

// Walks one of the mesh's own lists: current is the index last given.
template <class Handle>
Handle StepList(TQ3MeshIterator* it, TQ3Uns32 kind, bool first) {
  Mesh* m = it != nullptr ? q3::As<Mesh>(it->mesh) : nullptr;
  if (m == nullptr || it->kind != kind) return nullptr;
  const TQ3Uns32 next = first ? 0 : it->current + 1;
  // At the end current stays put, so repeated calls keep returning null: with 3 vertices and
  // current at 2, next is 3 and 2 is kept.
  if (next >= ListSize(*m, kind)) return nullptr;
  it->current = next;
  return HandleOf<Handle>(next);
}

template <class Handle>
Handle StartList(TQ3GeometryObject mesh, TQ3MeshIterator* it, TQ3Uns32 kind) {
  if (it == nullptr) return nullptr;
  *it = TQ3MeshIterator{mesh, kind, 0, 0, 0};
  return StepList<Handle>(it, kind, true);
}

// Walks the corners of one face: current is the corner offset last given.
template <class Handle>
Handle StepCorners(TQ3MeshIterator* it, TQ3Uns32 kind, bool first) {
  Mesh* m = it != nullptr ? q3::As<Mesh>(it->mesh) : nullptr;
  if (m == nullptr || it->kind != kind || it->owner >= m->faces.size()) return nullptr;
  const TQ3Uns32 next = first ? 0 : it->current + 1;
  const Mesh::Face& face = m->faces[it->owner];
  if (next >= face.numCorners) return nullptr;
  it->current = next;
  // A face's corners are contiguous: firstCorner 4 with numCorners 3 reads entries 4, 5 and 6. The
  // same number serves both arrays, so the edge given at an offset starts at the vertex given at
  // that offset.
  const TQ3Uns32 corner = face.firstCorner + next;
  return HandleOf<Handle>(kind == kFaceVertices ? m->cornerVertex[corner] : m->cornerEdge[corner]);
}

template <class Handle>
Handle StartCorners(TQ3GeometryObject mesh, TQ3MeshFace face, TQ3MeshIterator* it, TQ3Uns32 kind) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 f = 0;
  if (it == nullptr) return nullptr;
  *it = TQ3MeshIterator{mesh, 0, 0, 0, 0};
  // The iterator's kind is still 0 here, which matches no walk, so a Next call after a refused
  // mesh or face returns null too.
  if (m == nullptr || !IndexOf(face, m->faces.size(), &f)) return nullptr;
  it->kind = kind;
  it->owner = f;
  return StepCorners<Handle>(it, kind, true);
}

}  // namespace

extern "C" {

QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_FirstMeshVertex(TQ3GeometryObject mesh, TQ3MeshIterator* iterator) {
  return StartList<TQ3MeshVertex>(mesh, iterator, kMeshVertices);
}

QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_NextMeshVertex(TQ3MeshIterator* iterator) {
  return StepList<TQ3MeshVertex>(iterator, kMeshVertices, false);
}

QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstMeshEdge(TQ3GeometryObject mesh, TQ3MeshIterator* iterator) {
  return StartList<TQ3MeshEdge>(mesh, iterator, kMeshEdges);
}

QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextMeshEdge(TQ3MeshIterator* iterator) {
  return StepList<TQ3MeshEdge>(iterator, kMeshEdges, false);
}

QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_FirstMeshFace(TQ3GeometryObject mesh, TQ3MeshIterator* iterator) {
  return StartList<TQ3MeshFace>(mesh, iterator, kMeshFaces);
}

QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_NextMeshFace(TQ3MeshIterator* iterator) {
  return StepList<TQ3MeshFace>(iterator, kMeshFaces, false);
}

QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_FirstFaceVertex(TQ3GeometryObject mesh, TQ3MeshFace face,
                                                        TQ3MeshIterator* iterator) {
  return StartCorners<TQ3MeshVertex>(mesh, face, iterator, kFaceVertices);
}

QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_NextFaceVertex(TQ3MeshIterator* iterator) {
  return StepCorners<TQ3MeshVertex>(iterator, kFaceVertices, false);
}

QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstFaceEdge(TQ3GeometryObject mesh, TQ3MeshFace face,
                                                    TQ3MeshIterator* iterator) {
  return StartCorners<TQ3MeshEdge>(mesh, face, iterator, kFaceEdges);
}

QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextFaceEdge(TQ3MeshIterator* iterator) {
  return StepCorners<TQ3MeshEdge>(iterator, kFaceEdges, false);
}

// current is the edge last given (Mesh::kNone once the list is done).
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstVertexEdge(TQ3GeometryObject mesh, TQ3MeshVertex vertex,
                                                      TQ3MeshIterator* iterator) {
  Mesh* m = q3::As<Mesh>(mesh);
  TQ3Uns32 v = 0;
  if (iterator == nullptr) return nullptr;
  *iterator = TQ3MeshIterator{mesh, 0, 0, Mesh::kNone, 0};
  if (m == nullptr || !IndexOf(vertex, m->vertices.size(), &v)) return nullptr;
  iterator->kind = kVertexEdges;
  iterator->owner = v;
  // A vertex without edges leaves kNone here, and the walk is over at once.
  iterator->current = m->vertices[v].firstEdge;
  return iterator->current == Mesh::kNone ? nullptr : HandleOf<TQ3MeshEdge>(iterator->current);
}

QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextVertexEdge(TQ3MeshIterator* iterator) {
  Mesh* m = iterator != nullptr ? q3::As<Mesh>(iterator->mesh) : nullptr;
  // The bound check also catches kNone, the largest 32-bit value, so calls past the end never
  // index edges.
  if (m == nullptr || iterator->kind != kVertexEdges || iterator->current >= m->edges.size()) return nullptr;
  // The owner picks the link, since an edge is on two lists: for vertices {2, 5} and owner 5,
  // nextEdge[1] continues the walk, while nextEdge[0] would stray onto vertex 2's list.
  iterator->current = m->NextAt(iterator->current, iterator->owner);
  return iterator->current == Mesh::kNone ? nullptr : HandleOf<TQ3MeshEdge>(iterator->current);
}

}  // extern "C"
