// The caps of cones and cylinders built without their side: disks centred on
// the y axis at half the height below or above the origin. The Shape handler
// and the solid builders themselves are QD3DTraverser operations
// (QD3DPrimitives.cpp).
#ifndef TESSARO_QD3DPRIMITIVES_H
#define TESSARO_QD3DPRIMITIVES_H

#include "QD3D.h"

// At y = -height/2, facing -y; no attribute set.
TQ3DiskData DiskFacingDown(float radius, float height);
// At y = +height/2, facing +y; no attribute set.
TQ3DiskData DiskFacingUp(float radius, float height);

#endif
