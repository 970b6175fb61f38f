// The light functions: creation, the common data and each kind's own data.
// A getter or setter of one kind refuses a light of another kind.
#include "Light.h"

namespace q3 {

template <>
TQ3LightData& AmbientLight::Common() {
  return data;
}

template <>
TQ3LightData& DirectionalLight::Common() {
  return data.lightData;
}

template <>
TQ3LightData& PointLight::Common() {
  return data.lightData;
}

template <>
TQ3LightData& SpotLight::Common() {
  return data.lightData;
}

namespace {

template <class Kind, class Data>
TQ3LightObject New(const Data* data) {
  return data != nullptr ? Create<Kind>(*data) : nullptr;
}

template <class Kind, class Data>
TQ3Status Get(TQ3LightObject light, Data* data) {
  Kind* l = As<Kind>(light);
  if (l == nullptr || data == nullptr) return kQ3Failure;
  *data = l->data;
  return kQ3Success;
}

template <class Kind, class Data>
TQ3Status Set(TQ3LightObject light, const Data* data) {
  Kind* l = As<Kind>(light);
  if (l == nullptr || data == nullptr) return kQ3Failure;
  l->data = *data;
  return kQ3Success;
}

}  // namespace

}  // namespace q3

using namespace q3;

extern "C" {

QD3D_API TQ3ObjectType QD3D_CALL Q3Light_GetType(TQ3LightObject light) {
  return As<Light>(light) != nullptr ? light->leafType : kQ3ObjectTypeInvalid;
}

QD3D_API TQ3Status QD3D_CALL Q3Light_GetData(TQ3LightObject light, TQ3LightData* lightData) {
  Light* l = As<Light>(light);
  if (l == nullptr || lightData == nullptr) return kQ3Failure;
  *lightData = l->Common();
  return kQ3Success;
}

QD3D_API TQ3Status QD3D_CALL Q3Light_SetData(TQ3LightObject light, const TQ3LightData* lightData) {
  Light* l = As<Light>(light);
  if (l == nullptr || lightData == nullptr) return kQ3Failure;
  l->Common() = *lightData;
  return kQ3Success;
}

QD3D_API TQ3LightObject QD3D_CALL Q3AmbientLight_New(const TQ3LightData* lightData) {
  return New<AmbientLight>(lightData);
}

QD3D_API TQ3Status QD3D_CALL Q3AmbientLight_GetData(TQ3LightObject light, TQ3LightData* lightData) {
  return Get<AmbientLight>(light, lightData);
}

QD3D_API TQ3Status QD3D_CALL Q3AmbientLight_SetData(TQ3LightObject light, const TQ3LightData* lightData) {
  return Set<AmbientLight>(light, lightData);
}

QD3D_API TQ3LightObject QD3D_CALL Q3DirectionalLight_New(const TQ3DirectionalLightData* data) {
  return New<DirectionalLight>(data);
}

QD3D_API TQ3Status QD3D_CALL Q3DirectionalLight_GetData(TQ3LightObject light, TQ3DirectionalLightData* data) {
  return Get<DirectionalLight>(light, data);
}

QD3D_API TQ3Status QD3D_CALL Q3DirectionalLight_SetData(TQ3LightObject light,
                                                        const TQ3DirectionalLightData* data) {
  return Set<DirectionalLight>(light, data);
}

QD3D_API TQ3LightObject QD3D_CALL Q3PointLight_New(const TQ3PointLightData* data) {
  return New<PointLight>(data);
}

QD3D_API TQ3Status QD3D_CALL Q3PointLight_GetData(TQ3LightObject light, TQ3PointLightData* data) {
  return Get<PointLight>(light, data);
}

QD3D_API TQ3Status QD3D_CALL Q3PointLight_SetData(TQ3LightObject light, const TQ3PointLightData* data) {
  return Set<PointLight>(light, data);
}

QD3D_API TQ3LightObject QD3D_CALL Q3SpotLight_New(const TQ3SpotLightData* data) {
  return New<SpotLight>(data);
}

QD3D_API TQ3Status QD3D_CALL Q3SpotLight_GetData(TQ3LightObject light, TQ3SpotLightData* data) {
  return Get<SpotLight>(light, data);
}

QD3D_API TQ3Status QD3D_CALL Q3SpotLight_SetData(TQ3LightObject light, const TQ3SpotLightData* data) {
  return Set<SpotLight>(light, data);
}

}  // extern "C"
