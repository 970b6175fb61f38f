// General polygons: one or more contours of vertices. The vertices of all
// contours sit in one store, inside the polygon's own heap block when there
// is room (always for the data it was made with); only a polygon of several
// contours keeps the contour lengths. The common polygon costs one heap block,
// 128 bytes for a triangle with the block's header.
#ifndef TESSARO_QD3D_GENERALPOLYGON_H
#define TESSARO_QD3D_GENERALPOLYGON_H

#include <cstddef>
#include <cstring>

#include "Geometry.h"

namespace q3 {

struct GeneralPolygon final : Geometry {
  using Data = TQ3GeneralPolygonData;
  static constexpr TQ3ObjectType kType = kQ3GeometryTypeGeneralPolygon;
  // A vertex is stored as its set (8 bytes) and its point (12 bytes), in two
  // runs: 20 bytes instead of a padded TQ3Vertex3D's 24.
  static constexpr std::size_t kVertexBytes = sizeof(TQ3AttributeSet) + sizeof(TQ3Point3D);

  // A polygon with room for `room` vertices inside its block; null when the
  // hook or the allocator refuses.
  static GeneralPolygon* New(TQ3Uns32 room);
  ~GeneralPolygon() override;
  GeneralPolygon(const GeneralPolygon&) = delete;
  GeneralPolygon& operator=(const GeneralPolygon&) = delete;
  // The block is the polygon and its vertex room together.
  static void operator delete(void* block) noexcept { Free(block); }

  Object* Clone() const override;
  void VisitReferences(ReferenceVisitor& visitor) override;
  TQ3AttributeSet MainSet() const override { return attributeSet; }
  TQ3AttributeSet* MainSetPlace() override { return &attributeSet; }

  TQ3Uns32 ContourCount() const { return contourCount; }
  TQ3Uns32 ContourLength(TQ3Uns32 contour) const {
    return contourLengths == nullptr ? vertexCount : contourLengths[contour];
  }
  unsigned char* Room() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* Room() const { return reinterpret_cast<const unsigned char*>(this + 1); }
  // The vertices are in the room whenever they fit it; otherwise the room,
  // unused, holds the address of their heap block of kVertexBytes *
  // vertexCount (a polygon always has room for a vertex at least).
  bool InRoom() const { return vertexCount <= room; }
  unsigned char* Store() const {
    unsigned char* store = const_cast<unsigned char*>(Room());
    if (!InRoom()) std::memcpy(&store, Room(), sizeof store);
    return store;
  }
  // Set while vertexCount already exceeds room.
  void SetOutsideStore(unsigned char* store) { std::memcpy(Room(), &store, sizeof store); }
  // The store holds its sets first, then its points, each run as long as
  // the store's capacity: room inside the block, the exact count elsewhere.
  TQ3Uns32 Capacity() const { return InRoom() ? room : vertexCount; }
  TQ3AttributeSet* Sets() const { return reinterpret_cast<TQ3AttributeSet*>(Store()); }
  TQ3Point3D* Points() const {
    return reinterpret_cast<TQ3Point3D*>(Store() + sizeof(TQ3AttributeSet) * std::size_t{Capacity()});
  }

  TQ3Uns32* contourLengths = nullptr;  // null for a single contour
  TQ3Uns32 vertexCount = 0;
  TQ3Uns32 contourCount = 1;
  TQ3Uns32 room;
  TQ3GeneralPolygonShapeHint shapeHint = kQ3GeneralPolygonShapeHintComplex;
  TQ3AttributeSet attributeSet = nullptr;

private:
  explicit GeneralPolygon(TQ3Uns32 vertexRoom);
  static void* operator new(std::size_t size, TQ3Uns32 vertexRoom);
  static void operator delete(void* block, TQ3Uns32) { Free(block); }
};

static_assert(sizeof(GeneralPolygon) % alignof(TQ3AttributeSet) == 0, "the vertex room follows aligned");
static_assert(alignof(TQ3Point3D) <= alignof(TQ3AttributeSet), "points follow sets aligned");
static_assert(GeneralPolygon::kVertexBytes >= sizeof(unsigned char*), "a vertex's room holds a store's address");
static_assert(sizeof(void*) != 8 || sizeof(GeneralPolygon) == 48, "a triangle fills a 128-byte block");


}  // namespace q3

#endif
