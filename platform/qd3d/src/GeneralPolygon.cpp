// The general polygon functions. Data is checked whole before anything is
// kept (at least one contour, each of at least 3 vertices, attribute sets
// only), so a refused _New or _SetData changes nothing.
#include "GeneralPolygon.h"

#include <algorithm>
#include <new>
#include <utility>

namespace q3 {

GeneralPolygon::GeneralPolygon(TQ3Uns32 vertexRoom) : Geometry(kType), room(vertexRoom) {}

void* GeneralPolygon::operator new(std::size_t size, TQ3Uns32 vertexRoom) {
  return Allocate(size + kVertexBytes * std::size_t{vertexRoom});
}

// Every polygon is made with at least three vertices: the room can always
// hold an outside store's address.
GeneralPolygon* GeneralPolygon::New(TQ3Uns32 vertexRoom) {
  if (!MayCreate() || vertexRoom == 0) return nullptr;
  try {
    return new (vertexRoom) GeneralPolygon(vertexRoom);
  } catch (...) {
    return nullptr;
  }
}

GeneralPolygon::~GeneralPolygon() {
  if (!InRoom()) Free(Store());
  delete[] contourLengths;
}

Object* GeneralPolygon::Clone() const {
  // Sized to the vertices alone: a copy never needs more room than that.
  GeneralPolygon* copy = new (vertexCount) GeneralPolygon(vertexCount);
  try {
    if (contourLengths != nullptr) {
      copy->contourLengths = new TQ3Uns32[contourCount];
      std::copy(contourLengths, contourLengths + contourCount, copy->contourLengths);
    }
  } catch (...) {
    delete copy;
    throw;
  }
  copy->vertexCount = vertexCount;
  std::copy(Sets(), Sets() + vertexCount, copy->Sets());
  std::copy(Points(), Points() + vertexCount, copy->Points());
  copy->contourCount = contourCount;
  copy->shapeHint = shapeHint;
  copy->attributeSet = attributeSet;
  RetainReferences(*copy);
  return copy;
}

void GeneralPolygon::VisitReferences(ReferenceVisitor& visitor) {
  TQ3AttributeSet* sets = Sets();
  for (TQ3Uns32 v = 0; v < vertexCount; ++v) visitor.Visit(sets[v]);
  visitor.Visit(attributeSet);
}

namespace {

bool IsSetOrNull(TQ3AttributeSet set) { return set == nullptr || IsA(set, kQ3SetTypeAttribute); }

bool Valid(const TQ3GeneralPolygonData& data) {
  if (data.numContours == 0 || data.contours == nullptr || !IsSetOrNull(data.generalPolygonAttributeSet)) {
    return false;
  }
  for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
    const TQ3GeneralPolygonContourData& contour = data.contours[c];
    if (contour.numVertices < 3 || contour.vertices == nullptr) return false;
    for (TQ3Uns32 v = 0; v < contour.numVertices; ++v) {
      if (!IsSetOrNull(contour.vertices[v].attributeSet)) return false;
    }
  }
  return true;
}

std::size_t VertexTotal(const TQ3GeneralPolygonData& data) {
  std::size_t total = 0;
  for (TQ3Uns32 c = 0; c < data.numContours; ++c) total += data.contours[c].numVertices;
  return total;
}

// Copies the contours' vertices one after the other to target, and their
// lengths to lengths when not null.
void CopyContours(const TQ3GeneralPolygonData& data, TQ3Vertex3D* target, TQ3Uns32* lengths) {
  for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
    const TQ3GeneralPolygonContourData& contour = data.contours[c];
    target = std::copy(contour.vertices, contour.vertices + contour.numVertices, target);
    if (lengths != nullptr) lengths[c] = contour.numVertices;
  }
}

// The contours' vertices into the polygon's store, whose capacity is set
// already; their sets retained.
void StoreContours(GeneralPolygon& polygon, const TQ3GeneralPolygonData& data) {
  TQ3AttributeSet* sets = polygon.Sets();
  TQ3Point3D* points = polygon.Points();
  std::size_t v = 0;
  for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
    const TQ3GeneralPolygonContourData& contour = data.contours[c];
    for (TQ3Uns32 i = 0; i < contour.numVertices; ++i, ++v) {
      points[v] = contour.vertices[i].point;
      sets[v] = Retain(contour.vertices[i].attributeSet);
    }
  }
}

// A polygon just made, with room for all of the data's vertices.
bool Initialise(GeneralPolygon& polygon, const TQ3GeneralPolygonData& data, TQ3Uns32 total) {
  if (data.numContours > 1) {
    polygon.contourLengths = new (std::nothrow) TQ3Uns32[data.numContours];
    if (polygon.contourLengths == nullptr) return false;
    for (TQ3Uns32 c = 0; c < data.numContours; ++c) polygon.contourLengths[c] = data.contours[c].numVertices;
  }
  polygon.vertexCount = total;
  StoreContours(polygon, data);
  polygon.contourCount = data.numContours;
  polygon.shapeHint = data.shapeHint;
  polygon.attributeSet = Retain(data.generalPolygonAttributeSet);
  return true;
}

// Builds the new contents aside and swaps them in: the old references are
// released only once the new ones are held, so passing the polygon's own
// sets (or vertices read back from it) is safe, and a failure leaves the
// polygon as it was. Vertices that fit the polygon's room go there.
bool Assign(GeneralPolygon& polygon, const TQ3GeneralPolygonData& data) {
  if (!Valid(data)) return false;
  const std::size_t total = VertexTotal(data);
  if (total > 0xFFFFFFFFu) return false;
  TQ3Vertex3D* staged = new (std::nothrow) TQ3Vertex3D[total];
  TQ3Uns32* lengths = data.numContours > 1 ? new (std::nothrow) TQ3Uns32[data.numContours] : nullptr;
  unsigned char* heapStore = nullptr;
  if (total > polygon.room) {
    heapStore = static_cast<unsigned char*>(AllocateNoThrow(GeneralPolygon::kVertexBytes * total));
  }
  if (staged == nullptr || (data.numContours > 1 && lengths == nullptr) || (total > polygon.room && heapStore == nullptr)) {
    delete[] staged;
    delete[] lengths;
    Free(heapStore);
    return false;
  }
  CopyContours(data, staged, lengths);
  for (std::size_t v = 0; v < total; ++v) Retain(staged[v].attributeSet);
  TQ3AttributeSet set = Retain(data.generalPolygonAttributeSet);
  // Every new reference is held: the old ones may go now, whatever they share.
  TQ3AttributeSet* oldSets = polygon.Sets();
  for (TQ3Uns32 v = 0; v < polygon.vertexCount; ++v) Release(oldSets[v]);
  if (!polygon.InRoom()) Free(polygon.Store());
  polygon.vertexCount = static_cast<TQ3Uns32>(total);
  if (heapStore != nullptr) polygon.SetOutsideStore(heapStore);
  TQ3AttributeSet* sets = polygon.Sets();
  TQ3Point3D* points = polygon.Points();
  for (std::size_t v = 0; v < total; ++v) {
    sets[v] = staged[v].attributeSet;
    points[v] = staged[v].point;
  }
  delete[] staged;
  delete[] polygon.contourLengths;
  polygon.contourLengths = lengths;
  polygon.contourCount = data.numContours;
  std::swap(set, polygon.attributeSet);
  polygon.shapeHint = data.shapeHint;
  Release(set);
  return true;
}

void Empty(TQ3GeneralPolygonData& data) {
  if (data.contours != nullptr) {
    for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
      TQ3GeneralPolygonContourData& contour = data.contours[c];
      if (contour.vertices == nullptr) continue;
      for (TQ3Uns32 v = 0; v < contour.numVertices; ++v) Release(contour.vertices[v].attributeSet);
      delete[] contour.vertices;
    }
    delete[] data.contours;
  }
  Release(data.generalPolygonAttributeSet);
  data = TQ3GeneralPolygonData{};
}

bool Fill(const GeneralPolygon& polygon, TQ3GeneralPolygonData& out) {
  const TQ3Uns32 count = polygon.ContourCount();
  TQ3GeneralPolygonData data{};
  try {
    data.contours = new TQ3GeneralPolygonContourData[count]();
    data.numContours = count;
    std::size_t first = 0;
    for (TQ3Uns32 c = 0; c < count; ++c) {
      const TQ3Uns32 length = polygon.ContourLength(c);
      data.contours[c].vertices = new TQ3Vertex3D[length];
      data.contours[c].numVertices = length;
      for (TQ3Uns32 v = 0; v < length; ++v) {
        data.contours[c].vertices[v] = TQ3Vertex3D{polygon.Points()[first + v], Retain(polygon.Sets()[first + v])};
      }
      first += length;
    }
  } catch (...) {
    Empty(data);  // releases exactly what was retained so far
    return false;
  }
  data.shapeHint = polygon.shapeHint;
  data.generalPolygonAttributeSet = Retain(polygon.attributeSet);
  out = data;
  return true;
}

}  // namespace

}  // namespace q3

using q3::GeneralPolygon;

extern "C" {

QD3D_API TQ3GeometryObject QD3D_CALL Q3GeneralPolygon_New(const TQ3GeneralPolygonData* data) {
  if (data == nullptr || !q3::Valid(*data)) return nullptr;
  const std::size_t total = q3::VertexTotal(*data);
  if (total > 0xFFFFFFFFu) return nullptr;
  GeneralPolygon* polygon = GeneralPolygon::New(static_cast<TQ3Uns32>(total));
  if (polygon != nullptr && !q3::Initialise(*polygon, *data, static_cast<TQ3Uns32>(total))) {
    q3::Release(polygon);
    return nullptr;
  }
  return polygon;
}

QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_GetData(TQ3GeometryObject polygon, TQ3GeneralPolygonData* data) {
  GeneralPolygon* p = q3::As<GeneralPolygon>(polygon);
  return p != nullptr && data != nullptr && q3::Fill(*p, *data) ? kQ3Success : kQ3Failure;
}

QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_SetData(TQ3GeometryObject polygon,
                                                      const TQ3GeneralPolygonData* data) {
  GeneralPolygon* p = q3::As<GeneralPolygon>(polygon);
  return p != nullptr && data != nullptr && q3::Assign(*p, *data) ? kQ3Success : kQ3Failure;
}

QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_EmptyData(TQ3GeneralPolygonData* data) {
  if (data == nullptr) return kQ3Failure;
  q3::Empty(*data);
  return kQ3Success;
}

}  // extern "C"
