// The general polygon functions. Data is checked whole before anything is
// kept (at least one contour, each of at least 3 vertices, attribute sets
// only), so a refused _New or _SetData changes nothing.
#include "GeneralPolygon.h"

#include <utility>

namespace q3 {

Object* GeneralPolygon::Clone() const {
  auto* copy = new GeneralPolygon(*this);
  RetainReferences(*copy);
  return copy;
}

void GeneralPolygon::VisitReferences(ReferenceVisitor& visitor) {
  for (TQ3Vertex3D& vertex : vertices) visitor.Visit(vertex.attributeSet);
  visitor.Visit(attributeSet);
}

TQ3Uns32 GeneralPolygon::ContourCount() const {
  return contourLengths.empty() ? 1 : static_cast<TQ3Uns32>(contourLengths.size());
}

TQ3Uns32 GeneralPolygon::ContourLength(TQ3Uns32 contour) const {
  return contourLengths.empty() ? static_cast<TQ3Uns32>(vertices.size()) : contourLengths[contour];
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

// Builds the new contents aside and swaps them in: the old references are
// released only once the new ones are held, so passing the polygon's own
// sets is safe, and a failure leaves the polygon as it was.
bool Assign(GeneralPolygon& polygon, const TQ3GeneralPolygonData& data) {
  if (!Valid(data)) return false;
  std::vector<TQ3Vertex3D> vertices;
  std::vector<TQ3Uns32> lengths;
  try {
    std::size_t total = 0;
    for (TQ3Uns32 c = 0; c < data.numContours; ++c) total += data.contours[c].numVertices;
    vertices.reserve(total);
    if (data.numContours > 1) lengths.reserve(data.numContours);
    for (TQ3Uns32 c = 0; c < data.numContours; ++c) {
      const TQ3GeneralPolygonContourData& contour = data.contours[c];
      vertices.insert(vertices.end(), contour.vertices, contour.vertices + contour.numVertices);
      if (data.numContours > 1) lengths.push_back(contour.numVertices);
    }
  } catch (...) {
    return false;
  }
  for (TQ3Vertex3D& vertex : vertices) Retain(vertex.attributeSet);
  TQ3AttributeSet set = Retain(data.generalPolygonAttributeSet);
  vertices.swap(polygon.vertices);
  lengths.swap(polygon.contourLengths);
  std::swap(set, polygon.attributeSet);
  polygon.shapeHint = data.shapeHint;
  for (TQ3Vertex3D& vertex : vertices) Release(vertex.attributeSet);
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
        data.contours[c].vertices[v] = polygon.vertices[first + v];
        Retain(data.contours[c].vertices[v].attributeSet);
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
  GeneralPolygon* polygon = q3::Create<GeneralPolygon>();
  if (polygon != nullptr && !q3::Assign(*polygon, *data)) {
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
