// The IndexedFaceSet builder and SplitFaces. Cost stays linear in
// the corners: corners are grouped into fans once, and each fan's smooth-edge
// sum is taken once and shared by its corners. Nothing here throws: a set
// that runs out reports it and stops where it is, keeping what it added.
#include "QD3DFaceSets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>

#include "BlockStarts.h"
#include "BoundValueFields.h"
#include "CornerFans.h"
#include "FaceBinding.h"
#include "FaceEdges.h"
#include "MemoryBudget.h"
#include "Parallel.h"
#include "QD3DAppearance.h"
#include "QD3DFieldAccess.h"
#include "QD3DRef.h"
#include "QD3DTraverser.h"
#include "ScratchVector.h"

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

// What the faces' or corners' own values change: a Color node's colours
// replace the material's diffuse colour; a VRML 1 face set's materials
// replace the whole material.
enum class FaceLook { Material, Colors, Materials };

// The lists a face set binds to its faces or corners, each by a FaceBinding.
enum BoundList : int { kLookList = 0, kNormalList = 1, kBoundLists = 2 };

// The fields of a face set that shape the result; all must be present.
struct FaceSetFields {
  SFNodeBase* color = nullptr;
  const MFVec3f* points = nullptr;
  const MFInt32* coordIndex = nullptr;
  const MFVec3f* normals = nullptr;  // of a Normal node, when bound
  SFNodeBase* materialValues = nullptr;
  MaterialList materials;
  FaceLook look = FaceLook::Material;
  FaceBinding bindings[kBoundLists];
  bool convex = true;
  float creaseAngle = 0.0f;

  bool AnyPerCorner() const { return bindings[kLookList].PerCorner() || bindings[kNormalList].PerCorner(); }
};

// A VRML 1 face set names its bindings in hidden fields; a VRML 2 one binds
// per face or per vertex through its flag.
FaceBinding ReadBinding(SFNodeBase* faceSet, const char* hiddenBinding, const char* perVertexFlag,
                        const MFInt32* index) {
  FaceBinding binding;
  binding.index = index;
  if (const SFString* word = FindFieldValue<SFString>(faceSet, hiddenBinding)) {
    binding.kind = BindingNamed(word->GetText());
  } else if (perVertexFlag != nullptr) {
    binding.kind = FindFieldValue<SFBool>(faceSet, perVertexFlag)->Get() != 0 ? Binding::PerVertexIndexed
                                                                             : Binding::PerFaceIndexed;
  }
  return binding;
}

void ReadLook(SFNodeBase* faceSet, FaceSetFields& fields) {
  // Any other node in "color" is no colour at all: the material shows.
  if (IsNodeOfType(fields.color, NodeTypeId::Color)) {
    fields.look = FaceLook::Colors;
    fields.bindings[kLookList] =
        ReadBinding(faceSet, "", "colorPerVertex", FindFieldValue<MFInt32>(faceSet, "colorIndex"));
    return;
  }
  fields.materialValues = FindNodeField(faceSet, kMaterialValuesField);
  const SFString* word = FindFieldValue<SFString>(faceSet, kMaterialBindingField);
  const MFInt32* index = FindFieldValue<MFInt32>(faceSet, kMaterialIndexField);
  static const MFInt32 kNoIndex;
  if (fields.materialValues != nullptr && word != nullptr) {
    fields.look = FaceLook::Materials;
    fields.bindings[kLookList] = ReadBinding(faceSet, kMaterialBindingField, nullptr, index ? index : &kNoIndex);
  }
}

// A Normal node's vectors replace the computed normals where they reach.
void ReadNormals(SFNodeBase* faceSet, FaceSetFields& fields) {
  SFNodeBase* normal = FindNodeField(faceSet, "normal");
  if (!IsNodeOfType(normal, NodeTypeId::Normal)) return;
  fields.normals = FindFieldValue<MFVec3f>(normal, "vector");
  if (fields.normals == nullptr) return;
  fields.bindings[kNormalList] =
      ReadBinding(faceSet, kNormalBindingField, "normalPerVertex", FindFieldValue<MFInt32>(faceSet, "normalIndex"));
}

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
  fields.coordIndex = FindFieldValue<MFInt32>(faceSet, "coordIndex");
  ReadLook(faceSet, fields);
  ReadNormals(faceSet, fields);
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

// The normal of the face over corners[0, count) by Newell's sums, in double
// precision over the corners taken relative to the first, which keeps
// far-from-origin faces precise; spread scales the zero-area test. False
// when the face has no plane (no area, or NaN coordinates).
bool PlaneNormalOf(const TQ3Point3D* points, const std::uint32_t* corners, std::uint32_t count,
                   TQ3Vector3D& normal) {
  const TQ3Point3D& base = points[corners[0]];
  auto relative = [&](std::uint32_t c, double (&r)[3]) {
    const TQ3Point3D& at = points[corners[c]];
    r[0] = double{at.x} - base.x;
    r[1] = double{at.y} - base.y;
    r[2] = double{at.z} - base.z;
  };
  double n[3] = {0.0, 0.0, 0.0};
  double spread = 0.0;
  double p[3];
  relative(0, p);
  for (std::uint32_t i = 0; i < count; ++i) {
    double q[3];
    relative(i + 1 < count ? i + 1 : 0, q);
    n[0] += (p[1] - q[1]) * (p[2] + q[2]);
    n[1] += (p[2] - q[2]) * (p[0] + q[0]);
    n[2] += (p[0] - q[0]) * (p[1] + q[1]);
    spread += p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0) || !(length > 1e-12 * spread)) return false;
  normal = TQ3Vector3D{static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
                       static_cast<float>(n[2] / length)};
  return true;
}

struct FaceNormal {
  bool hasPlane;
  TQ3Vector3D normal;  // the plane's normal, normalised
};
struct EdgeNormal {
  bool smooth;
  bool sharp;  // two faces, not smooth: a fan ends here
  TQ3Vector3D normal;
};
// A vertex's sum of every smooth edge there, normalised ((1, 0, 0) unless of
// unit length); without smooth edges each face keeps its own normal there.
// At a mixed vertex (smooth and sharp edges) its corners go by fans instead.
struct VertexNormal {
  bool ownFaceNormal = false;
  bool mixed = false;
  TQ3Vector3D normal;
};
// The corners at an edge's two ends in the first face met along it, in that
// face's order (from, then to); kNoCorner until a face is met.
constexpr std::uint32_t kNoCorner = 0xFFFFFFFFu;
struct EdgeCorners {
  std::uint32_t from;
  std::uint32_t to;
};
// The normal of one fan at a mixed vertex, made as a vertex's is from the
// smooth edges of the fan alone.
using FanNormal = VertexNormal;
// One polygon to make: its corners are corners[first, first + count).
struct PolygonCorners {
  std::uint32_t first;
  std::uint32_t count;
  TQ3Vector3D faceNormal;  // the corners' normal where their fan has no smooth edge
  std::int32_t value[kBoundLists];  // per-face value indices, -1 for none
};

// One bound list's value indices: noted per made face (one, or one per
// corner), then gathered per corner in the faces' order.
struct BoundIndices {
  std::vector<std::int32_t> made;
  std::vector<std::uint32_t> madeFirst;  // per made face, when per corner
  std::vector<std::int32_t> corners;     // per corner, when per corner
};

// The last corner set made at a point from given values only, which the
// next corner there with the same values shares: a point's corners in a
// set bound by coordIndex then hold one set, not one each.
struct SharedCorner {
  QD3DRef set;
  std::int32_t normal = -1;
  std::int32_t look = -1;
};

// Where a corner's normal comes from.
enum class CornerNormalFrom { Computed, Given, FaceNormal };

// The faces cut into blocks of this many for MakeFacesInBlocks; per block
// the faces it makes and their corners, then in their place where the
// block's faces and corners start.
constexpr std::size_t kFaceBlock = 4096;
struct FaceBlock {
  std::size_t made = 0;
  std::size_t corners = 0;
  FaceBlock& operator+=(const FaceBlock& other) {
    made += other.made;
    corners += other.corners;
    return *this;
  }
};

// Arrays past this many elements are given back after each face set rather
// than kept for the next.
constexpr std::size_t kKeptElements = 4096;

template <class T, class Allocator>
void Recycle(std::vector<T, Allocator>& v) noexcept {
  if (v.capacity() > kKeptElements) {
    std::vector<T, Allocator>().swap(v);
  } else {
    v.clear();
  }
}

// The passes over faces, edges, points and corners whose elements each
// depend on their inputs alone go over threads from this many elements on,
// at least kElementsPerThread a thread; below, or on one thread, they run
// in place. Each element's arithmetic is the same either way.
constexpr std::size_t kParallelElements = 4096;
constexpr std::size_t kElementsPerThread = 1024;

// work(begin, end) over [0, count). work allocates nothing and throws
// nothing; false only if it did all the same.
template <class Work>
bool ForEachInChunks(std::size_t count, unsigned threads, const Work& work) {
  if (threads <= 1 || count < kParallelElements) {
    work(std::size_t{0}, count);
    return true;
  }
  // By reference: the wrapper takes no heap block.
  return RunInChunks(count, threads, kElementsPerThread, std::cref(work));
}

}  // namespace

// The arrays of one face set, kept by the traverser from one face set to the
// next so that a scene of many small sets does not allocate them each time.
struct FaceSetScratch {
  FaceList faces;
  FaceEdges edges;
  ScratchVector<FaceNormal> faceNormals;  // by made face
  ScratchVector<EdgeNormal> edgeNormals;  // by edge
  std::vector<VertexNormal> vertexNormals;  // by point index, when smoothing
  std::vector<EdgeCorners> edgeCorners;     // by edge, while fans are joined
  CornerFans fans;                          // by corner, when a vertex is mixed
  std::vector<FanNormal> fanNormals;        // by a fan's representative corner
  BoundIndices bound[kBoundLists];
  ScratchVector<PolygonCorners> polygons;     // one per made face, in order
  ScratchVector<std::uint32_t> corners;       // point indices, in each face's corner order
  std::vector<TQ3Vertex3D> polygonVertices;  // one polygon's
  std::vector<QD3DRef> cornerAttributes;    // one polygon's
  std::vector<SharedCorner> pointCorners;   // by point index, with given normals
  // The points read once out of their field, for the face planes.
  ScratchVector<TQ3Point3D> points;
  std::vector<FaceBlock> faceBlocks;  // while faces are made over threads

  void Recycle() noexcept {
    faces.Recycle();
    edges.Recycle(kKeptElements);
    ::Recycle(faceNormals);
    ::Recycle(edgeNormals);
    ::Recycle(vertexNormals);
    ::Recycle(edgeCorners);
    fans.Recycle(kKeptElements);
    ::Recycle(fanNormals);
    for (BoundIndices& list : bound) {
      ::Recycle(list.made);
      ::Recycle(list.madeFirst);
      ::Recycle(list.corners);
    }
    ::Recycle(polygons);
    ::Recycle(corners);
    ::Recycle(polygonVertices);
    ::Recycle(cornerAttributes);
    ::Recycle(pointCorners);
    ::Recycle(points);
    ::Recycle(faceBlocks);
  }
};

void FaceSetScratchDeleter::operator()(FaceSetScratch* scratch) const { delete scratch; }

namespace {

// One call's faces, their edges and the polygons made from them. The edges
// answer everything the polygons need (corners in order, face and corner
// normals) before the first polygon is made, and go then: the host's polygons
// and the edges are never all in memory at once. Each face's normalised
// normal is taken once, and each smooth edge's normal is kept by edge: no
// object per edge.
//
// A corner's normal is its fan's: the faces around its vertex that can be
// reached from its face across smooth edges, never across a sharp or border
// edge. A smooth edge belongs to the one fan at each of its ends that its two
// faces are joined into there, so a fan's sum holds exactly the smooth edges
// between its own faces; sharp and border edges carry no normal, and a fan of
// one face (a flat cap beside smooth sides) keeps that face's own normal.
// Only a mixed vertex, one with smooth and sharp edges, is cut into fans;
// elsewhere the vertex-wide sum is the fans' sum (a vertex whose faces only
// touch at the point, with no sharp edge, keeps one sum for all of them).
// A fan's sum is added in the order of the vertex's edges, as the vertex's
// own is, so a fan that holds every smooth edge gives the same numbers.
class FaceSetBuilder {
public:
  // threads: the most the passes over the set may use.
  FaceSetBuilder(const FaceSetFields& fields, TQ3GroupObject group, FaceSetScratch& scratch, unsigned threads)
      : fields_(fields),
        group_(group),
        given_(fields.bindings[kNormalList].IsBound()),
        threads_(threads),
        s_(scratch) {}

  // Reports a want of memory before the first face and stops there. The
  // scratch's faces are given up once their corners are taken.
  void Build(SFNodeBase* appearance);

private:
  bool MakeRoom();
  void MakeFaces();
  void MakeFacesInBlocks();
  void ReadPoints();
  bool AnyBound() const { return fields_.look != FaceLook::Material || given_; }
  void NoteMadeFace(std::size_t face);
  void NoteValues(BoundList list, std::size_t face);
  CornerNormalFrom GivenNormal(const PolygonCorners& polygon, std::uint32_t corner, TQ3Vector3D& normal) const;
  QD3DRef CornerAttributes(const PolygonCorners& polygon, std::uint32_t corner);
  void LearnFaces();
  void SmoothEdges();
  EdgeNormal SmoothNormalOf(const FaceEdges::Edge& edge) const;
  void GatherPolygons();
  void TakeFaceNormals();
  void GatherValues(std::uint32_t made, PolygonCorners& polygon);
  bool TouchesAMixedVertex(const PolygonCorners& polygon) const;
  void JoinFans(const PolygonCorners& polygon);
  void JoinAcross(std::uint32_t e, std::uint32_t from, std::uint32_t to);
  void ComputeVertexNormals();
  // With kTellMixed, tells too whether the vertex has smooth and sharp
  // edges; without, mixed is false.
  template <bool kTellMixed>
  TQ3Vector3D SumOfSmoothEdges(std::uint32_t point, bool& mixed) const;
  void ComputeFanNormals();
  void AddSmoothEdgesAt(std::uint32_t point);
  const TQ3Vector3D& CornerNormal(const PolygonCorners& polygon, std::uint32_t corner) const;
  void MakePolygons(SFNodeBase* appearance);
  struct MadePolygon;
  unsigned ThreadsForPolygons() const;
  void MakePolygonsInParallel(const QD3DRef& material, TQ3GeneralPolygonShapeHint hint, unsigned threads);
  bool MakeBatch(std::size_t first, std::vector<MadePolygon>& made, const QD3DRef& material,
                 TQ3GeneralPolygonShapeHint hint, unsigned threads);
  void MakeBarePolygons(std::size_t first, std::size_t begin, std::size_t end, TQ3GeneralPolygonShapeHint hint,
                        MadePolygon* made) const;
  QD3DRef ComputedCornerSet(const PolygonCorners& polygon, std::uint32_t corner, bool& lost) const;
  QD3DRef FaceLookAttributes(const QD3DRef& material, std::int32_t value) const;
  void MakePolygon(const PolygonCorners& polygon, const QD3DRef& polygonAttributes,
                   TQ3GeneralPolygonShapeHint hint);
  void PlaceCorners(const PolygonCorners& polygon, TQ3Vertex3D* vertices) const;
  std::int32_t CornerValue(BoundList list, const PolygonCorners& polygon, std::uint32_t corner) const;
  void AddCornerLook(const QD3DRef& set, std::uint32_t corner) const;

  const FaceSetFields& fields_;
  TQ3GroupObject group_;
  bool given_;              // a Normal node's vectors are bound
  bool allGiven_ = true;    // ... and serve every corner
  bool smooth_ = false;     // normals are computed, for all corners or some
  bool anySharp_ = false;  // some edge is sharp: a vertex may be mixed
  bool anyMixed_ = false;  // some vertex is cut into fans
  const unsigned threads_;  // for the passes over faces, edges, points, corners
  FaceSetScratch& s_;
};

void FaceSetBuilder::Build(SFNodeBase* appearance) {
  if (!MakeRoom()) {
    NoteSceneLostToMemory();
    return;
  }
  ReadPoints();
  MakeFaces();
  // Given normals that serve every corner need no smoothing at all.
  smooth_ = !given_ || !allGiven_;
  const std::size_t cornerCount = s_.corners.size();
  s_.faces.Recycle();
  LearnFaces();
  if (smooth_) {
    SmoothEdges();
    ComputeVertexNormals();
  }
  if (anyMixed_) {
    s_.fans.Reset(cornerCount);
    s_.edgeCorners.assign(s_.edgeNormals.size(), EdgeCorners{kNoCorner, kNoCorner});
  }
  GatherPolygons();
  if (anyMixed_) {
    ComputeFanNormals();
  }
  Recycle(s_.edgeNormals);
  Recycle(s_.edgeCorners);
  s_.edges.Recycle(kKeptElements);
  Recycle(s_.faceNormals);
  Recycle(s_.points);
  MakePolygons(appearance);
}

// The room the faces' corners, edges, planes and polygons take, before the
// first face is made: making them cannot then fail for want of memory (the
// normals, fans and polygons' own arrays are taken later, and a failure
// there keeps what was made).
bool FaceSetBuilder::MakeRoom() {
  const FaceList& faces = s_.faces;
  std::size_t made = 0;
  std::size_t corners = 0;
  for (std::size_t f = 0; f < faces.Count(); ++f) {
    if (faces.Size(f) >= 3) {
      ++made;
      corners += faces.Size(f);
    }
  }
  try {
    s_.edges.Reset(fields_.points->Count(), corners);
    s_.corners.reserve(corners);
    s_.polygons.reserve(made);
    s_.faceNormals.reserve(made);
    s_.points.resize(fields_.points->Count());
    s_.faceBlocks.reserve(faces.Count() / kFaceBlock + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Through the field's value objects once, for the planes of every face.
void FaceSetBuilder::ReadPoints() {
  const MFVec3f& points = *fields_.points;
  TQ3Point3D* flat = s_.points.data();
  ForEachInChunks(s_.points.size(), threads_, [&points, flat](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      points.At(static_cast<std::uint32_t>(i)).GetAll(flat[i].x, flat[i].y, flat[i].z);
    }
  });
}

// Faces of fewer than three corners are not made; every point may be used,
// by any number of faces or none.
void FaceSetBuilder::MakeFaces() {
  const FaceList& faces = s_.faces;
  if (!AnyBound() && threads_ > 1 && faces.Count() >= kParallelElements) {
    MakeFacesInBlocks();
    s_.edges.FindEdges(s_.corners.data(), kKeptElements, threads_);
    return;
  }
  for (std::size_t f = 0; f < faces.Count(); ++f) {
    const auto size = static_cast<std::uint32_t>(faces.Size(f));
    if (size < 3) {
      continue;
    }
    const std::int32_t* indices = faces.Indices(f);
    const auto first = static_cast<std::uint32_t>(s_.corners.size());
    for (std::uint32_t c = 0; c < size; ++c) {
      s_.corners.push_back(static_cast<std::uint32_t>(indices[c]));
    }
    s_.edges.AddFace(size);
    s_.polygons.push_back(PolygonCorners{first, size, XAxis(), {-1, -1}});
    if (AnyBound()) {
      NoteMadeFace(f);
    }
  }
  s_.edges.FindEdges(s_.corners.data(), kKeptElements, threads_);
}

// What MakeFaces makes when nothing is bound, over threads: each block
// counts its made faces and corners, then places them where the blocks
// before it end. All the room was taken by MakeRoom.
void FaceSetBuilder::MakeFacesInBlocks() {
  const FaceList& faces = s_.faces;
  std::vector<FaceBlock>& blocks = s_.faceBlocks;  // room taken by MakeRoom
  blocks.resize((faces.Count() + kFaceBlock - 1) / kFaceBlock);
  const FaceBlock start = CountBlockStarts(blocks, threads_, [&faces](std::size_t b) {
    FaceBlock counted;
    for (std::size_t f = b * kFaceBlock; f < std::min(faces.Count(), (b + 1) * kFaceBlock); ++f) {
      if (faces.Size(f) >= 3) {
        ++counted.made;
        counted.corners += faces.Size(f);
      }
    }
    return counted;
  });
  s_.corners.resize(start.corners);
  s_.polygons.resize(start.made);
  s_.edges.AddCorners(start.corners);
  const auto place = [this, &faces, &blocks](std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) {
      std::size_t made = blocks[b].made;
      auto first = static_cast<std::uint32_t>(blocks[b].corners);
      for (std::size_t f = b * kFaceBlock; f < std::min(faces.Count(), (b + 1) * kFaceBlock); ++f) {
        const auto size = static_cast<std::uint32_t>(faces.Size(f));
        if (size < 3) continue;
        const std::int32_t* indices = faces.Indices(f);
        for (std::uint32_t c = 0; c < size; ++c) s_.corners[first + c] = static_cast<std::uint32_t>(indices[c]);
        s_.edges.PlaceFace(first, size);
        s_.polygons[made++] = PolygonCorners{first, size, XAxis(), {-1, -1}};
        first += size;
      }
    }
  };
  RunInChunks(blocks.size(), threads_, 1, std::cref(place));
}

// The value indices of face number face (counted in coordIndex, the faces
// too small to make included), noted in the order the faces are made.
void FaceSetBuilder::NoteMadeFace(std::size_t face) {
  for (int list = 0; list < kBoundLists; ++list) {
    if (fields_.bindings[list].IsBound()) NoteValues(static_cast<BoundList>(list), face);
  }
}

void FaceSetBuilder::NoteValues(BoundList list, std::size_t face) {
  const FaceBinding& binding = fields_.bindings[list];
  BoundIndices& noted = s_.bound[list];
  const std::uint32_t normalCount = fields_.normals != nullptr ? fields_.normals->Count() : 0;
  const auto served = [normalCount](std::int32_t value) {
    return value >= 0 && static_cast<std::uint32_t>(value) < normalCount;
  };
  if (!binding.PerCorner()) {
    noted.made.push_back(binding.ForFace(static_cast<std::int32_t>(face)));
    if (list == kNormalList) allGiven_ = allGiven_ && served(noted.made.back());
    return;
  }
  noted.madeFirst.push_back(static_cast<std::uint32_t>(noted.made.size()));
  const std::int32_t* indices = s_.faces.Indices(face);
  const std::uint32_t* positions = s_.faces.Positions(face);
  for (std::size_t c = 0; c < s_.faces.Size(face); ++c) {
    // Face number face starts after as many separators.
    const auto ordinal = static_cast<std::uint32_t>(positions[c] - face);
    noted.made.push_back(binding.ForCorner(positions[c], indices[c], ordinal));
    if (list == kNormalList) allGiven_ = allGiven_ && served(noted.made.back());
  }
}

void FaceSetBuilder::LearnFaces() {
  s_.faceNormals.resize(s_.polygons.size());
  const auto learn = [this](std::size_t begin, std::size_t end) {
    for (std::size_t f = begin; f < end; ++f) {
      const PolygonCorners& polygon = s_.polygons[f];
      FaceNormal normal{false, XAxis()};
      TQ3Vector3D plane;
      if (PlaneNormalOf(s_.points.data(), s_.corners.data() + polygon.first, polygon.count, plane)) {
        normal.hasPlane = true;
        Q3Vector3D_Normalize(&plane, &normal.normal);
      }
      s_.faceNormals[f] = normal;
    }
  };
  ForEachInChunks(s_.polygons.size(), threads_, learn);
}

void FaceSetBuilder::SmoothEdges() {
  const std::size_t count = s_.edges.EdgeCount();
  s_.edgeNormals.resize(count);
  std::atomic<bool> anySharp{false};
  const auto smooth = [this, &anySharp](std::size_t begin, std::size_t end) {
    bool sharp = false;
    for (std::size_t e = begin; e < end; ++e) {
      s_.edgeNormals[e] = SmoothNormalOf(s_.edges.EdgeAt(static_cast<std::uint32_t>(e)));
      sharp |= s_.edgeNormals[e].sharp;
    }
    if (sharp) anySharp.store(true, std::memory_order_relaxed);
  };
  ForEachInChunks(count, threads_, smooth);
  anySharp_ = anySharp.load(std::memory_order_relaxed);
}

EdgeNormal FaceSetBuilder::SmoothNormalOf(const FaceEdges::Edge& edge) const {
  EdgeNormal result{false, false, XAxis()};
  if (edge.face[1] == FaceEdges::kNone) {
    return result;  // a border edge
  }
  const FaceNormal& face1 = s_.faceNormals[edge.face[0]];
  const FaceNormal& face2 = s_.faceNormals[edge.face[1]];
  result.sharp = true;
  if (!face1.hasPlane || !face2.hasPlane) {
    return result;
  }
  result.smooth = SmoothNormalBetween(face1.normal, face2.normal, fields_.creaseAngle, result.normal);
  result.sharp = !result.smooth;
  return result;
}

// Each point's sum is taken once, whatever number of corners it has; a
// point no face uses has no edges and costs nothing more.
void FaceSetBuilder::ComputeVertexNormals() {
  const std::uint32_t count = fields_.points->Count();
  s_.vertexNormals.resize(count);
  std::atomic<bool> anyMixed{false};
  const auto compute = [this, &anyMixed](std::size_t begin, std::size_t end) {
    bool someMixed = false;
    for (std::size_t i = begin; i < end; ++i) {
      const auto point = static_cast<std::uint32_t>(i);
      // Without a sharp edge anywhere no vertex is mixed: the plain sum will do.
      bool mixed = false;
      const TQ3Vector3D sum =
          anySharp_ ? SumOfSmoothEdges<true>(point, mixed) : SumOfSmoothEdges<false>(point, mixed);
      VertexNormal& cached = s_.vertexNormals[i];
      cached.ownFaceNormal = IsNearZero(sum);
      cached.mixed = mixed;
      someMixed = someMixed || mixed;
      Q3Vector3D_Normalize(&sum, &cached.normal);
      if (!IsUnitLength(cached.normal)) {
        cached.normal = XAxis();
      }
    }
    if (someMixed) anyMixed.store(true, std::memory_order_relaxed);
  };
  ForEachInChunks(count, threads_, compute);
  anyMixed_ = anyMixed.load(std::memory_order_relaxed);
}

template <bool kTellMixed>
TQ3Vector3D FaceSetBuilder::SumOfSmoothEdges(std::uint32_t point, bool& mixed) const {
  TQ3Vector3D sum;
  Q3Vector3D_Set(&sum, 0.0f, 0.0f, 0.0f);
  bool smooth = false;
  bool sharp = false;
  // Every edge at the point counts, not only those of one face.
  for (std::uint32_t e = s_.edges.FirstEdgeAt(point); e != FaceEdges::kNone; e = s_.edges.NextEdgeAt(e, point)) {
    const EdgeNormal& normal = s_.edgeNormals[e];
    if (normal.smooth) {
      Q3Vector3D_Add(&sum, &normal.normal, &sum);
    }
    if (kTellMixed) {
      smooth |= normal.smooth;
      sharp |= normal.sharp;
    }
  }
  mixed = smooth && sharp;
  return sum;
}

void FaceSetBuilder::GatherPolygons() {
  TakeFaceNormals();
  if (!AnyBound() && !anyMixed_) {
    return;
  }
  // In face order: the values are gathered and the fans joined one face after another.
  for (std::uint32_t f = 0; f < s_.polygons.size(); ++f) {
    PolygonCorners& polygon = s_.polygons[f];
    if (AnyBound()) {
      GatherValues(f, polygon);
    }
    if (anyMixed_ && TouchesAMixedVertex(polygon)) {
      JoinFans(polygon);
    }
  }
}

// Each polygon's own normal where its face has one of unit length.
void FaceSetBuilder::TakeFaceNormals() {
  const auto take = [this](std::size_t begin, std::size_t end) {
    for (std::size_t f = begin; f < end; ++f) {
      if (s_.faceNormals[f].hasPlane && IsUnitLength(s_.faceNormals[f].normal)) {
        s_.polygons[f].faceNormal = s_.faceNormals[f].normal;
      }
    }
  };
  ForEachInChunks(s_.polygons.size(), threads_, take);
}

bool FaceSetBuilder::TouchesAMixedVertex(const PolygonCorners& polygon) const {
  for (std::uint32_t c = 0; c < polygon.count; ++c) {
    if (s_.vertexNormals[s_.corners[polygon.first + c]].mixed) return true;
  }
  return false;
}

// The value indices noted for made face number made.
void FaceSetBuilder::GatherValues(std::uint32_t made, PolygonCorners& polygon) {
  for (int list = 0; list < kBoundLists; ++list) {
    const FaceBinding& binding = fields_.bindings[list];
    BoundIndices& noted = s_.bound[list];
    if (!binding.IsBound()) continue;
    if (!binding.PerCorner()) {
      polygon.value[list] = noted.made[made];
      continue;
    }
    const std::size_t first = noted.madeFirst[made];
    const std::size_t end = made + 1 < noted.madeFirst.size() ? noted.madeFirst[made + 1] : noted.made.size();
    for (std::uint32_t c = 0; c < polygon.count; ++c) {
      noted.corners.push_back(first + c < end ? noted.made[first + c] : -1);
    }
  }
}

// The face's edge k runs from its corner k to corner k + 1.
void FaceSetBuilder::JoinFans(const PolygonCorners& polygon) {
  for (std::uint32_t k = 0; k < polygon.count; ++k) {
    const std::uint32_t next = k + 1 < polygon.count ? k + 1 : 0;
    JoinAcross(s_.edges.EdgeFrom(polygon.first + k), polygon.first + k, polygon.first + next);
  }
}

// Across a smooth edge, the corners of its two faces at the same end are of
// one fan. An edge has at most two faces (a third face on the same two
// points gets an edge of its own), so each edge joins at most once.
void FaceSetBuilder::JoinAcross(std::uint32_t e, std::uint32_t from, std::uint32_t to) {
  if (!s_.edgeNormals[e].smooth) {
    return;
  }
  EdgeCorners& seen = s_.edgeCorners[e];
  if (seen.from == kNoCorner) {
    seen = EdgeCorners{from, to};
  } else if (s_.corners[seen.from] == s_.corners[from]) {
    s_.fans.Join(seen.from, from);
    s_.fans.Join(seen.to, to);
  } else {
    s_.fans.Join(seen.from, to);
    s_.fans.Join(seen.to, from);
  }
}

// A fan's corners are all at one point, so each fan's sum is added to by
// its point's pass alone, in the order of that point's edges.
void FaceSetBuilder::ComputeFanNormals() {
  s_.fans.Flatten();
  TQ3Vector3D zero;
  Q3Vector3D_Set(&zero, 0.0f, 0.0f, 0.0f);
  s_.fanNormals.assign(s_.corners.size(), FanNormal{false, false, zero});
  const auto add = [this](std::size_t begin, std::size_t end) {
    for (std::size_t point = begin; point < end; ++point) {
      if (s_.vertexNormals[point].mixed) {
        AddSmoothEdgesAt(static_cast<std::uint32_t>(point));
      }
    }
  };
  ForEachInChunks(fields_.points->Count(), threads_, add);
  const auto normalise = [this](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const auto c = static_cast<std::uint32_t>(i);
      if (!s_.vertexNormals[s_.corners[c]].mixed || s_.fans.FanOf(c) != c) {
        continue;
      }
      FanNormal& fan = s_.fanNormals[c];
      const TQ3Vector3D sum = fan.normal;
      fan.ownFaceNormal = IsNearZero(sum);
      Q3Vector3D_Normalize(&sum, &fan.normal);
      if (!IsUnitLength(fan.normal)) {
        fan.normal = XAxis();
      }
    }
  };
  ForEachInChunks(s_.corners.size(), threads_, normalise);
}

// Each smooth edge at the point adds its normal to the fan it lies in there.
void FaceSetBuilder::AddSmoothEdgesAt(std::uint32_t point) {
  for (std::uint32_t e = s_.edges.FirstEdgeAt(point); e != FaceEdges::kNone; e = s_.edges.NextEdgeAt(e, point)) {
    if (!s_.edgeNormals[e].smooth || s_.edgeCorners[e].from == kNoCorner) {
      continue;
    }
    const EdgeCorners& ends = s_.edgeCorners[e];
    const std::uint32_t corner = s_.corners[ends.from] == point ? ends.from : ends.to;
    TQ3Vector3D& sum = s_.fanNormals[s_.fans.FanOf(corner)].normal;
    Q3Vector3D_Add(&sum, &s_.edgeNormals[e].normal, &sum);
  }
}

const TQ3Vector3D& FaceSetBuilder::CornerNormal(const PolygonCorners& polygon, std::uint32_t corner) const {
  const VertexNormal& atVertex = s_.vertexNormals[s_.corners[corner]];
  const VertexNormal& normal = anyMixed_ && atVertex.mixed ? s_.fanNormals[s_.fans.FanOf(corner)] : atVertex;
  return normal.ownFaceNormal ? polygon.faceNormal : normal.normal;
}

// The polygons of one face set go over threads from this many on; each
// thread takes at least kPolygonsPerThread, and they are made and added
// kPolygonBatch at a time, so that the array of made polygons stays small.
constexpr std::size_t kParallelPolygons = 4096;
constexpr std::size_t kPolygonsPerThread = 1024;
constexpr std::size_t kPolygonBatch = std::size_t{1} << 17;
// Bounds of the bytes charged to the read for one polygon (its block with
// its vertex room, its share of the group's list while that doubles) and for
// each corner; well above what they take, so that the estimate is an upper
// bound on every platform.
constexpr std::uint64_t kBytesPerPolygon = 512;
constexpr std::uint64_t kBytesPerCorner = 64;
// A group's list entry, with room for the old and new blocks while it grows.
constexpr std::uint64_t kBytesPerListEntry = 32;

// One polygon of one contour; null when it could not be made.
QD3DRef NewGeneralPolygon(std::uint32_t count, TQ3Vertex3D* vertices, TQ3AttributeSet overall,
                          TQ3GeneralPolygonShapeHint hint) {
  TQ3GeneralPolygonContourData contour;
  contour.numVertices = count;
  contour.vertices = vertices;
  TQ3GeneralPolygonData data;
  data.numContours = 1;
  data.contours = &contour;
  data.shapeHint = hint;
  data.generalPolygonAttributeSet = overall;
  return QD3DRef::Adopt(Q3GeneralPolygon_New(&data));
}

// What a worker made of one polygon: the polygon without its overall set
// (the calling thread gives it that, the one object all polygons share), and
// whether some of it could not be made. Not done: its chunk stopped short.
struct FaceSetBuilder::MadePolygon {
  QD3DRef polygon;
  bool lost = false;
  bool done = false;
};

void FaceSetBuilder::MakePolygons(SFNodeBase* appearance) {
  // Colours replace the material's diffuse colour, per face here or per
  // corner, and the rest of the material stays on every polygon; bound
  // materials replace it whole.
  const QD3DRef material = MakeAppearanceAttributes(appearance, false);
  const TQ3GeneralPolygonShapeHint hint =
      fields_.convex ? kQ3GeneralPolygonShapeHintConvex : kQ3GeneralPolygonShapeHintConcave;
  const FaceBinding& look = fields_.bindings[kLookList];
  const bool perFace = look.IsBound() && !look.PerCorner();
  const unsigned threads = ThreadsForPolygons();
  if (threads > 1) {
    MakePolygonsInParallel(material, hint, threads);
    return;
  }
  if (given_) {
    s_.pointCorners.resize(fields_.points->Count());
  }
  for (const PolygonCorners& polygon : s_.polygons) {
    const QD3DRef own = perFace ? FaceLookAttributes(material, polygon.value[kLookList]) : QD3DRef();
    MakePolygon(polygon, own ? own : material, hint);
  }
  Recycle(s_.pointCorners);
}

// The threads to make the polygons with, 1 for serial. Only computed
// normals and the one material (no list bound to faces or corners: given
// normals share corner sets between polygons), and only when the outcome
// cannot depend on timing: the creation-failure hook counts creations in the
// order they come, and a memory limit or build cap this set might reach
// (each thread may also hold a piece of the budget it has not used yet) must
// cut it at the same polygon as a serial build would.
unsigned FaceSetBuilder::ThreadsForPolygons() const {
  if (AnyBound() || s_.polygons.size() < kParallelPolygons || Q3Debug_IsCreationFailureArmed()) {
    return 1;
  }
  // The group's list grows as the polygons are added, on the calling thread
  // after each batch rather than between polygons: its new and old blocks
  // count too.
  TQ3Uns32 inGroup = 0;
  if (Q3Group_CountObjects(group_, &inGroup) != kQ3Success) return 1;
  const std::uint64_t listed = std::uint64_t{inGroup} + s_.polygons.size();
  const std::uint64_t bound = kBytesPerPolygon * s_.polygons.size() + kBytesPerCorner * s_.corners.size() +
                              kBytesPerListEntry * listed +
                              std::uint64_t{threads_} * BatchedHostCharges::kPieceBytes;
  return bound <= TheMemoryBudget().RoomToBuild() / 2 ? threads_ : 1;
}

// Workers make the polygons of their chunk, with their corner sets; the
// calling thread gives each its overall set and adds it to the group in face
// order, and alone reports, so the group gets what a serial build gives it.
void FaceSetBuilder::MakePolygonsInParallel(const QD3DRef& material, TQ3GeneralPolygonShapeHint hint,
                                            unsigned threads) {
  std::vector<MadePolygon> made;
  for (std::size_t first = 0; first < s_.polygons.size(); first += kPolygonBatch) {
    if (!MakeBatch(first, made, material, hint, threads)) {
      return;
    }
  }
}

// False when the build stopped: a worker ran out of memory part way.
bool FaceSetBuilder::MakeBatch(std::size_t first, std::vector<MadePolygon>& made, const QD3DRef& material,
                               TQ3GeneralPolygonShapeHint hint, unsigned threads) {
  const std::size_t count = std::min(kPolygonBatch, s_.polygons.size() - first);
  made.clear();
  made.resize(count);
  const auto work = [this, first, hint, &made](std::size_t begin, std::size_t end) {
    MakeBarePolygons(first, begin, end, hint, made.data());
  };
  // By reference: the wrapper takes no heap block.
  RunInChunks(count, threads, kPolygonsPerThread, std::cref(work));
  for (MadePolygon& one : made) {
    if (!one.done) {
      NoteSceneLostToMemory();
      return false;  // the rest of the batch goes with the array
    }
    if (one.lost) {
      NoteSceneLostToMemory();
    }
    if (!one.polygon) {
      continue;
    }
    if (material && Q3Geometry_SetAttributeSet(one.polygon.Get(), material.Get()) != kQ3Success) {
      NoteSceneLostToMemory();  // cannot happen: a polygon takes any set
    }
    AddToGroup(group_, one.polygon.Get());
    one.polygon.Reset();
  }
  return true;
}

// On a worker: touches no object another thread sees, reports nothing; its
// blocks are charged to the read a piece at a time.
void FaceSetBuilder::MakeBarePolygons(std::size_t first, std::size_t begin, std::size_t end,
                                      TQ3GeneralPolygonShapeHint hint, MadePolygon* made) const {
  const BatchedHostCharges charges(TheMemoryBudget());
  std::vector<TQ3Vertex3D> vertices;
  std::vector<QD3DRef> sets;
  for (std::size_t i = begin; i < end; ++i) {
    const PolygonCorners& polygon = s_.polygons[first + i];
    vertices.resize(polygon.count);
    sets.resize(polygon.count);
    PlaceCorners(polygon, vertices.data());
    bool lost = false;
    for (std::uint32_t c = 0; c < polygon.count; ++c) {
      sets[c] = ComputedCornerSet(polygon, polygon.first + c, lost);
      vertices[c].attributeSet = sets[c].Get();
    }
    made[i].polygon = NewGeneralPolygon(polygon.count, vertices.data(), nullptr, hint);
    made[i].lost = lost || !made[i].polygon;
    made[i].done = true;
    for (QD3DRef& set : sets) {
      set.Reset();
    }
  }
}

// A corner's set when normals are computed and no list is bound: what
// CornerAttributes makes then, with the failure told rather than reported.
QD3DRef FaceSetBuilder::ComputedCornerSet(const PolygonCorners& polygon, std::uint32_t corner, bool& lost) const {
  QD3DRef set = QD3DRef::Adopt(Q3AttributeSet_New());
  if (!set) {
    lost = true;
    return set;
  }
  const TQ3Vector3D& normal = smooth_ ? CornerNormal(polygon, corner) : polygon.faceNormal;
  if (Q3AttributeSet_Add(set.Get(), kQ3AttributeTypeNormal, &normal) != kQ3Success) lost = true;
  return set;
}

// The face's own set; nothing when the face has no value of the list (the
// material is used as it is).
QD3DRef FaceSetBuilder::FaceLookAttributes(const QD3DRef& material, std::int32_t value) const {
  if (!material) {
    return QD3DRef();
  }
  if (fields_.look == FaceLook::Materials) {
    return fields_.materials.MakeAttributes(value);
  }
  TQ3ColorRGB diffuse;
  if (!FindColor(fields_.color, value, diffuse)) {
    return QD3DRef();
  }
  QD3DRef set = QD3DRef::Adopt(Q3Object_Duplicate(material.Get()));
  if (!set || Q3AttributeSet_Add(set.Get(), kQ3AttributeTypeDiffuseColor, &diffuse) != kQ3Success) {
    NoteSceneLostToMemory();
  }
  return set;
}

void FaceSetBuilder::MakePolygon(const PolygonCorners& polygon, const QD3DRef& polygonAttributes,
                                 TQ3GeneralPolygonShapeHint hint) {
  s_.polygonVertices.resize(polygon.count);
  s_.cornerAttributes.resize(polygon.count);
  PlaceCorners(polygon, s_.polygonVertices.data());
  for (std::uint32_t c = 0; c < polygon.count; ++c) {
    s_.cornerAttributes[c] = CornerAttributes(polygon, polygon.first + c);
    s_.polygonVertices[c].attributeSet = s_.cornerAttributes[c].Get();
  }
  QD3DRef made = NewGeneralPolygon(polygon.count, s_.polygonVertices.data(), polygonAttributes.Get(), hint);
  if (made) {
    AddToGroup(group_, made.Get());
  } else {
    NoteSceneLostToMemory();  // a polygon of three corners or more
  }
  for (QD3DRef& set : s_.cornerAttributes) {
    set.Reset();
  }
}

// The corners' points; their sets are left to the caller.
void FaceSetBuilder::PlaceCorners(const PolygonCorners& polygon, TQ3Vertex3D* vertices) const {
  for (std::uint32_t c = 0; c < polygon.count; ++c) {
    TQ3Point3D& point = vertices[c].point;
    fields_.points->At(s_.corners[polygon.first + c]).GetAll(point.x, point.y, point.z);
  }
}

// The corner's given normal where the list has one for it, else the
// computed one; and its own values of the look.
QD3DRef FaceSetBuilder::CornerAttributes(const PolygonCorners& polygon, std::uint32_t corner) {
  TQ3Vector3D given;
  const CornerNormalFrom from = given_ ? GivenNormal(polygon, corner, given) : CornerNormalFrom::Computed;
  const bool looks = fields_.bindings[kLookList].PerCorner();
  const std::int32_t look = looks ? s_.bound[kLookList].corners[corner] : -1;
  SharedCorner* shared = from == CornerNormalFrom::Given ? &s_.pointCorners[s_.corners[corner]] : nullptr;
  const std::int32_t normal = shared != nullptr ? CornerValue(kNormalList, polygon, corner) : -1;
  if (shared != nullptr && shared->set && shared->normal == normal && shared->look == look) {
    return QD3DRef::Retain(shared->set.Get());
  }
  QD3DRef set = QD3DRef::Adopt(Q3AttributeSet_New());
  if (!set) {
    NoteSceneLostToMemory();
    return set;
  }
  if (from == CornerNormalFrom::Computed) {
    // Without smoothing (every corner was to be served) no normal was computed.
    given = smooth_ ? CornerNormal(polygon, corner) : polygon.faceNormal;
  }
  if (Q3AttributeSet_Add(set.Get(), kQ3AttributeTypeNormal, &given) != kQ3Success) NoteSceneLostToMemory();
  if (looks) {
    AddCornerLook(set, corner);
  }
  if (shared != nullptr) {
    *shared = SharedCorner{QD3DRef::Retain(set.Get()), normal, look};
  }
  return set;
}

std::int32_t FaceSetBuilder::CornerValue(BoundList list, const PolygonCorners& polygon, std::uint32_t corner) const {
  return fields_.bindings[list].PerCorner() ? s_.bound[list].corners[corner] : polygon.value[list];
}

// Of unit length: a zero vector has no direction, and the face's own
// normal stands in for it.
CornerNormalFrom FaceSetBuilder::GivenNormal(const PolygonCorners& polygon, std::uint32_t corner,
                                             TQ3Vector3D& normal) const {
  const std::int32_t value = CornerValue(kNormalList, polygon, corner);
  if (value < 0 || static_cast<std::uint32_t>(value) >= fields_.normals->Count()) {
    return CornerNormalFrom::Computed;
  }
  const SFVec3f& vector = fields_.normals->At(static_cast<std::uint32_t>(value));
  Q3Vector3D_Set(&normal, vector.GetComponent(0), vector.GetComponent(1), vector.GetComponent(2));
  if (IsNearZero(normal)) {
    normal = polygon.faceNormal;
    return CornerNormalFrom::FaceNormal;
  }
  if (Q3Vector3D_Length(&normal) != 1.0f) {
    const TQ3Vector3D given = normal;
    Q3Vector3D_Normalize(&given, &normal);
  }
  return CornerNormalFrom::Given;
}

// When its value index names a value of the list.
void FaceSetBuilder::AddCornerLook(const QD3DRef& set, std::uint32_t corner) const {
  const std::int32_t value = s_.bound[kLookList].corners[corner];
  if (fields_.look == FaceLook::Materials) {
    fields_.materials.AddVarying(set, value);
    return;
  }
  TQ3ColorRGB diffuse;
  if (FindColor(fields_.color, value, diffuse) &&
      Q3AttributeSet_Add(set.Get(), kQ3AttributeTypeDiffuseColor, &diffuse) != kQ3Success) {
    NoteSceneLostToMemory();
  }
}

}  // namespace

void FaceList::Recycle() noexcept {
  ::Recycle(indices_);
  ::Recycle(positions_);
  ::Recycle(firsts_);
}

// A pass of its own, so that the split without positions pays nothing for them.
void KeepPositions(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces) {
  faces.positions_.reserve(faces.indices_.size());
  for (std::uint32_t i = 0; i < coordIndex.Count(); ++i) {
    const std::int32_t index = coordIndex.At(i).Get();
    if (index >= 0 && static_cast<std::uint32_t>(index) < points.Count()) {
      faces.positions_.push_back(i);
    }
  }
}

namespace {

// coordIndex cut into blocks of this many entries for a split over threads.
constexpr std::size_t kSplitBlock = 4096;

// What one block of coordIndex holds: separators and kept indices, then where
// its faces and its kept indices start in the whole.
struct SplitBlock {
  std::size_t separators = 0;
  std::size_t kept = 0;
  SplitBlock& operator+=(const SplitBlock& other) {
    separators += other.separators;
    kept += other.kept;
    return *this;
  }
};

// In std::size_t: near 2^32 entries a block's end would wrap in 32 bits.
std::uint32_t SplitBlockEnd(std::size_t block, std::uint32_t count) {
  return static_cast<std::uint32_t>(std::min<std::size_t>((block + 1) * kSplitBlock, count));
}

// The counts of each block, then each block's starts in place of them; the totals.
SplitBlock CountSplitBlocks(const MFInt32& coordIndex, std::uint32_t pointCount, std::vector<SplitBlock>& blocks,
                            unsigned threads) {
  const std::uint32_t count = coordIndex.Count();
  return CountBlockStarts(blocks, threads, [&coordIndex, pointCount, count](std::size_t b) {
    SplitBlock counted;
    for (auto i = static_cast<std::uint32_t>(b * kSplitBlock); i < SplitBlockEnd(b, count); ++i) {
      const std::int32_t index = coordIndex.At(i).Get();
      counted.separators += index < 0 ? 1 : 0;
      counted.kept += index >= 0 && static_cast<std::uint32_t>(index) < pointCount ? 1 : 0;
    }
    return counted;
  });
}

// The lists of a FaceList, filled as SplitFaces fills them.
struct SplitLists {
  std::vector<std::int32_t>& indices;
  std::vector<std::uint32_t>& positions;
  std::vector<std::uint32_t>& firsts;
};

// Over threads: each block counts its separators and kept indices, and then
// writes its faces' starts and its indices where the blocks before it end,
// which is where the serial split puts them.
bool SplitFacesInBlocks(const MFInt32& coordIndex, const MFVec3f& points, const SplitLists& lists,
                        bool keepPositions, unsigned threads) {
  const std::uint32_t count = coordIndex.Count();
  const std::uint32_t pointCount = points.Count();
  std::vector<SplitBlock> blocks((std::size_t{count} + kSplitBlock - 1) / kSplitBlock);
  const SplitBlock total = CountSplitBlocks(coordIndex, pointCount, blocks, threads);
  lists.firsts.resize(total.separators + 1);
  lists.indices.resize(total.kept);
  if (keepPositions) lists.positions.resize(total.kept);
  lists.firsts[0] = 0;
  const auto fill = [&](std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) {
      const auto block = static_cast<std::uint32_t>(b);
      std::size_t face = blocks[b].separators;
      std::size_t kept = blocks[b].kept;
      for (std::uint32_t i = block * kSplitBlock; i < SplitBlockEnd(block, count); ++i) {
        const std::int32_t index = coordIndex.At(i).Get();
        if (index < 0) {
          lists.firsts[++face] = static_cast<std::uint32_t>(kept);
        } else if (static_cast<std::uint32_t>(index) < pointCount) {
          if (keepPositions) lists.positions[kept] = i;
          lists.indices[kept++] = index;
        }
      }
    }
  };
  return RunInChunks(blocks.size(), threads, 1, std::cref(fill));
}

}  // namespace

bool SplitFaces(const MFInt32& coordIndex, const MFVec3f& points, FaceList& faces, bool keepPositions,
                unsigned threads) {
  faces.indices_.clear();
  faces.positions_.clear();
  faces.firsts_.clear();
  try {
    if (threads > 1 && coordIndex.Count() >= 4 * kSplitBlock) {
      const SplitLists lists{faces.indices_, faces.positions_, faces.firsts_};
      if (SplitFacesInBlocks(coordIndex, points, lists, keepPositions, threads)) return true;
      throw std::bad_alloc();  // the blocks allocate nothing: cannot happen
    }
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
    if (keepPositions) {
      KeepPositions(coordIndex, points, faces);
    }
  } catch (const std::bad_alloc&) {
    faces.indices_.clear();
    faces.positions_.clear();
    faces.firsts_.clear();
    return false;
  }
  return true;
}

void QD3DTraverser::BuildIndexedFaceSet(SFNodeBase* faceSet, SFNodeBase* appearance) {
  FaceSetFields fields;
  if (!ReadFaceSetFields(faceSet, fields)) {
    return;
  }
  if (fields.look == FaceLook::Materials && !fields.materials.Read(appearance, fields.materialValues)) {
    fields.look = FaceLook::Material;  // one material only: the shape's own shows
    fields.bindings[kLookList] = FaceBinding();
  }
  try {
    if (!faceSetScratch) {
      faceSetScratch.reset(new FaceSetScratch);
    }
    // Emptied on every way out: it may hold the last polygon's corner sets.
    struct Emptied {
      FaceSetScratch& scratch;
      ~Emptied() { scratch.Recycle(); }
    } emptied{*faceSetScratch};
    // Read once, so that one set never mixes two counts.
    const unsigned threads = ReadThreadCount();
    if (!SplitFaces(*fields.coordIndex, *fields.points, emptied.scratch.faces, fields.AnyPerCorner(), threads)) {
      NoteSceneLostToMemory();
      return;
    }
    FaceSetBuilder builder(fields, CurrentGroup(), emptied.scratch, threads);
    builder.Build(appearance);
  } catch (const std::bad_alloc&) {
    // Stops here; the polygons already added stay.
    NoteSceneLostToMemory();
  }
}
