// The shape look's decisions, and the unlit nodes the Shape handler
// substitutes where a VRML 2 file gives no Material.
#include "QD3DShapeLook.h"

#include "QD3DFieldAccess.h"
#include "SFNodeRef.h"

namespace {

bool IsFaceSetLike(SFNodeBase* geometry) {
  return IsNodeOfType(geometry, NodeTypeId::IndexedFaceSet) || IsNodeOfType(geometry, NodeTypeId::ElevationGrid) ||
         IsNodeOfType(geometry, NodeTypeId::Extrusion);
}

}  // namespace

ShownSides SidesOf(SFNodeBase* geometry, VrmlVersion version) {
  if (!IsFaceSetLike(geometry)) return ShownSides::AsTheVersionSays;
  const bool solid = ReadBool(geometry, "solid", true);
  if (version == VrmlVersion::Vrml2) return solid ? ShownSides::AsTheVersionSays : ShownSides::Both;
  // A VRML 1 face set has "ccw" only where its vertex ordering is known,
  // without which its back faces cannot be told.
  SFBool* ccw = nullptr;
  const bool ordered = geometry->GetFields()->GetField("ccw", ccw);
  return solid && ordered ? ShownSides::FrontOnly : ShownSides::AsTheVersionSays;
}

UnlitNodes::UnlitNodes(DiscardedNodes& discarded)
    : material_(NodeTypeId::Material), appearance_(NodeTypeId::Appearance) {
  // The fields are new, so nothing is replaced; a value that cannot be
  // stored owns no node and is destroyed.
  material_.AddField("diffuseColor", new SFColor(1.0f, 1.0f, 1.0f), discarded);
  material_.AddField("emissiveColor", new SFColor(1.0f, 1.0f, 1.0f), discarded);
  appearance_.AddField("material", new SFNodeRef(&material_), discarded);
}

// A reference answers with its target's fields, so they tell the node.
bool UnlitNodes::HoldsUnlitMaterial(SFNodeBase* appearance) {
  SFNodeBase* material = appearance != nullptr ? FindNodeField(appearance, "material") : nullptr;
  return material != nullptr && material->GetFields() == material_.GetFields();
}
