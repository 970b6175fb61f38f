// The transform functions: creation, data getters and setters, and each
// kind's matrix. Checked downcasts turn a handle of another kind into a
// failure, never into a misread.
#include "Transform.h"

namespace q3 {

template <>
void TranslateTransform::GetMatrix(TQ3Matrix4x4& matrix) const {
  Q3Matrix4x4_SetTranslate(&matrix, data.x, data.y, data.z);
}

template <>
void ScaleTransform::GetMatrix(TQ3Matrix4x4& matrix) const {
  Q3Matrix4x4_SetScale(&matrix, data.x, data.y, data.z);
}

template <>
void RotateAboutAxisTransform::GetMatrix(TQ3Matrix4x4& matrix) const {
  Q3Matrix4x4_SetRotateAboutAxis(&matrix, &data.origin, &data.orientation, data.radians);
}

template <>
void MatrixTransform::GetMatrix(TQ3Matrix4x4& matrix) const {
  matrix = data;
}

namespace {

template <class Kind, class Data>
TQ3TransformObject New(const Data* data) {
  return data != nullptr ? Create<Kind>(*data) : nullptr;
}

template <class Kind, class Data>
TQ3Status Get(TQ3TransformObject transform, Data* data) {
  Kind* t = As<Kind>(transform);
  if (t == nullptr || data == nullptr) return kQ3Failure;
  *data = t->data;
  return kQ3Success;
}

template <class Kind, class Data>
TQ3Status Set(TQ3TransformObject transform, const Data* data) {
  Kind* t = As<Kind>(transform);
  if (t == nullptr || data == nullptr) return kQ3Failure;
  t->data = *data;
  return kQ3Success;
}

}  // namespace

}  // namespace q3

using namespace q3;

extern "C" {

QD3D_API TQ3ObjectType QD3D_CALL Q3Transform_GetType(TQ3TransformObject transform) {
  return As<Transform>(transform) != nullptr ? transform->leafType : kQ3ObjectTypeInvalid;
}

QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Transform_GetMatrix(TQ3TransformObject transform, TQ3Matrix4x4* matrix) {
  Transform* t = As<Transform>(transform);
  if (t == nullptr || matrix == nullptr) return nullptr;
  t->GetMatrix(*matrix);
  return matrix;
}

QD3D_API TQ3TransformObject QD3D_CALL Q3TranslateTransform_New(const TQ3Vector3D* translate) {
  return New<TranslateTransform>(translate);
}

QD3D_API TQ3Status QD3D_CALL Q3TranslateTransform_GetTranslate(TQ3TransformObject transform,
                                                               TQ3Vector3D* translate) {
  return Get<TranslateTransform>(transform, translate);
}

QD3D_API TQ3Status QD3D_CALL Q3TranslateTransform_SetTranslate(TQ3TransformObject transform,
                                                               const TQ3Vector3D* translate) {
  return Set<TranslateTransform>(transform, translate);
}

QD3D_API TQ3TransformObject QD3D_CALL Q3RotateAboutAxisTransform_New(const TQ3RotateAboutAxisTransformData* data) {
  return New<RotateAboutAxisTransform>(data);
}

QD3D_API TQ3Status QD3D_CALL Q3RotateAboutAxisTransform_GetData(TQ3TransformObject transform,
                                                                TQ3RotateAboutAxisTransformData* data) {
  return Get<RotateAboutAxisTransform>(transform, data);
}

QD3D_API TQ3Status QD3D_CALL Q3RotateAboutAxisTransform_SetData(TQ3TransformObject transform,
                                                                const TQ3RotateAboutAxisTransformData* data) {
  return Set<RotateAboutAxisTransform>(transform, data);
}

QD3D_API TQ3TransformObject QD3D_CALL Q3ScaleTransform_New(const TQ3Vector3D* scale) {
  return New<ScaleTransform>(scale);
}

QD3D_API TQ3Status QD3D_CALL Q3ScaleTransform_GetScale(TQ3TransformObject transform, TQ3Vector3D* scale) {
  return Get<ScaleTransform>(transform, scale);
}

QD3D_API TQ3Status QD3D_CALL Q3ScaleTransform_SetScale(TQ3TransformObject transform, const TQ3Vector3D* scale) {
  return Set<ScaleTransform>(transform, scale);
}

QD3D_API TQ3TransformObject QD3D_CALL Q3MatrixTransform_New(const TQ3Matrix4x4* matrix) {
  return New<MatrixTransform>(matrix);
}

QD3D_API TQ3Status QD3D_CALL Q3MatrixTransform_GetMatrix(TQ3TransformObject transform, TQ3Matrix4x4* matrix) {
  return Get<MatrixTransform>(transform, matrix);
}

QD3D_API TQ3Status QD3D_CALL Q3MatrixTransform_SetMatrix(TQ3TransformObject transform,
                                                         const TQ3Matrix4x4* matrix) {
  return Set<MatrixTransform>(transform, matrix);
}

}  // extern "C"
