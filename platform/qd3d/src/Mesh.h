// The mesh: vertices, faces and the edges between them in block arrays, with per-vertex edge lists so that walking a vertex's edges costs
// its degree, and a table of open edges so that finding a twin costs O(1).
// Parts are addressed by index; the C handles are those indexes plus one.
#ifndef TESSARO_QD3D_MESH_H
#define TESSARO_QD3D_MESH_H

#include "BlockArray.h"
#include "Geometry.h"
#include "OpenEdgeTable.h"

#include <cstddef>
#include <cstdint>

namespace q3 {

template <class Handle>
Handle HandleOf(TQ3Uns32 index) {
  return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(index) + 1);
}

// The index of a handle already checked with IndexOf.
template <class Handle>
TQ3Uns32 CheckedIndex(Handle handle) {
  return static_cast<TQ3Uns32>(reinterpret_cast<std::uintptr_t>(handle) - 1);
}

// The index a handle stands for, if it names an element of a list of size.
template <class Handle>
bool IndexOf(Handle handle, std::size_t size, TQ3Uns32* index) {
  const auto raw = reinterpret_cast<std::uintptr_t>(handle);
  if (raw == 0 || raw > size) return false;
  *index = static_cast<TQ3Uns32>(raw - 1);
  return true;
}

struct Mesh final : Geometry {
  static constexpr TQ3ObjectType kType = kQ3GeometryTypeMesh;
  static constexpr TQ3Uns32 kNone = OpenEdgeTable::kNone;

  struct Vertex {
    TQ3Point3D point;
    TQ3Uns32 firstEdge;  // head of this vertex's edge list, or kNone
    TQ3AttributeSet attributeSet;
  };
  struct Face {
    TQ3Uns32 firstCorner;  // into cornerVertex and cornerEdge
    TQ3Uns32 numCorners;
    TQ3AttributeSet attributeSet;
  };
  // An edge is on the lists of both its vertices (a loop, once); its link
  // for vertex[i]'s list is nextEdge[i].
  struct Edge {
    TQ3Uns32 vertex[2];
    TQ3Uns32 face[2];  // face[1] is kNone on a border
    TQ3Uns32 nextEdge[2];
    TQ3AttributeSet attributeSet;
  };

  Mesh() : Geometry(kType) {}
  Mesh(const Mesh&) = default;

  Object* Clone() const override;
  void VisitReferences(ReferenceVisitor& visitor) override;
  TQ3AttributeSet MainSet() const override { return nullptr; }
  TQ3AttributeSet* MainSetPlace() override { return nullptr; }

  // Adds a face over vertices of this mesh, already checked (at least 3);
  // false, with the mesh unchanged, when memory runs out.
  bool AddFace(const TQ3MeshVertex* corners, TQ3Uns32 count, TQ3AttributeSet attributeSet);
  // The link to follow from edge e on vertex v's list.
  TQ3Uns32 NextAt(TQ3Uns32 e, TQ3Uns32 v) const;
  // Computed on first demand and kept: a face's corners and their points
  // never change once the face is made.
  bool PlaneOf(TQ3Uns32 face, TQ3PlaneEquation& plane) const;

  BlockArray<Vertex> vertices;
  BlockArray<Face> faces;
  BlockArray<Edge> edges;
  BlockArray<TQ3Uns32> cornerVertex;
  BlockArray<TQ3Uns32> cornerEdge;  // corner i's edge runs to corner i + 1

private:
  enum class PlaneState : TQ3Uns32 { Unknown, Known, None };
  struct CachedPlane {
    TQ3PlaneEquation plane;
    PlaneState state;
  };

  void Link(TQ3Uns32 e, TQ3Uns32 slot);
  bool ComputePlane(TQ3Uns32 face, TQ3PlaneEquation& plane) const;

  OpenEdgeTable openEdges_;
  mutable BlockArray<CachedPlane> planes_;  // by face; may be shorter than faces
};

}  // namespace q3

#endif
