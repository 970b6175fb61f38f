// The four transform kinds. Each keeps the data it was made from and gives
// its matrix on demand; the matrix arithmetic itself is VectorMath's.
#ifndef TESSARO_QD3D_TRANSFORM_H
#define TESSARO_QD3D_TRANSFORM_H

#include "Object.h"

namespace q3 {

struct Transform : Object {
  static constexpr TQ3ObjectType kType = kQ3ShapeTypeTransform;
  using Object::Object;
  virtual void GetMatrix(TQ3Matrix4x4& matrix) const = 0;
};

// Data is the value the transform is made from; Leaf its type code.
template <class Data, TQ3ObjectType Leaf>
struct TransformOf final : Transform {
  static constexpr TQ3ObjectType kType = Leaf;

  explicit TransformOf(const Data& d) : Transform(Leaf), data(d) {}
  TransformOf(const TransformOf&) = default;

  Object* Clone() const override { return new TransformOf(*this); }
  void GetMatrix(TQ3Matrix4x4& matrix) const override;

  Data data;
};

using TranslateTransform = TransformOf<TQ3Vector3D, kQ3TransformTypeTranslate>;
using ScaleTransform = TransformOf<TQ3Vector3D, kQ3TransformTypeScale>;
using RotateAboutAxisTransform = TransformOf<TQ3RotateAboutAxisTransformData, kQ3TransformTypeRotateAboutAxis>;
using MatrixTransform = TransformOf<TQ3Matrix4x4, kQ3TransformTypeMatrix>;

}  // namespace q3

#endif
