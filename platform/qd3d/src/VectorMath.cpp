// Points, vectors, colours and 4x4 matrices. Row vectors (p' = p x M, the
// translation in row 3), right-handed rotations; sums are accumulated in
// double and stored as float. Every result may alias an argument.
#include "QD3D.h"

#include <cmath>

namespace {

// The product of row vector (x, y, z, w) with column `column` of m.
double RowTimesColumn(double x, double y, double z, double w, const TQ3Matrix4x4& m, int column) {
  return x * m.value[0][column] + y * m.value[1][column] + z * m.value[2][column] + w * m.value[3][column];
}

void SetVector(TQ3Vector3D* v, double x, double y, double z) {
  v->x = static_cast<float>(x);
  v->y = static_cast<float>(y);
  v->z = static_cast<float>(z);
}

double Length(const TQ3Vector3D& v) {
  return std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
}

}  // namespace

extern "C" {

QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Set(TQ3Point3D* point, TQ3Float32 x, TQ3Float32 y, TQ3Float32 z) {
  if (point == nullptr) return nullptr;
  *point = TQ3Point3D{x, y, z};
  return point;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Set(TQ3Vector3D* vector, TQ3Float32 x, TQ3Float32 y, TQ3Float32 z) {
  if (vector == nullptr) return nullptr;
  *vector = TQ3Vector3D{x, y, z};
  return vector;
}

QD3D_API TQ3ColorRGB* QD3D_CALL Q3ColorRGB_Set(TQ3ColorRGB* color, TQ3Float32 r, TQ3Float32 g, TQ3Float32 b) {
  if (color == nullptr) return nullptr;
  *color = TQ3ColorRGB{r, g, b};
  return color;
}

QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Transform(const TQ3Point3D* point, const TQ3Matrix4x4* matrix,
                                                   TQ3Point3D* result) {
  if (point == nullptr || matrix == nullptr || result == nullptr) return nullptr;
  const double x = point->x, y = point->y, z = point->z;
  double rx = RowTimesColumn(x, y, z, 1.0, *matrix, 0);
  double ry = RowTimesColumn(x, y, z, 1.0, *matrix, 1);
  double rz = RowTimesColumn(x, y, z, 1.0, *matrix, 2);
  const double w = RowTimesColumn(x, y, z, 1.0, *matrix, 3);
  // Affine matrices give w = 1; w = 0 (a point at infinity) is left
  // undivided rather than turned into infinities.
  if (w != 1.0 && w != 0.0) {
    rx /= w;
    ry /= w;
    rz /= w;
  }
  result->x = static_cast<float>(rx);
  result->y = static_cast<float>(ry);
  result->z = static_cast<float>(rz);
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Transform(const TQ3Vector3D* vector, const TQ3Matrix4x4* matrix,
                                                     TQ3Vector3D* result) {
  if (vector == nullptr || matrix == nullptr || result == nullptr) return nullptr;
  const double x = vector->x, y = vector->y, z = vector->z;
  SetVector(result, RowTimesColumn(x, y, z, 0.0, *matrix, 0), RowTimesColumn(x, y, z, 0.0, *matrix, 1),
            RowTimesColumn(x, y, z, 0.0, *matrix, 2));
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Point3D_Subtract(const TQ3Point3D* point1, const TQ3Point3D* point2,
                                                   TQ3Vector3D* result) {
  if (point1 == nullptr || point2 == nullptr || result == nullptr) return nullptr;
  *result = TQ3Vector3D{point1->x - point2->x, point1->y - point2->y, point1->z - point2->z};
  return result;
}

QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Vector3D_Add(const TQ3Point3D* point, const TQ3Vector3D* vector,
                                                      TQ3Point3D* result) {
  if (point == nullptr || vector == nullptr || result == nullptr) return nullptr;
  *result = TQ3Point3D{point->x + vector->x, point->y + vector->y, point->z + vector->z};
  return result;
}

QD3D_API TQ3Float32 QD3D_CALL Q3Point3D_Distance(const TQ3Point3D* point1, const TQ3Point3D* point2) {
  if (point1 == nullptr || point2 == nullptr) return 0.0f;
  TQ3Vector3D d;
  Q3Point3D_Subtract(point1, point2, &d);
  return static_cast<float>(Length(d));
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Add(const TQ3Vector3D* v1, const TQ3Vector3D* v2, TQ3Vector3D* result) {
  if (v1 == nullptr || v2 == nullptr || result == nullptr) return nullptr;
  *result = TQ3Vector3D{v1->x + v2->x, v1->y + v2->y, v1->z + v2->z};
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Subtract(const TQ3Vector3D* v1, const TQ3Vector3D* v2,
                                                    TQ3Vector3D* result) {
  if (v1 == nullptr || v2 == nullptr || result == nullptr) return nullptr;
  *result = TQ3Vector3D{v1->x - v2->x, v1->y - v2->y, v1->z - v2->z};
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Scale(const TQ3Vector3D* vector, TQ3Float32 scalar,
                                                 TQ3Vector3D* result) {
  if (vector == nullptr || result == nullptr) return nullptr;
  *result = TQ3Vector3D{vector->x * scalar, vector->y * scalar, vector->z * scalar};
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Negate(const TQ3Vector3D* vector, TQ3Vector3D* result) {
  if (vector == nullptr || result == nullptr) return nullptr;
  *result = TQ3Vector3D{-vector->x, -vector->y, -vector->z};
  return result;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Cross(const TQ3Vector3D* v1, const TQ3Vector3D* v2,
                                                 TQ3Vector3D* result) {
  if (v1 == nullptr || v2 == nullptr || result == nullptr) return nullptr;
  const TQ3Vector3D a = *v1, b = *v2;
  SetVector(result, double{a.y} * b.z - double{a.z} * b.y, double{a.z} * b.x - double{a.x} * b.z,
            double{a.x} * b.y - double{a.y} * b.x);
  return result;
}

QD3D_API TQ3Float32 QD3D_CALL Q3Vector3D_Dot(const TQ3Vector3D* v1, const TQ3Vector3D* v2) {
  if (v1 == nullptr || v2 == nullptr) return 0.0f;
  return static_cast<float>(double{v1->x} * v2->x + double{v1->y} * v2->y + double{v1->z} * v2->z);
}

QD3D_API TQ3Float32 QD3D_CALL Q3Vector3D_Length(const TQ3Vector3D* vector) {
  return vector != nullptr ? static_cast<float>(Length(*vector)) : 0.0f;
}

QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Normalize(const TQ3Vector3D* vector, TQ3Vector3D* result) {
  if (vector == nullptr || result == nullptr) return nullptr;
  const double length = Length(*vector);
  // The zero vector (and one of NaNs) has no direction: it gets the x axis,
  // as the scene model's own normalisation does, so no NaN ever leaves here.
  if (!(length > 0.0)) {
    *result = TQ3Vector3D{1.0f, 0.0f, 0.0f};
    return result;
  }
  SetVector(result, vector->x / length, vector->y / length, vector->z / length);
  return result;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetIdentity(TQ3Matrix4x4* matrix) {
  if (matrix == nullptr) return nullptr;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) matrix->value[row][column] = row == column ? 1.0f : 0.0f;
  }
  return matrix;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetTranslate(TQ3Matrix4x4* matrix, TQ3Float32 x, TQ3Float32 y,
                                                          TQ3Float32 z) {
  if (Q3Matrix4x4_SetIdentity(matrix) == nullptr) return nullptr;
  matrix->value[3][0] = x;
  matrix->value[3][1] = y;
  matrix->value[3][2] = z;
  return matrix;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetScale(TQ3Matrix4x4* matrix, TQ3Float32 x, TQ3Float32 y,
                                                      TQ3Float32 z) {
  if (Q3Matrix4x4_SetIdentity(matrix) == nullptr) return nullptr;
  matrix->value[0][0] = x;
  matrix->value[1][1] = y;
  matrix->value[2][2] = z;
  return matrix;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetRotateAboutAxis(TQ3Matrix4x4* matrix, const TQ3Point3D* origin,
                                                                const TQ3Vector3D* orientation, TQ3Float32 angle) {
  if (origin == nullptr || orientation == nullptr || Q3Matrix4x4_SetIdentity(matrix) == nullptr) return nullptr;
  TQ3Vector3D k;
  Q3Vector3D_Normalize(orientation, &k);
  const double c = std::cos(double{angle}), s = std::sin(double{angle}), t = 1.0 - c;
  const double x = k.x, y = k.y, z = k.z;
  // The transpose of the column-vector rotation, since points are rows.
  const double r[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                          {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                          {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
  const double o[3] = {origin->x, origin->y, origin->z};
  for (int column = 0; column < 3; ++column) {
    double moved = 0.0;  // the origin's image under the rotation alone
    for (int row = 0; row < 3; ++row) {
      matrix->value[row][column] = static_cast<float>(r[row][column]);
      moved += o[row] * r[row][column];
    }
    // translate(-origin) x rotation x translate(origin): the origin stays.
    matrix->value[3][column] = static_cast<float>(o[column] - moved);
  }
  return matrix;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_Multiply(const TQ3Matrix4x4* a, const TQ3Matrix4x4* b,
                                                      TQ3Matrix4x4* result) {
  if (a == nullptr || b == nullptr || result == nullptr) return nullptr;
  TQ3Matrix4x4 product;  // result may be a or b
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      product.value[row][column] = static_cast<float>(RowTimesColumn(
          a->value[row][0], a->value[row][1], a->value[row][2], a->value[row][3], *b, column));
    }
  }
  *result = product;
  return result;
}

}  // extern "C"
