// How a Shape is drawn beyond its attribute sets: unlit (a VRML 2 Shape
// without a Material), and which sides of its faces show where the file
// says otherwise than its version does by default. A shape that is either
// goes into a display group of its own that opens with a null illumination
// shader and a backfacing style; the group's end restores the drawing
// state, so nothing around it changes.
#ifndef TESSARO_QD3DSHAPELOOK_H
#define TESSARO_QD3DSHAPELOOK_H

#include "SFNode.h"
#include "SFNodeBase.h"
#include "VrmlVersion.h"

// Which sides a shape's faces show, as its file says it. A VRML 2 shape is
// solid unless it says solid FALSE; a VRML 1 face set shows both sides
// unless its shape hints say SOLID with a known vertex ordering.
enum class ShownSides { AsTheVersionSays, Both, FrontOnly };

struct ShapeLook {
  bool unlit = false;
  ShownSides sides = ShownSides::AsTheVersionSays;
  bool NeedsGroup() const { return unlit || sides != ShownSides::AsTheVersionSays; }
};

// The sides the geometry's "solid" (and "ccw") ask for in a read of version.
ShownSides SidesOf(SFNodeBase* geometry, VrmlVersion version);

class DiscardedNodes;

// The material of an unlit shape, and an appearance that holds it: the
// colour VRML gives shapes without a Material, white, as the surfaces'
// diffuse and the lines' and points' emissive colour.
class UnlitNodes {
public:
  explicit UnlitNodes(DiscardedNodes& discarded);
  SFNodeBase* Appearance() { return &appearance_; }
  SFNodeBase* Material() { return &material_; }
  // Whether the appearance (a VRML 2 Shape's, after substitution) holds
  // this unlit material.
  bool HoldsUnlitMaterial(SFNodeBase* appearance);

private:
  SFNode material_;
  SFNode appearance_;
};

#endif
