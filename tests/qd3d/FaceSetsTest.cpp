// Indexed face sets: faces cut at negative indices, one general polygon per
// face of at least three corners, corner normals from the edges whose faces
// meet below the crease angle, summed per fan of faces around a vertex, and a
// Color node's colours per face or per corner, and a Normal node's vectors in
// place of computed normals where they reach.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "ArmedCreationFailure.h"
#include "EnvironmentVariable.h"
#include "NumberFormat.h"
#include "QD3DFaceSets.h"
#include "SceneTest.h"

namespace {

// Per polygon: its hint and what its attribute set is ("material" for the
// default material, "none", else its diffuse colour), then one line per
// corner: point and normal ("-" for an empty corner set, "none" without one),
// and the corner's diffuse colour when it has one.
std::string Polygons(TQ3GroupObject group) {
  std::string out;
  ObjectList objects(group);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    TQ3GeneralPolygonData data{};
    if (Q3GeneralPolygon_GetData(objects[i], &data) != kQ3Success) {
      out += "not a polygon\n";
      continue;
    }
    out += data.shapeHint == kQ3GeneralPolygonShapeHintConvex ? "convex" : "concave";
    const Attributes look = ReadAttributes(data.generalPolygonAttributeSet);
    if (!look.present) {
      out += " none";
    } else if (look.hasDiffuse && look.diffuse.r == 0.8f && look.diffuse.g == 0.8f && look.diffuse.b == 0.8f) {
      out += " material";
    } else if (look.hasDiffuse) {
      out += " diffuse ";
      AppendTriple(out, look.diffuse.r, look.diffuse.g, look.diffuse.b);
    } else {
      out += " no diffuse";
    }
    out += data.numContours == 1 ? "\n" : " several contours\n";
    const TQ3GeneralPolygonContourData& contour = data.contours[0];
    for (TQ3Uns32 v = 0; v < contour.numVertices; ++v) {
      const TQ3Vertex3D& vertex = contour.vertices[v];
      out += "  ";
      AppendTriple(out, vertex.point.x, vertex.point.y, vertex.point.z);
      const Attributes corner = ReadAttributes(vertex.attributeSet);
      if (!corner.present) {
        out += " none";
      } else if (!corner.hasNormal) {
        out += " -";
      } else {
        out += ' ';
        AppendTriple(out, corner.normal.x, corner.normal.y, corner.normal.z);
      }
      if (corner.hasDiffuse) {
        out += " diffuse ";
        AppendTriple(out, corner.diffuse.r, corner.diffuse.g, corner.diffuse.b);
      }
      out += '\n';
    }
    Q3GeneralPolygon_EmptyData(&data);
  }
  return out;
}

// Per polygon, its corners' sets by number in the order first met: corners
// with the same number hold one set.
std::string Sharing(TQ3GroupObject group) {
  std::map<TQ3AttributeSet, int> numbers;
  std::string out;
  ObjectList objects(group);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    TQ3GeneralPolygonData data{};
    if (Q3GeneralPolygon_GetData(objects[i], &data) != kQ3Success) continue;
    for (TQ3Uns32 v = 0; v < data.contours[0].numVertices; ++v) {
      const TQ3AttributeSet set = data.contours[0].vertices[v].attributeSet;
      out += std::to_string(numbers.emplace(set, static_cast<int>(numbers.size()) + 1).first->second);
      out += v + 1 < data.contours[0].numVertices ? " " : "\n";
    }
    Q3GeneralPolygon_EmptyData(&data);
  }
  return out;
}

SFNode* FaceSet(SFNodeBase* coord, std::initializer_list<std::int32_t> coordIndex, const Fields& more = {}) {
  Fields fields{{"coord", coord}, {"coordIndex", Ints(coordIndex)}};
  for (const auto& field : more) fields.push_back(field);
  return Node(NodeTypeId::IndexedFaceSet, fields);
}

SFNode* SixPoints() {
  return Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 2}});
}

// A cube of edge 2 around the origin, faces wound to face outwards.
SFNode* Cube(float creaseAngle) {
  return FaceSet(Coordinates({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}),
                 {0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 3, 7, 6, 2, -1, 0, 4, 7, 3, -1, 1, 2, 6, 5},
                 {{"creaseAngle", Float(creaseAngle)}});
}

// Three triangles, the middle one without a point and so too small to make:
// face numbers 0, 1 (skipped) and 2. Colours red, green, blue.
SFNode* ColoredFaces(bool perVertex, std::initializer_list<std::int32_t> colorIndex) {
  return FaceSet(SixPoints(), {0, 1, 2, -1, 0, 9, 1, -1, 3, 4, 5},
                 {{"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})}})},
                  {"colorPerVertex", Bool(perVertex)},
                  {"colorIndex", Ints(colorIndex)}});
}

// Two triangles with a Normal node: face normals (0 0 1) and (1 0 0).
SFNode* GivenNormals(bool perVertex, std::initializer_list<Xyz> vectors, std::initializer_list<std::int32_t> normalIndex) {
  return FaceSet(SixPoints(), {0, 1, 2, -1, 3, 4, 5},
                 {{"normal", Node(NodeTypeId::Normal, {{"vector", Points(vectors)}})},
                  {"normalPerVertex", Bool(perVertex)},
                  {"normalIndex", Ints(normalIndex)}});
}

// Two triangles sharing the edge from (0 0 0) to (1 0 0); the second is
// folded down by 0.3 radians: normals (0 0 1) and (0 sin 0.3, cos 0.3).
SFNode* FoldedTriangles(float creaseAngle) {
  const float c = std::cos(0.3f);
  const float s = std::sin(0.3f);
  return FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -c, s}}), {0, 1, 2, -1, 1, 0, 3},
                 {{"creaseAngle", Float(creaseAngle)}});
}

// Three triangles fanned around the origin: the first two flat in z = 0 and
// sharing the edge to (0 1 0), the third sharing the edge to (-1 0 0) with
// the second, folded up by 1.107 radians (normal (0 2 1) normalised). Only
// the flat edge can be smooth below 1.1, and the third face, behind a sharp
// edge, keeps its own normal at the origin either way.
SFNode* FanWithAFlatEdge(float creaseAngle) {
  return FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 2}}),
                 {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4}, {{"creaseAngle", Float(creaseAngle)}});
}

}  // namespace

struct FaceSetCase {
  const char* name;
  std::function<SFNode*()> geometry;
  const char* polygons;
};
void PrintTo(const FaceSetCase& c, std::ostream* out) { *out << c.name; }

class FaceSetCasesTest : public SceneTest, public ::testing::WithParamInterface<FaceSetCase> {};

TEST_P(FaceSetCasesTest, BuildsOnePolygonPerFace) {
  TraverseAll({ShapeOf(GetParam().geometry())});
  EXPECT_EQ(Polygons(scene_), GetParam().polygons);
  EXPECT_EQ(Reports(), "");
}

INSTANTIATE_TEST_SUITE_P(
    FaceSet, FaceSetCasesTest,
    ::testing::Values(
        FaceSetCase{"TwoTrianglesLastUnclosed", [] { return FaceSet(SixPoints(), {0, 1, 2, -1, 3, 4, 5}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"EmptyLastFaceSkipped", [] { return FaceSet(SixPoints(), {0, 1, 2, -1}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"},
        FaceSetCase{"AnyNegativeSeparates", [] { return FaceSet(SixPoints(), {0, 1, 2, -2, 2, 1, 3}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 1 0) (-0.57735 -0.57735 -0.57735)\n  (1 0 0) (-0.57735 -0.57735 -0.57735)\n"
                    "  (0 0 1) (-0.57735 -0.57735 -0.57735)\n"},
        FaceSetCase{"MissingPointDroppedLeavesTooFewCorners",
                    [] { return FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}}), {0, 5, 1}); },
                    ""},
        FaceSetCase{"NoPoints", [] { return FaceSet(Node(NodeTypeId::Coordinate), {0, 1, 2}); }, ""},
        FaceSetCase{"UnusedPointsDoNotShow", [] { return FaceSet(SixPoints(), {3, 4, 5}); },
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        // Faces share the edge of a point pair while it has a free side: the
        // first two faces (flat in z = 0) share one edge of 0-1, the third and
        // fourth (flat in y = 0) a second one, so points 0 and 1 sum both edges.
        FaceSetCase{"ThirdFaceOnAPairStartsAnEdgeOfItsOwn",
                    [] {
                      return FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0},
                                                  {0.5f, 0, 1}, {0.5f, 0, -1}}),
                                     {0, 1, 2, -1, 1, 0, 3, -1, 0, 1, 4, -1, 1, 0, 5}, {{"creaseAngle", Float(0.5f)}});
                    },
                    "convex material\n  (0 0 0) (0 -0.707107 0.707107)\n  (1 0 0) (0 -0.707107 0.707107)\n"
                    "  (0.5 1 0) (0 0 1)\n"
                    "convex material\n  (1 0 0) (0 -0.707107 0.707107)\n  (0 0 0) (0 -0.707107 0.707107)\n"
                    "  (0.5 -1 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 -0.707107 0.707107)\n  (1 0 0) (0 -0.707107 0.707107)\n"
                    "  (0.5 0 1) (0 -1 0)\n"
                    "convex material\n  (1 0 0) (0 -0.707107 0.707107)\n  (0 0 0) (0 -0.707107 0.707107)\n"
                    "  (0.5 0 -1) (0 -1 0)\n"},
        // Two faces that each pass through point 0 twice in a row share the
        // edge from 0 to itself; point 0 counts it once beside the edge 0-1
        // of the first and third faces: (0 -sin 22.5 cos 22.5) there.
        FaceSetCase{"EdgeFromAPointToItselfCountsOnce",
                    [] {
                      return FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {-1, 0, 0}, {0, 0, -1},
                                                  {0.5f, -1, 0}}),
                                     {0, 0, 1, 2, -1, 0, 0, 3, 4, -1, 1, 0, 5}, {{"creaseAngle", Float(2.0f)}});
                    },
                    "convex material\n  (0 0 0) (0 -0.382683 0.92388)\n  (0 0 0) (0 -0.382683 0.92388)\n"
                    "  (1 0 0) (0 0 1)\n  (0.5 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 -0.382683 0.92388)\n  (0 0 0) (0 -0.382683 0.92388)\n"
                    "  (-1 0 0) (0 -1 0)\n  (0 0 -1) (0 -1 0)\n"
                    "convex material\n  (1 0 0) (0 0 1)\n  (0 0 0) (0 -0.382683 0.92388)\n"
                    "  (0.5 -1 0) (0 0 1)\n"},
        FaceSetCase{"NotConvex", [] { return FaceSet(SixPoints(), {0, 1, 2}, {{"convex", Bool(false)}}); },
                    "concave material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"},
        // Given normals: by coordIndex or normalIndex per vertex, by face
        // number or normalIndex per face; normalised, a zero vector the
        // face's normal, and the computed normal where the list falls short.
        FaceSetCase{"NormalNodeWithoutVectorsComputes",
                    [] { return FaceSet(SixPoints(), {0, 1, 2}, {{"normal", Node(NodeTypeId::Normal)}, {"creaseAngle", Float(3)}}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"},
        FaceSetCase{"NormalsPerVertexByCoordIndex", [] { return GivenNormals(true, {{0, 0, 2}, {0, 1, 0}, {0, 0, 0}}, {}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 1 0)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"NormalsPerVertexByNormalIndex",
                    [] { return GivenNormals(true, {{0, 1, 0}, {0, 3, 4}}, {1, 0, 7, -1, 0}); },
                    "convex material\n  (0 0 0) (0 0.6 0.8)\n  (1 0 0) (0 1 0)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (0 1 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"NormalsPerFaceInOrder", [] { return GivenNormals(false, {{0, 1, 0}}, {}); },
                    "convex material\n  (0 0 0) (0 1 0)\n  (1 0 0) (0 1 0)\n  (0 1 0) (0 1 0)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"NormalsPerFaceByNormalIndex", [] { return GivenNormals(false, {{0, 1, 0}, {0, 0, 3}}, {1, 0}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (0 1 0)\n  (0 1 1) (0 1 0)\n  (0 1 2) (0 1 0)\n"},
        // Colours per face: face number i takes colorIndex[i], or colour i
        // when colorIndex is empty; past either list's end the material shows.
        FaceSetCase{"ColorPerFaceInOrder", [] { return ColoredFaces(false, {}); },
                    "convex diffuse (1 0 0)\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex diffuse (0 0 1)\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"ColorPerFaceByColorIndex", [] { return ColoredFaces(false, {1, 2, 0}); },
                    "convex diffuse (0 1 0)\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex diffuse (1 0 0)\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"ColorPerFacePastTheEnds", [] { return ColoredFaces(false, {7, 0}); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"ColorPerFaceOfFewerColorsThanFaces",
                    [] {
                      return FaceSet(SixPoints(), {0, 1, 2, -1, 3, 4, 5},
                                     {{"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}})}})},
                                      {"colorPerVertex", Bool(false)}});
                    },
                    "convex diffuse (1 0 0)\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        // Colours per vertex: each corner takes the colour of its coordinate
        // index, or of colorIndex at the corner's place in coordIndex; the
        // polygon keeps the material. Points 3 to 5 have no colour of the list.
        FaceSetCase{"ColorPerVertexByCoordIndex", [] { return ColoredFaces(true, {}); },
                    "convex material\n  (0 0 0) (0 0 1) diffuse (1 0 0)\n  (1 0 0) (0 0 1) diffuse (0 1 0)\n"
                    "  (0 1 0) (0 0 1) diffuse (0 0 1)\n"
                    "convex material\n  (0 0 1) (1 0 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        // The separators stand at the same places; the last corner is past
        // colorIndex's end and a negative entry names no colour.
        FaceSetCase{"ColorPerVertexByColorIndex",
                    [] { return ColoredFaces(true, {2, 2, 1, -1, 0, 0, 0, -1, 1, -3}); },
                    "convex material\n  (0 0 0) (0 0 1) diffuse (0 0 1)\n  (1 0 0) (0 0 1) diffuse (0 0 1)\n"
                    "  (0 1 0) (0 0 1) diffuse (0 1 0)\n"
                    "convex material\n  (0 0 1) (1 0 0) diffuse (0 1 0)\n  (0 1 1) (1 0 0)\n  (0 1 2) (1 0 0)\n"},
        FaceSetCase{"ColorNodeOfAnotherTypeLeavesTheMaterial",
                    [] {
                      return FaceSet(SixPoints(), {0, 1, 2}, {{"color", Coordinates({{1, 0, 0}})}});
                    },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"},
        FaceSetCase{"FoldAboveTheCreaseAngleStaysSharp", [] { return FoldedTriangles(0.2f); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0.5 1 0) (0 0 1)\n"
                    "convex material\n  (1 0 0) (0 0.29552 0.955337)\n  (0 0 0) (0 0.29552 0.955337)\n"
                    "  (0.5 -0.955337 0.29552) (0 0.29552 0.955337)\n"},
        // The shared corners take the normal halfway between the faces, cos and sin of 0.15.
        FaceSetCase{"FoldBelowTheCreaseAngleIsSmooth", [] { return FoldedTriangles(0.5f); },
                    "convex material\n  (0 0 0) (0 0.149438 0.988771)\n  (1 0 0) (0 0.149438 0.988771)\n"
                    "  (0.5 1 0) (0 0 1)\n"
                    "convex material\n  (1 0 0) (0 0.149438 0.988771)\n  (0 0 0) (0 0.149438 0.988771)\n"
                    "  (0.5 -0.955337 0.29552) (0 0.29552 0.955337)\n"},
        // Faces are smooth at strictly less than the crease angle: at 0 not even flat ones.
        FaceSetCase{"FlatEdgeAtCreaseAngleZeroStaysSharp", [] { return FanWithAFlatEdge(0.0f); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n  (-1 0 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 0.894427 0.447214)\n  (-1 0 0) (0 0.894427 0.447214)\n"
                    "  (0 -1 2) (0 0.894427 0.447214)\n"},
        FaceSetCase{"ASmoothEdgeDoesNotBendAFaceBehindASharpOne", [] { return FanWithAFlatEdge(0.1f); },
                    "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n  (-1 0 0) (0 0 1)\n"
                    "convex material\n  (0 0 0) (0 0.894427 0.447214)\n  (-1 0 0) (0 0.894427 0.447214)\n"
                    "  (0 -1 2) (0 0.894427 0.447214)\n"},
        FaceSetCase{"CoordOfAnotherType", [] { return FaceSet(Node(NodeTypeId::Color), {0, 1, 2}); }, ""},
        FaceSetCase{"NullCoord", [] { return FaceSet(NullNode(), {0, 1, 2}); }, ""}),
    CaseName<FaceSetCase>);

class FaceSetTest : public SceneTest {
protected:
  // Every corner of every polygon, with its normal.
  struct Corner {
    TQ3Point3D point;
    TQ3Vector3D normal;
  };
  std::vector<Corner> Corners() {
    std::vector<Corner> corners;
    ObjectList polygons(scene_);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      TQ3GeneralPolygonData data{};
      if (Q3GeneralPolygon_GetData(polygons[i], &data) != kQ3Success) continue;
      for (TQ3Uns32 v = 0; v < data.contours[0].numVertices; ++v) {
        const TQ3Vertex3D& vertex = data.contours[0].vertices[v];
        corners.push_back({vertex.point, ReadAttributes(vertex.attributeSet).normal});
      }
      Q3GeneralPolygon_EmptyData(&data);
    }
    return corners;
  }
};

TEST_F(FaceSetTest, CubeWithoutCreaseAngleIsFlat) {
  TraverseAll({ShapeOf(Cube(0))});
  const std::vector<Corner> corners = Corners();
  ASSERT_EQ(corners.size(), 24u);
  for (std::size_t face = 0; face < 6; ++face) {
    const TQ3Vector3D& n = corners[face * 4].normal;
    EXPECT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << "face " << face;
    for (std::size_t c = 0; c < 4; ++c) {
      const Corner& corner = corners[face * 4 + c];
      EXPECT_EQ(corner.normal.x, n.x);
      EXPECT_EQ(corner.normal.y, n.y);
      EXPECT_EQ(corner.normal.z, n.z);
      // Outwards: the normal points the way the corner lies along it.
      EXPECT_GT(corner.point.x * n.x + corner.point.y * n.y + corner.point.z * n.z, 0.0f);
    }
  }
}

TEST_F(FaceSetTest, SmoothCubeCornersTakeTheCornerDiagonalOnEveryFace) {
  // The faces meet at pi/2, below 2.0: at each corner three smooth edges add up.
  TraverseAll({ShapeOf(Cube(2.0f))});
  const std::vector<Corner> corners = Corners();
  ASSERT_EQ(corners.size(), 24u);
  const float third = 1.0f / std::sqrt(3.0f);
  for (const Corner& corner : corners) {
    EXPECT_NEAR(corner.normal.x, corner.point.x * third, 1e-6);
    EXPECT_NEAR(corner.normal.y, corner.point.y * third, 1e-6);
    EXPECT_NEAR(corner.normal.z, corner.point.z * third, 1e-6);
  }
}

TEST_F(FaceSetTest, SmoothingStopsAtASharpEdgeAroundAVertex) {
  // Three triangles fanned around the origin O: the first two meet along
  // O-(0 1 0) at 0.1 radians, the last two along O-(-1 0 0.1) at 1.1. Only
  // the first two share the smooth edge's normal at O; the third, beyond the
  // sharp edge, keeps its own normal at every corner.
  TraverseAll({ShapeOf(FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0.1f}, {0, -1, 2}}),
                               {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4}, {{"creaseAngle", Float(0.5f)}}))});
  const std::vector<Corner> corners = Corners();
  ASSERT_EQ(corners.size(), 9u);
  const float l2 = std::sqrt(1.01f);
  const TQ3Vector3D second{0.1f / l2, 0, 1 / l2};
  const float l3 = std::sqrt(5.01f);
  const TQ3Vector3D third{0.1f / l3, 2 / l3, 1 / l3};
  const float ls = std::sqrt(second.x * second.x + (1 + second.z) * (1 + second.z));
  const TQ3Vector3D smooth{second.x / ls, 0, (1 + second.z) / ls};
  auto expectNormal = [&](std::size_t corner, const TQ3Vector3D& n) {
    EXPECT_NEAR(corners[corner].normal.x, n.x, 1e-6) << "corner " << corner;
    EXPECT_NEAR(corners[corner].normal.y, n.y, 1e-6) << "corner " << corner;
    EXPECT_NEAR(corners[corner].normal.z, n.z, 1e-6) << "corner " << corner;
  };
  expectNormal(0, smooth);  // O, on the first two
  expectNormal(3, smooth);
  expectNormal(6, third);
  expectNormal(1, TQ3Vector3D{0, 0, 1});
  expectNormal(2, smooth);  // (0 1 0): on the smooth edge
  expectNormal(4, smooth);
  expectNormal(5, second);  // (-1 0 0.1): only the sharp edge
  expectNormal(7, third);
  expectNormal(8, third);
}

TEST_F(FaceSetTest, BackToBackFacesAreNeverSmoothed) {
  // The same triangle twice, once each way round: opposite normals, 180 degrees apart.
  TraverseAll({ShapeOf(FaceSet(SixPoints(), {0, 1, 2, -1, 2, 1, 0}, {{"creaseAngle", Float(4)}}))});
  EXPECT_EQ(Polygons(scene_),
            "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"
            "convex material\n  (0 1 0) (0 0 -1)\n  (1 0 0) (0 0 -1)\n  (0 0 0) (0 0 -1)\n");
}

// One traversal builds many face sets with the same scratch arrays: each set
// must come out as it does alone, whatever was built before it (smooth or
// flat, larger or smaller, with a Normal node or a failed one).
class FaceSetSequenceTest : public SceneTest {};

TEST_F(FaceSetSequenceTest, EachFaceSetOfATraversalComesOutAsAlone) {
  const std::vector<std::function<SFNode*()>> sets = {
      [] { return Cube(2.0f); },
      [] { return FoldedTriangles(0.5f); },
      [] { return FaceSet(SixPoints(), {0, 1, 2}, {{"normal", Node(NodeTypeId::Normal)}}); },
      [] { return Cube(0.0f); },
      [] { return FaceSet(Node(NodeTypeId::Coordinate), {0, 1, 2}); },
      [] { return FoldedTriangles(0.2f); },
      [] { return Cube(2.0f); },
  };
  std::string alone;
  for (const auto& set : sets) {
    TraverseAll({ShapeOf(set())});
    alone += Polygons(scene_);
  }
  SFNode* group = Node(NodeTypeId::Group);
  for (const auto& set : sets) group->AddChild(ShapeOf(set()), HandBuiltNodes());
  TraverseAll({group});
  EXPECT_EQ(Polygons(scene_), alone);
  EXPECT_EQ(Reports(), "");
}

// ---- Over threads ------------------------------------------------------------------

// A bumpy height field of n by n quads, each cut into two triangles: 2 n^2
// polygons, past the count from which they are made over threads, over more
// points and edges than that too. At crease angle 0.5 some of its edges are
// smooth and some sharp. Coloured: a colour per point, and in every 97th
// triangle a corner that names no point (dropped: the triangle is not made).
SFNode* Terrain(int n, bool coloured = false) {
  auto* points = new MFVec3f();
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float height = std::sin(0.7f * static_cast<float>(i)) * std::cos(0.45f * static_cast<float>(j));
      points->Add(SFVec3f(static_cast<float>(i), static_cast<float>(j), (i * j) % 5 == 0 ? 0.0f : height));
    }
  }
  auto* coordIndex = new MFInt32();
  const auto at = [n](int i, int j) { return SFInt32(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const SFInt32 missing = coloured && (j * n + i) % 97 == 0 ? SFInt32(1 << 30) : at(i + 1, j + 1);
      for (const SFInt32& index : {at(i, j), at(i + 1, j), missing, SFInt32(-1), at(i, j), at(i + 1, j + 1),
                                   at(i, j + 1), SFInt32(-1)}) {
        coordIndex->Add(index);
      }
    }
  }
  Fields fields{{"coord", Node(NodeTypeId::Coordinate, {{"point", points}})},
                {"coordIndex", coordIndex},
                {"creaseAngle", Float(0.5f)}};
  if (coloured) {
    fields.push_back({"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})}})});
    fields.push_back({"colorPerVertex", Bool(true)});
  }
  return Node(NodeTypeId::IndexedFaceSet, fields);
}

constexpr int kTerrainSize = 64;  // 8192 polygons over 4225 points
constexpr std::size_t kTerrainPolygons = 2 * kTerrainSize * kTerrainSize;

class FaceSetThreadsTest : public SceneTest {
protected:
  // The exact dump, which corners share sets, and the reports of the
  // terrain read with threads.
  std::string Build(const char* threads, bool coloured = false, int size = kTerrainSize) {
    const EnvironmentVariable variable("TESSARO_THREADS", threads);
    TheErrorManager().ClearReports();
    TraverseAll({ShapeOf(Terrain(size, coloured), MaterialAppearance({{"shininess", Float(0.25f)}}))});
    return DumpSceneTextExact(scene_, lights_) + "\f" + Sharing(scene_) + "\f" + Reports();
  }
};

TEST_F(FaceSetThreadsTest, ALargeSetGivesTheSameGroupOnAnyThreadCount) {
  const std::string serial = Build("1");
  EXPECT_EQ(CountObjectsStartingWith(serial, "general polygon"), kTerrainPolygons) << serial.substr(0, 400);
  for (const char* threads : {"2", "3", "4", "16", ""}) {
    EXPECT_EQ(Build(threads), serial) << "TESSARO_THREADS=" << threads;
  }
  // The one material is every polygon's, held once by each.
  ObjectList polygons(scene_);
  ASSERT_EQ(polygons.size(), kTerrainPolygons);
  TQ3AttributeSet material = nullptr;
  ASSERT_EQ(Q3Geometry_GetAttributeSet(polygons[0], &material), kQ3Success);
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    TQ3AttributeSet set = nullptr;
    Q3Geometry_GetAttributeSet(polygons[i], &set);
    EXPECT_EQ(set, material) << "polygon " << i;
    Q3Object_Dispose(set);
  }
  EXPECT_EQ(Q3Debug_GetReferenceCount(material), kTerrainPolygons + 1);
  Q3Object_Dispose(material);
}

// Past 2^17 polygons the threads make them in more than one batch, the
// last one short.
TEST_F(FaceSetThreadsTest, ASetOfSeveralBatchesGivesTheSameGroupOnAnyThreadCount) {
  constexpr int kSize = 300;  // 180000 polygons
  const std::string serial = Build("1", false, kSize);
  EXPECT_EQ(CountObjectsStartingWith(serial, "general polygon"), std::size_t{2 * kSize * kSize});
  EXPECT_EQ(Build("4", false, kSize), serial);
}

// Colours per corner: the polygons are made on the calling thread, the faces,
// edges and points before them over threads.
TEST_F(FaceSetThreadsTest, ALargeColouredSetGivesTheSameGroupOnAnyThreadCount) {
  const std::string serial = Build("1", true);
  const std::size_t dropped = (kTerrainPolygons / 2 + 96) / 97;
  EXPECT_EQ(CountObjectsStartingWith(serial, "general polygon"), kTerrainPolygons - dropped) << serial.substr(0, 400);
  EXPECT_NE(serial.find("diffuse"), std::string::npos) << serial.substr(0, 2000);
  for (const char* threads : {"2", "3", "16", ""}) {
    EXPECT_EQ(Build(threads, true), serial) << "TESSARO_THREADS=" << threads;
  }
}

// With the creation hook armed the polygons are made in order on the calling
// thread, so the same creation fails whatever the thread count: a corner
// set, a polygon, or every creation from one of them on.
TEST_F(FaceSetThreadsTest, AnArmedCreationHookFailsTheSameCreationOnAnyThreadCount) {
  // The material's set comes first; then four per polygon.
  const unsigned long polygonsStart = 1;
  for (const unsigned long skip : {polygonsStart + 4 * 1500 + 1, polygonsStart + 4 * 3000 + 3}) {
    for (const unsigned long count : {1UL, ~0UL}) {
      std::string serial, threaded;
      {
        const ArmedCreationFailure armed(skip, count);
        serial = Build("1");
      }
      {
        const ArmedCreationFailure armed(skip, count);
        threaded = Build("4");
      }
      EXPECT_NE(serial.find("Insufficient memory"), std::string::npos) << "a creation failed";
      EXPECT_EQ(threaded, serial) << "skip " << skip << ", count " << count;
    }
  }
}

// ---- Shared corner sets ------------------------------------------------------------

namespace {

SFNode* TwoColouredTriangles(std::initializer_list<std::int32_t> colorIndex) {
  return FaceSet(SixPoints(), {0, 2, 4, -1, 0, 4, 3},
                 {{"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}, {0, 1, 0}})}})},
                  {"colorIndex", Ints(colorIndex)}});
}

}  // namespace

class SharedCornerSetsTest : public SceneTest, public ::testing::WithParamInterface<FaceSetCase> {};

TEST_P(SharedCornerSetsTest, CornersOfEqualValuesAtAPointHoldOneSet) {
  TraverseAll({ShapeOf(GetParam().geometry())});
  EXPECT_EQ(Sharing(scene_), GetParam().polygons);
  EXPECT_EQ(Reports(), "");
}

INSTANTIATE_TEST_SUITE_P(
    FaceSet, SharedCornerSetsTest,
    testing::Values(
        // Every corner at a vertex takes the vertex's normal: one set a point.
        FaceSetCase{"SmoothCube", [] { return Cube(2.0f); }, "1 2 3 4\n5 6 7 8\n1 4 6 5\n2 8 7 3\n1 5 8 2\n4 3 7 6\n"},
        // Three faces meet at each vertex, each with a normal of its own.
        FaceSetCase{"FlatCubeSharesNothing", [] { return Cube(0.0f); },
                    "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n17 18 19 20\n21 22 23 24\n"},
        // The fold's two shared points have one normal on both faces.
        FaceSetCase{"SmoothFold", [] { return FoldedTriangles(0.5f); }, "1 2 3\n2 1 4\n"},
        FaceSetCase{"SharpFold", [] { return FoldedTriangles(0.2f); }, "1 2 3\n4 5 6\n"},
        // The first two triangles lie in z = 0, flat: the same face normal at
        // the two points they share.
        FaceSetCase{"FlatNeighboursShareTheirNormal", [] { return FanWithAFlatEdge(0.0f); }, "1 2 3\n1 3 4\n5 6 7\n"},
        // Two flat triangles in x = 0 sharing the points 0 and 4, coloured
        // per vertex: another colour at a shared point is another set.
        FaceSetCase{"ColourPerCornerSharedWhereItIsTheSame", [] { return TwoColouredTriangles({0, 0, 0, -1, 0, 0, 0}); },
                    "1 2 3\n1 3 4\n"},
        FaceSetCase{"ColourPerCornerKeepsCornersApart", [] { return TwoColouredTriangles({0, 0, 0, -1, 1, 0, 0}); },
                    "1 2 3\n4 3 5\n"}),
    CaseName<FaceSetCase>);

// ---- The builder on plain data ---------------------------------------------------

namespace {

TQ3Point3D P(float x, float y, float z) { return TQ3Point3D{x, y, z}; }

// A square of points (0 0 0), (1 0 0), (1 1 0), (0 1 0) and one more, (0 0 1).
const std::vector<TQ3Point3D> kSquarePoints{P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0), P(0, 0, 1)};

}  // namespace

struct PlainCase {
  const char* name;
  std::vector<std::uint32_t> corners;
  std::vector<std::uint32_t> faceStarts;
  float creaseAngle;
  ValuesFor colorsFor;
  std::vector<std::int32_t> colorIndex;  // into red, green, blue
  ValuesFor normalsFor;
  std::vector<std::int32_t> normalIndex;  // into (0 0 2), (0 1 0)
  const char* polygons;
};
void PrintTo(const PlainCase& c, std::ostream* out) { *out << c.name; }

class PlainFaceSetTest : public SceneTest, public ::testing::WithParamInterface<PlainCase> {};

// The builder reads nothing but its input: the points, faces and values
// given here are all a host's polygons come from.
TEST_P(PlainFaceSetTest, BuildsThePolygonsOfItsInput) {
  const PlainCase& c = GetParam();
  static const std::vector<TQ3ColorRGB> kColors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static const std::vector<TQ3Vector3D> kNormals{{0, 0, 2}, {0, 1, 0}};
  FaceSetInput input;
  input.points = kSquarePoints;
  input.corners = c.corners;
  input.faceStarts = c.faceStarts;
  input.creaseAngle = c.creaseAngle;
  if (c.colorsFor != ValuesFor::None) {
    input.look = FaceLook::Colors;
    input.colors = kColors;
    input.lookValues = BoundValues{c.colorsFor, c.colorIndex};
  }
  if (c.normalsFor != ValuesFor::None) {
    input.normals = kNormals;
    input.normalValues = BoundValues{c.normalsFor, c.normalIndex};
  }
  QD3DRef material = QD3DRef::Adopt(Q3AttributeSet_New());
  const TQ3ColorRGB grey{0.8f, 0.8f, 0.8f};
  ASSERT_EQ(Q3AttributeSet_Add(material.Get(), kQ3AttributeTypeDiffuseColor, &grey), kQ3Success);
  FaceSetScratch scratch;
  ThreadPool pool(1);
  BuildFaceSet(input, material, scene_, scratch, pool);
  scratch.Recycle();
  EXPECT_EQ(Polygons(scene_), c.polygons);
  EXPECT_EQ(Reports(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Plain, PlainFaceSetTest,
    testing::Values(
        PlainCase{"AFaceOfTwoCornersIsNotMade", {0, 1, 2, 3, 0}, {0, 3, 5}, 0, ValuesFor::None, {},
                  ValuesFor::None, {},
                  "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (1 1 0) (0 0 1)\n"},
        PlainCase{"SmoothAcrossTheFold", {0, 1, 3, 1, 0, 4}, {0, 3, 6}, 2, ValuesFor::None, {}, ValuesFor::None, {},
                  "convex material\n  (0 0 0) (0 0.707107 0.707107)\n  (1 0 0) (0 0.707107 0.707107)\n  (0 1 0) (0 0 1)\n"
                  "convex material\n  (1 0 0) (0 0.707107 0.707107)\n  (0 0 0) (0 0.707107 0.707107)\n  (0 0 1) (0 1 0)\n"},
        PlainCase{"ColourPerFaceCountsTheFacesNotMade", {0, 1, 2, 3, 0, 0, 2, 3}, {0, 3, 5, 8}, 0, ValuesFor::Faces,
                  {0, 1, 2}, ValuesFor::None, {},
                  "convex diffuse (1 0 0)\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 0 1)\n  (1 1 0) (0 0 1)\n"
                  "convex diffuse (0 0 1)\n  (0 0 0) (0 0 1)\n  (1 1 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"},
        PlainCase{"ColourPerCornerOutsideTheListIsNone", {0, 1, 2}, {0, 3}, 0, ValuesFor::Corners, {2, 7, -1},
                  ValuesFor::None, {},
                  "convex material\n  (0 0 0) (0 0 1) diffuse (0 0 1)\n  (1 0 0) (0 0 1)\n  (1 1 0) (0 0 1)\n"},
        PlainCase{"GivenNormalsPerCornerWhereTheyReach", {0, 1, 2}, {0, 3}, 0, ValuesFor::None, {},
                  ValuesFor::Corners, {0, 1, 5},
                  "convex material\n  (0 0 0) (0 0 1)\n  (1 0 0) (0 1 0)\n  (1 1 0) (0 0 1)\n"},
        PlainCase{"GivenNormalPerFace", {0, 1, 2, 0, 2, 3}, {0, 3, 6}, 0, ValuesFor::None, {}, ValuesFor::Faces,
                  {1, -1},
                  "convex material\n  (0 0 0) (0 1 0)\n  (1 0 0) (0 1 0)\n  (1 1 0) (0 1 0)\n"
                  "convex material\n  (0 0 0) (0 0 1)\n  (1 1 0) (0 0 1)\n  (0 1 0) (0 0 1)\n"}),
    CaseName<PlainCase>);

// Of a point list longer than its corners, the input holds only the points
// the faces use, in the order first used, and each face's corners and
// colours numbered so.
TEST_F(PlainFaceSetTest, ReadingKeepsOnlyWhatTheFacesReach) {
  std::unique_ptr<SFNode> faceSet(
      FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0},
                           {8, 0, 0}, {9, 0, 0}}),
              {5, 2, 6, -1, 2, 5, 0, -1, 12, 9, 3},
              {{"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})}})},
               {"colorPerVertex", Bool(false)},
               {"colorIndex", Ints({2, 7, 2})}}));
  FaceSetSource source;
  FaceSetInput input;
  ThreadPool pool(1);
  ASSERT_EQ(ReadIndexedFaceSet(faceSet.get(), nullptr, pool, source, input), FaceSetRead::Ready);
  std::vector<float> xs;
  for (std::size_t p = 0; p < input.points.Size(); ++p) xs.push_back(input.points[p].x);
  EXPECT_EQ(xs, (std::vector<float>{5, 2, 6, 0, 9, 3}));
  EXPECT_EQ(std::vector<std::uint32_t>(input.corners.data, input.corners.data + input.corners.Size()),
            (std::vector<std::uint32_t>{0, 1, 2, 1, 0, 3, 4, 5}));
  EXPECT_EQ(std::vector<std::uint32_t>(input.faceStarts.data, input.faceStarts.data + input.faceStarts.Size()),
            (std::vector<std::uint32_t>{0, 3, 6, 8}));
  ASSERT_EQ(input.lookValues.kind, ValuesFor::Faces);
  EXPECT_EQ(std::vector<std::int32_t>(input.lookValues.index.data, input.lookValues.index.data + 3),
            (std::vector<std::int32_t>{0, -1, 0}));
  ASSERT_EQ(input.colors.Size(), 1u);
  EXPECT_EQ(input.colors[0].b, 1.0f);
}

// ---- SplitFaces ------------------------------------------------------------------

class SplitFacesTest : public SceneTest {};

TEST_F(SplitFacesTest, CutsAtNegativesAndDropsMissingPoints) {
  std::unique_ptr<TypeBase> points(Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  std::unique_ptr<TypeBase> indices(Ints({0, 1, 7, 2, -1, -5, 2, 3, 1, -1}));
  FaceList faces;
  ThreadPool pool(1);
  ASSERT_TRUE(SplitFaces(*static_cast<MFInt32*>(indices.get()), static_cast<MFVec3f*>(points.get())->Count(), faces,
                         false, pool));
  ASSERT_EQ(faces.Count(), 4u);
  EXPECT_EQ(std::vector<std::int32_t>(faces.Indices(0), faces.Indices(0) + faces.Size(0)),
            (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(faces.Size(1), 0u);
  EXPECT_EQ(std::vector<std::int32_t>(faces.Indices(2), faces.Indices(2) + faces.Size(2)),
            (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(faces.Size(3), 0u);
}

namespace {

// Today's edge rule, written out as the reference the fans are checked
// against: an edge between two faces meeting at strictly less than the crease
// angle gets the normalised sum of their normalised plane normals.
void SmoothEdge(TQ3GeometryObject mesh, TQ3MeshEdge edge, float creaseAngle) {
  TQ3MeshFace face1 = nullptr;
  TQ3MeshFace face2 = nullptr;
  if (Q3Mesh_GetEdgeFaces(mesh, edge, &face1, &face2) != kQ3Success || face1 == nullptr || face2 == nullptr) return;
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
  float d = Q3Vector3D_Dot(&n1, &n2);
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  if (!(std::acos(static_cast<double>(d)) < static_cast<double>(creaseAngle))) return;
  TQ3Vector3D sum;
  Q3Vector3D_Add(&n1, &n2, &sum);
  if (std::fabs(double{sum.x}) <= 1e-5 && std::fabs(double{sum.y}) <= 1e-5 && std::fabs(double{sum.z}) <= 1e-5) return;
  TQ3Vector3D smooth;
  Q3Vector3D_Normalize(&sum, &smooth);
  const float length = Q3Vector3D_Length(&smooth);
  if (length < 0.9f || length > 1.1f) return;
  TQ3AttributeSet set = Q3AttributeSet_New();
  Q3AttributeSet_Add(set, kQ3AttributeTypeNormal, &smooth);
  Q3Mesh_SetEdgeAttributeSet(mesh, edge, set);
  Q3Object_Dispose(set);
}

}  // namespace

// ---- Fans of faces around a vertex ----------------------------------------------

namespace {

struct FaceSetData {
  std::vector<Xyz> points;
  std::vector<std::int32_t> coordIndex;
  float creaseAngle;
};

SFNode* FaceSetOf(const FaceSetData& data) {
  auto* points = new MFVec3f();
  for (const Xyz& p : data.points) points->Add(SFVec3f(p.x, p.y, p.z));
  auto* coordIndex = new MFInt32();
  for (std::int32_t i : data.coordIndex) coordIndex->Add(SFInt32(i));
  return Node(NodeTypeId::IndexedFaceSet, {{"coord", Node(NodeTypeId::Coordinate, {{"point", points}})},
                                           {"coordIndex", coordIndex},
                                           {"creaseAngle", Float(data.creaseAngle)}});
}

// What each corner got before fans, worked out on a mesh of its own: the
// normalised sum of every smooth edge's normal (SmoothEdge's) at the corner's
// vertex, or the face's normal when that is nothing; and each face's normal.
struct VertexWideNormals {
  std::vector<TQ3Vector3D> corners;  // in polygon order, each polygon's corners in order
  std::vector<TQ3Vector3D> faces;
};

bool NearZero(const TQ3Vector3D& v) {
  return std::fabs(double{v.x}) <= 1e-5 && std::fabs(double{v.y}) <= 1e-5 && std::fabs(double{v.z}) <= 1e-5;
}

TQ3Vector3D UnitOrXAxis(const TQ3Vector3D& v) {
  TQ3Vector3D unit;
  Q3Vector3D_Normalize(&v, &unit);
  const float length = Q3Vector3D_Length(&unit);
  return length < 0.9f || length > 1.1f ? TQ3Vector3D{1, 0, 0} : unit;
}

VertexWideNormals WorkOutVertexWideNormals(const FaceSetData& data) {
  TQ3GeometryObject mesh = Q3Mesh_New();
  std::vector<TQ3MeshVertex> vertices;
  for (const Xyz& p : data.points) {
    TQ3Vertex3D v{{p.x, p.y, p.z}, nullptr};
    vertices.push_back(Q3Mesh_VertexNew(mesh, &v));
  }
  std::vector<TQ3MeshVertex> face;
  for (std::size_t i = 0; i <= data.coordIndex.size(); ++i) {
    if (i == data.coordIndex.size() || data.coordIndex[i] < 0) {
      if (face.size() >= 3) Q3Mesh_FaceNew(mesh, static_cast<TQ3Uns32>(face.size()), face.data(), nullptr);
      face.clear();
    } else {
      face.push_back(vertices[static_cast<std::size_t>(data.coordIndex[i])]);
    }
  }
  TQ3MeshIterator it;
  for (TQ3MeshEdge e = Q3Mesh_FirstMeshEdge(mesh, &it); e != nullptr; e = Q3Mesh_NextMeshEdge(&it)) {
    SmoothEdge(mesh, e, data.creaseAngle);
  }
  std::vector<TQ3Vector3D> sums;  // by vertex, taken once
  for (TQ3MeshVertex vertex : vertices) {
    TQ3Vector3D sum{0, 0, 0};
    TQ3MeshIterator edges;
    for (TQ3MeshEdge e = Q3Mesh_FirstVertexEdge(mesh, vertex, &edges); e != nullptr;
         e = Q3Mesh_NextVertexEdge(&edges)) {
      TQ3AttributeSet set = nullptr;
      Q3Mesh_GetEdgeAttributeSet(mesh, e, &set);
      TQ3Vector3D normal;
      if (set != nullptr && Q3AttributeSet_Get(set, kQ3AttributeTypeNormal, &normal) == kQ3Success) {
        Q3Vector3D_Add(&sum, &normal, &sum);
      }
      if (set != nullptr) Q3Object_Dispose(set);
    }
    sums.push_back(sum);
  }
  VertexWideNormals result;
  for (TQ3MeshFace f = Q3Mesh_FirstMeshFace(mesh, &it); f != nullptr; f = Q3Mesh_NextMeshFace(&it)) {
    TQ3PlaneEquation plane;
    const TQ3Vector3D faceNormal =
        Q3Mesh_GetFacePlaneEquation(mesh, f, &plane) == kQ3Success ? UnitOrXAxis(plane.normal) : TQ3Vector3D{1, 0, 0};
    result.faces.push_back(faceNormal);
    TQ3MeshIterator corners;
    for (TQ3MeshVertex v = Q3Mesh_FirstFaceVertex(mesh, f, &corners); v != nullptr; v = Q3Mesh_NextFaceVertex(&corners)) {
      std::size_t index = 0;
      while (vertices[index] != v) ++index;
      result.corners.push_back(NearZero(sums[index]) ? faceNormal : UnitOrXAxis(sums[index]));
    }
  }
  Q3Object_Dispose(mesh);
  return result;
}

bool SameBits(const TQ3Vector3D& a, const TQ3Vector3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// An eight-sided tube of radius 1 from y = -1 to 1, faces wound outwards;
// neighbouring sides meet at pi/4. With a cap, the top octagon as the last face.
FaceSetData Tube(bool cap) {
  FaceSetData data{{}, {}, 1.0f};
  const float pi = std::acos(-1.0f);
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * pi * static_cast<float>(i) / 8;
    data.points.push_back({std::cos(a), -1, std::sin(a)});
    data.points.push_back({std::cos(a), 1, std::sin(a)});
  }
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    data.coordIndex.insert(data.coordIndex.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * j, -1});
  }
  if (cap) {
    for (int i = 7; i >= 0; --i) data.coordIndex.push_back(2 * i + 1);
  }
  return data;
}

// faces shallow triangles around O over three quarters of a turn, all
// smooth, and a steep quadrilateral (one point far below) closing the
// circle: at O one fan of the triangles and one of the quadrilateral alone.
FaceSetData ManyFacesAroundOneVertex(int faces) {
  FaceSetData data{{{0, 0, 0}}, {}, 0.5f};
  const float turn = 1.5f * std::acos(-1.0f);
  for (int i = 0; i <= faces; ++i) {
    const float a = turn * static_cast<float>(i) / static_cast<float>(faces);
    data.points.push_back({std::cos(a), std::sin(a), -0.1f});
  }
  for (int i = 1; i <= faces; ++i) data.coordIndex.insert(data.coordIndex.end(), {0, i, i + 1, -1});
  data.points.push_back({0.5f, -0.5f, -5});
  const int below = faces + 2;
  data.coordIndex.insert(data.coordIndex.end(), {0, faces + 1, below, 1});
  return data;
}

FaceSetData CubeData(float creaseAngle) {
  return {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
          {0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 3, 7, 6, 2, -1, 0, 4, 7, 3, -1, 1, 2, 6, 5},
          creaseAngle};
}

}  // namespace

struct FanCase {
  const char* name;
  std::function<FaceSetData()> data;
  // The polygons whose every corner keeps its face's own normal; every other
  // corner has the normal a vertex-wide sum gives.
  std::vector<std::size_t> ownNormals;
};
void PrintTo(const FanCase& c, std::ostream* out) { *out << c.name; }

class FanCasesTest : public FaceSetTest, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanCasesTest, CornersTakeTheirFansNormal) {
  const FaceSetData data = GetParam().data();
  const VertexWideNormals before = WorkOutVertexWideNormals(data);
  TraverseAll({ShapeOf(FaceSetOf(data))});
  ObjectList polygons(scene_);
  ASSERT_EQ(polygons.size(), before.faces.size());
  std::size_t corner = 0;
  bool changed = false;
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const bool own = std::find(GetParam().ownNormals.begin(), GetParam().ownNormals.end(), p) !=
                     GetParam().ownNormals.end();
    TQ3GeneralPolygonData polygon{};
    ASSERT_EQ(Q3GeneralPolygon_GetData(polygons[p], &polygon), kQ3Success);
    for (TQ3Uns32 v = 0; v < polygon.contours[0].numVertices; ++v, ++corner) {
      const TQ3Vector3D normal = ReadAttributes(polygon.contours[0].vertices[v].attributeSet).normal;
      const TQ3Vector3D& expected = own ? before.faces[p] : before.corners[corner];
      EXPECT_TRUE(SameBits(normal, expected)) << "polygon " << p << " corner " << v;
      changed = changed || !SameBits(normal, before.corners[corner]);
    }
    Q3GeneralPolygon_EmptyData(&polygon);
  }
  // Where a polygon keeps its own normals, some corner of it lost the vertex-wide sum.
  EXPECT_EQ(changed, !GetParam().ownNormals.empty());
}

INSTANTIATE_TEST_SUITE_P(
    FaceSet, FanCasesTest,
    ::testing::Values(FanCase{"FlatCapBesideSmoothSides", [] { return Tube(true); }, {8}},
                      FanCase{"OpenTube", [] { return Tube(false); }, {}},
                      FanCase{"EveryEdgeSmooth", [] { return CubeData(2.0f); }, {}},
                      FanCase{"NoEdgeSmooth", [] { return CubeData(0.0f); }, {}},
                      FanCase{"ManyFacesAroundOneVertex", [] { return ManyFacesAroundOneVertex(20000); }, {20000}}),
    CaseName<FanCase>);

TEST_F(FaceSetTest, AFlatCapsCornersTakeItsNormal) {
  TraverseAll({ShapeOf(FaceSetOf(Tube(true)))});
  ObjectList polygons(scene_);
  ASSERT_EQ(polygons.size(), 9u);
  TQ3GeneralPolygonData cap{};
  ASSERT_EQ(Q3GeneralPolygon_GetData(polygons[8], &cap), kQ3Success);
  for (TQ3Uns32 v = 0; v < cap.contours[0].numVertices; ++v) {
    const TQ3Vector3D normal = ReadAttributes(cap.contours[0].vertices[v].attributeSet).normal;
    EXPECT_NEAR(normal.x, 0, 1e-6);
    EXPECT_NEAR(normal.y, 1, 1e-6);
    EXPECT_NEAR(normal.z, 0, 1e-6);
  }
  Q3GeneralPolygon_EmptyData(&cap);
}

TEST_F(FaceSetTest, ThreeFacesOnOneEdgeAndRepeatedCornersBuild) {
  // Three triangles on the vertex pair 0-1, all nearly flat, and a face that
  // passes through point 0 twice: each polygon is made, every normal unit.
  TraverseAll({ShapeOf(FaceSet(Coordinates({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0.1f},
                                            {0.5f, 1, 0.2f}, {0, -1, 0}}),
                               {0, 1, 2, -1, 1, 0, 3, -1, 0, 1, 4, -1, 0, 1, 0, 5}, {{"creaseAngle", Float(3.0f)}}))});
  ObjectList polygons(scene_);
  ASSERT_EQ(polygons.size(), 4u);
  for (const Corner& corner : Corners()) {
    const TQ3Vector3D& n = corner.normal;
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-5);
  }
  EXPECT_EQ(Reports(), "");
}

// A face set with colours keeps the rest of its material on every polygon.
TEST_F(FaceSetTest, ColoursReplaceOnlyTheDiffuseColour) {
  for (const bool perVertex : {false, true}) {
    SCOPED_TRACE(perVertex ? "per vertex" : "per face");
    SFNode* appearance = MaterialAppearance({{"diffuseColor", Color3(0.2f, 0.3f, 0.4f)},
                                             {"specularColor", Color3(1, 1, 1)},
                                             {"transparency", Float(0.25f)},
                                             {"shininess", Float(0.5f)}});
    TraverseAll({ShapeOf(FaceSet(SixPoints(), {0, 1, 2},
                                 {{"color", Node(NodeTypeId::Color, {{"color", Colors({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})}})},
                                  {"colorPerVertex", Bool(perVertex)}}),
                         appearance)});
    ObjectList polygons(scene_);
    ASSERT_EQ(polygons.size(), 1u);
    TQ3GeneralPolygonData data{};
    ASSERT_EQ(Q3GeneralPolygon_GetData(polygons[0], &data), kQ3Success);
    const Attributes look = ReadAttributes(data.generalPolygonAttributeSet);
    EXPECT_TRUE(look.hasDiffuse);
    EXPECT_EQ(look.diffuse.r, perVertex ? 0.2f : 1.0f);
    EXPECT_EQ(look.diffuse.g, perVertex ? 0.3f : 0.0f);
    EXPECT_EQ(look.specular.r, 1.0f);
    EXPECT_EQ(look.transparency.r, 0.75f);
    EXPECT_EQ(look.specularControl, 0.5f);
    EXPECT_FALSE(look.hasAmbient);
    for (TQ3Uns32 v = 0; v < 3; ++v) {
      const Attributes corner = ReadAttributes(data.contours[0].vertices[v].attributeSet);
      EXPECT_TRUE(corner.hasNormal);
      EXPECT_EQ(corner.hasDiffuse, perVertex);
      EXPECT_FALSE(corner.hasSpecular);
      if (perVertex) {
        EXPECT_EQ(corner.diffuse.r, v == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(corner.diffuse.b, v == 2 ? 1.0f : 0.0f);
      }
    }
    Q3GeneralPolygon_EmptyData(&data);
  }
}

// Corners bound to one given normal at one point share one attribute set;
// a computed normal or another value gets a set of its own.
TEST_F(FaceSetTest, CornersOfOnePointWithTheSameGivenValuesShareTheirSet) {
  TraverseAll({ShapeOf(FaceSet(SixPoints(), {0, 1, 2, -1, 0, 2, 3, -1, 0, 1, 3},
                               {{"normal", Node(NodeTypeId::Normal, {{"vector", Points({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})}})},
                                {"normalIndex", Ints({0, 1, 2, -1, 0, 2, 2, -1, 1, 1, 1})}}))});
  std::vector<TQ3AttributeSet> sets;
  ObjectList polygons(scene_);
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    TQ3GeneralPolygonData data{};
    ASSERT_EQ(Q3GeneralPolygon_GetData(polygons[i], &data), kQ3Success);
    for (TQ3Uns32 v = 0; v < data.contours[0].numVertices; ++v) sets.push_back(data.contours[0].vertices[v].attributeSet);
    Q3GeneralPolygon_EmptyData(&data);
  }
  ASSERT_EQ(sets.size(), 9u);
  EXPECT_EQ(sets[0], sets[3]);  // point 0, normal 0
  EXPECT_EQ(sets[2], sets[4]);  // point 2, normal 2
  EXPECT_NE(sets[0], sets[6]);  // point 0, normal 1
  EXPECT_EQ(sets[1], sets[7]);  // point 1, normal 1
  EXPECT_NE(sets[5], sets[8]);  // point 3, normals 2 and 1
}
