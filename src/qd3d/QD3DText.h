// The Text geometry: each line of its strings laid out with its FontStyle
// and each glyph built as one general polygon of all its contours, in the
// Text's z = 0 plane facing +z. The fonts and outlines are FontCache's.
#ifndef TESSARO_QD3DTEXT_H
#define TESSARO_QD3DTEXT_H

#include <cstdint>

#include "QD3D.h"

class FontCache;
class SFNodeBase;

// What a Text counts as built, per character, against the read's
// amplification limit, besides the polygons the layer charges: a string of
// blanks builds nothing, and still costs.
constexpr std::uint64_t kCharacterCost = 16;

// Builds text's glyphs, outlined by the faces of fonts, into group, each
// polygon with the surface's set (none: no set). A textured surface gives
// every vertex its (u, v): the texture's origin at the first line's origin
// as the justification puts it, one unit per font size, u to the right, v up. Throws std::bad_alloc
// when memory runs out. On the read's calling thread only: a font cache is
// not shared between threads.
void BuildText(FontCache& fonts, SFNodeBase* text, TQ3AttributeSet surface, bool textured, TQ3GroupObject group);

#endif
