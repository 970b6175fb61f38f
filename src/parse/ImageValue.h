// The SFImage of both grammars, made from the integers of its field.
#ifndef TESSARO_IMAGEVALUE_H
#define TESSARO_IMAGEVALUE_H

#include <cstdint>

#include "MFBaseValue.h"
#include "OwnedValue.h"
#include "SFImage.h"

// Width, height and components are the first three integers, the pixels
// the ones after them in order (beyond the last pixel ignored, missing ones
// 0). Fewer than three integers, or a shape Init refuses, reports "Badly
// Formed SFIMAGE" at line and leaves the image empty. Null only when the
// image could not be allocated (reported).
Owned<SFImage> MakeImage(const MFInt32& integers, std::int32_t line);

#endif
