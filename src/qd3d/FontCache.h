// The fonts a read draws text with: the system's TrueType files for the
// three VRML families and their four styles, each loaded once per read,
// with each glyph's outline flattened into contours once and kept. Where
// the text goes and what it is built as is QD3DText's.
#ifndef TESSARO_FONTCACHE_H
#define TESSARO_FONTCACHE_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "ScratchVector.h"

enum class FontFamily : std::uint8_t { Serif, Sans, Typewriter };

struct FontFace {
  FontFamily family = FontFamily::Serif;
  bool bold = false;
  bool italic = false;
};

// Flattening keeps every point of a curve within this much of it, in
// units of the font's size (its em).
constexpr float kGlyphFlatness = 1.0f / 512.0f;

struct GlyphPoint {
  float x;
  float y;
};

// One glyph in em units, y up, its origin on the baseline at its left.
// Contours run counter-clockwise around ink (so clockwise around holes),
// each without its closing point repeated; by the even-odd rule inside
// is where an odd number of contours encloses.
struct GlyphOutline {
  ChargedVector<GlyphPoint> points;
  ChargedVector<std::uint32_t> contourEnds;  // one past each contour's last point
  float advance = 0.0f;
};

class Font {
public:
  // bytes is a whole TrueType file; null when it is not one.
  static std::unique_ptr<Font> FromFile(ChargedVector<unsigned char> bytes);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph that draws code point c: the font's missing-glyph (0) when it has none.
  int GlyphIndex(char32_t c);
  // Outlined on its first use; valid as long as the font.
  const GlyphOutline& Outline(int glyph);
  // Added to the advance between two glyphs side by side, in em.
  float Kerning(int left, int right) const;
  // Above the baseline (positive) and below it (negative), in em.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }

private:
  struct Data;
  explicit Font(std::unique_ptr<Data> data);

  std::unique_ptr<Data> data_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  // Charged like the outlines: a string may use every code point there is.
  template <class Key, class Value>
  using ChargedMap = std::unordered_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                        ChargedAllocator<std::pair<const Key, Value>>>;
  ChargedMap<char32_t, int> glyphOf_;
  ChargedMap<int, GlyphOutline> outlines_;
};

// The file names of a face: on Windows its system font, elsewhere (and
// wherever TESSARO_FONT_DIR names the folder) DejaVu's.
std::string FontFileName(const FontFace& face, bool dejaVu);

class FontCache {
public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face's font, read on its first use; null when its file is missing
  // or is no font, which is reported the first time (the text it would
  // draw is left out). Throws std::bad_alloc when memory runs out.
  Font* Find(const FontFace& face);

private:
  // The folder to look in, and whether it holds DejaVu's names; asked once.
  void ChooseFolder();

  bool folderChosen_ = false;
  bool dejaVu_ = true;
  std::string folder_;
  std::map<int, std::unique_ptr<Font>> fonts_;  // a null entry: tried, and failed
};

#endif
