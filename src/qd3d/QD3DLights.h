// The arithmetic of the light handlers (QD3DLights.cpp): which attenuation a
// VRML attenuation vector maps to, and the clamping of spot light angles.
// Placing lights in world coordinates is the handlers' work, with the
// traverser's CurrentMatrix.
#ifndef TESSARO_QD3DLIGHTS_H
#define TESSARO_QD3DLIGHTS_H

#include "QD3D.h"
#include "SFTripleBase.h"

// The largest factor decides, by strict comparisons; a tie for the largest
// and (0, 0, 0) give inverse distance squared.
TQ3AttenuationType ChooseAttenuation(const SFVec3f& attenuation);

// At most pi/2 in single precision; 0 or less becomes 0.01.
float ClampSpotAngle(float angle);

#endif
