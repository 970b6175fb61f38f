// The four light kinds, each holding its public data structure. Every kind
// has the common TQ3LightData, which Q3Light_GetData and _SetData reach.
#ifndef TESSARO_QD3D_LIGHT_H
#define TESSARO_QD3D_LIGHT_H

#include "Object.h"

namespace q3 {

struct Light : Object {
  static constexpr TQ3ObjectType kType = kQ3ShapeTypeLight;
  using Object::Object;
  virtual TQ3LightData& Common() = 0;
};

template <class Data, TQ3ObjectType Leaf>
struct LightOf final : Light {
  static constexpr TQ3ObjectType kType = Leaf;

  explicit LightOf(const Data& d) : Light(Leaf), data(d) {}
  LightOf(const LightOf&) = default;

  Object* Clone() const override { return new LightOf(*this); }
  TQ3LightData& Common() override;

  Data data;
};

using AmbientLight = LightOf<TQ3LightData, kQ3LightTypeAmbient>;
using DirectionalLight = LightOf<TQ3DirectionalLightData, kQ3LightTypeDirectional>;
using PointLight = LightOf<TQ3PointLightData, kQ3LightTypePoint>;
using SpotLight = LightOf<TQ3SpotLightData, kQ3LightTypeSpot>;

}  // namespace q3

#endif
