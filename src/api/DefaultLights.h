// The lights every read that passed its checks ends with: a dim ambient light,
// and a directional light when the group holds no other light. Which lights
// the file itself brings is left to the traverser.
#ifndef TESSARO_DEFAULTLIGHTS_H
#define TESSARO_DEFAULTLIGHTS_H

#include <QD3D.h>

void AddDefaultLights(TQ3GroupObject lightGroup);

#endif
