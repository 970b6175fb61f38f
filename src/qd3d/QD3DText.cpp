// Text layout and building. A line runs along x (horizontal) or down or up
// y (vertical, one em cell per character); lines follow each other at
// size x spacing. Each line is first measured, then scaled along its
// direction to its length (when given) and all of them together to
// maxExtent, then justified: the major alignment along the lines, the
// minor one across them. Glyphs are not mirrored for right-to-left text:
// their order is.
#include "QD3DText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "FontCache.h"
#include "MemoryBudget.h"
#include "QD3DFieldAccess.h"
#include "QD3DRef.h"
#include "QD3DTraverser.h"
#include "SFNode.h"
#include "Utf8Text.h"

namespace {

// Where one justification word puts the text, along one direction.
enum class TextAlign : std::uint8_t { First, Begin, Middle, End };

// A FontStyle's fields as the layout uses them.
struct TextStyle {
  FontFace face;
  float size = 1.0f;
  float spacing = 1.0f;
  TextAlign major = TextAlign::Begin;
  TextAlign minor = TextAlign::First;
  bool horizontal = true;
  bool leftToRight = true;
  bool topToBottom = true;
};

TextAlign AlignNamed(const MFString* words, std::uint32_t index, TextAlign fallback) {
  if (words == nullptr || index >= words->Count()) return fallback;
  const std::string& word = words->At(index).GetText();
  if (word == "FIRST") return TextAlign::First;
  if (word == "BEGIN") return TextAlign::Begin;
  if (word == "MIDDLE") return TextAlign::Middle;
  if (word == "END") return TextAlign::End;
  return fallback;
}

// The first family of the list that names one of the three; else SERIF.
FontFamily FamilyNamed(const MFString* families) {
  for (std::uint32_t i = 0; families != nullptr && i < families->Count(); ++i) {
    const std::string& name = families->At(i).GetText();
    if (name == "SERIF") return FontFamily::Serif;
    if (name == "SANS") return FontFamily::Sans;
    if (name == "TYPEWRITER") return FontFamily::Typewriter;
  }
  return FontFamily::Serif;
}

// A FontStyle node's style; the defaults for null or a node of another type.
TextStyle ReadTextStyle(SFNodeBase* fontStyle) {
  SFNode defaults(NodeTypeId::FontStyle);
  SFNodeBase* node = IsNodeOfType(fontStyle, NodeTypeId::FontStyle) ? fontStyle : &defaults;
  TextStyle style;
  style.face.family = FamilyNamed(FindFieldValue<MFString>(node, "family"));
  if (const SFString* word = FindFieldValue<SFString>(node, "style")) {
    const std::string& name = word->GetText();
    style.face.bold = name == "BOLD" || name == "BOLDITALIC";
    style.face.italic = name == "ITALIC" || name == "BOLDITALIC";
  }
  style.size = ReadFloat(node, "size", 1.0f);
  style.spacing = ReadFloat(node, "spacing", 1.0f);
  const MFString* justify = FindFieldValue<MFString>(node, "justify");
  style.major = AlignNamed(justify, 0, TextAlign::Begin);
  style.minor = AlignNamed(justify, 1, TextAlign::First);
  // FIRST along a line is its beginning.
  if (style.major == TextAlign::First) style.major = TextAlign::Begin;
  style.horizontal = ReadBool(node, "horizontal", true);
  style.leftToRight = ReadBool(node, "leftToRight", true);
  style.topToBottom = ReadBool(node, "topToBottom", true);
  return style;
}

// Control characters take no room and draw nothing.
bool Draws(char32_t c) { return c >= 0x20 && c != 0x7F; }

class TextBuilder {
public:
  TextBuilder(Font& font, const TextStyle& style, TQ3AttributeSet surface, bool textured, TQ3GroupObject group)
      : font_(font), style_(style), surface_(surface), textured_(textured), group_(group) {}

  void Build(const MFString& strings, const MFFloat* lengths, float maxExtent);

private:
  // Calls place(glyph, pen) for each drawn character of the decoded line,
  // pen in em along the line from its start; gives the line's length in em.
  template <class Place>
  double Walk(Place place) {
    double pen = 0.0;
    int previous = -1;
    for (char32_t c : chars_) {
      if (!Draws(c)) continue;
      const int glyph = font_.GlyphIndex(c);
      if (style_.horizontal) {
        // The pair as it stands on the page: right to left, the later glyph is on the left.
        if (previous >= 0) pen += style_.leftToRight ? font_.Kerning(previous, glyph) : font_.Kerning(glyph, previous);
        place(glyph, pen);
        pen += font_.Outline(glyph).advance;
      } else {
        place(glyph, pen);
        pen += 1.0;
      }
      previous = glyph;
    }
    return pen;
  }

  double CrossShift(std::uint32_t lines, double pitch) const;
  // False once nothing more may be built.
  bool AddGlyph(int glyph, double along, double across, double scale);

  Font& font_;
  const TextStyle& style_;
  TQ3AttributeSet surface_;  // not owned
  bool textured_;
  TQ3GroupObject group_;
  ChargedVector<char32_t> chars_;
  ChargedVector<TQ3Vertex3D> vertices_;
  ChargedVector<QD3DRef> vertexSets_;  // textured: the vertices' own sets
  ChargedVector<TQ3GeneralPolygonContourData> contours_;
  QD3DRef facing_;  // the normal (0, 0, 1), one set for every vertex
  TQ3Point3D textureOrigin_{0.0f, 0.0f, 0.0f};
};

// Where the begin edge of the first line and the end edge of the last one
// are across the lines, before any shift; the minor alignment puts one of
// them, the baseline of the first line (FIRST, horizontal text), or their
// middle at 0.
double TextBuilder::CrossShift(std::uint32_t lines, double pitch) const {
  const double size = style_.size;
  const double last = (lines - 1) * pitch;
  double begin = 0.0;
  double end = 0.0;
  if (style_.horizontal) {
    if (style_.minor == TextAlign::First) return 0.0;
    const double top = font_.Ascent() * size;
    const double bottom = font_.Descent() * size;
    begin = style_.topToBottom ? top : bottom;
    end = style_.topToBottom ? bottom - last : top + last;
  } else {
    begin = style_.leftToRight ? 0.0 : size;
    end = style_.leftToRight ? last + size : -last;
  }
  switch (style_.minor) {
    case TextAlign::Middle: return -(begin + end) / 2.0;
    case TextAlign::End: return -end;
    default: return -begin;
  }
}

bool TextBuilder::AddGlyph(int glyph, double along, double across, double scale) {
  if (TheMemoryBudget().Cut()) return false;
  const GlyphOutline& outline = font_.Outline(glyph);
  if (outline.contourEnds.empty()) return true;
  const double size = style_.size;
  vertices_.resize(outline.points.size());
  if (textured_) vertexSets_.resize(outline.points.size());
  for (std::size_t i = 0; i < outline.points.size(); ++i) {
    const GlyphPoint& p = outline.points[i];
    double x = 0.0;
    double y = 0.0;
    if (style_.horizontal) {
      x = along + scale * p.x * size;
      y = across + p.y * size;
    } else {
      x = across + p.x * size;
      y = along + scale * p.y * size;
    }
    vertices_[i].point = TQ3Point3D{static_cast<float>(x), static_cast<float>(y), 0.0f};
    if (!textured_) {
      vertices_[i].attributeSet = facing_.Get();
      continue;
    }
    vertexSets_[i] = QD3DRef::Adopt(Q3AttributeSet_New());
    const TQ3Param2D uv{(vertices_[i].point.x - textureOrigin_.x) / style_.size,
                        (vertices_[i].point.y - textureOrigin_.y) / style_.size};
    const TQ3Vector3D normal{0.0f, 0.0f, 1.0f};
    if (!vertexSets_[i] || Q3AttributeSet_Add(vertexSets_[i].Get(), kQ3AttributeTypeNormal, &normal) != kQ3Success ||
        Q3AttributeSet_Add(vertexSets_[i].Get(), kQ3AttributeTypeSurfaceUV, &uv) != kQ3Success) {
      NoteSceneLostToMemory();
      return false;
    }
    vertices_[i].attributeSet = vertexSets_[i].Get();
  }
  contours_.resize(outline.contourEnds.size());
  std::uint32_t first = 0;
  for (std::size_t c = 0; c < contours_.size(); ++c) {
    contours_[c].numVertices = outline.contourEnds[c] - first;
    contours_[c].vertices = vertices_.data() + first;
    first = outline.contourEnds[c];
  }
  TQ3GeneralPolygonData data;
  data.numContours = static_cast<TQ3Uns32>(contours_.size());
  data.contours = contours_.data();
  data.shapeHint = kQ3GeneralPolygonShapeHintComplex;
  data.generalPolygonAttributeSet = surface_;
  QD3DRef polygon = QD3DRef::Adopt(Q3GeneralPolygon_New(&data));
  if (!polygon) {
    NoteSceneLostToMemory();
    return false;
  }
  AddToGroup(group_, polygon.Get());
  return true;
}

void TextBuilder::Build(const MFString& strings, const MFFloat* lengths, float maxExtent) {
  const std::uint32_t lines = strings.Count();
  const double size = style_.size;
  if (lines == 0) return;
  // Each line's length, and its scale along its direction.
  ChargedVector<double> naturals(lines, 0.0);
  ChargedVector<double> scales(lines, 1.0);
  double longest = 0.0;
  for (std::uint32_t i = 0; i < lines; ++i) {
    DecodeUtf8(strings.At(i).GetText(), chars_);
    naturals[i] = Walk([](int, double) {}) * size;
    const float wanted = lengths != nullptr && i < lengths->Count() ? lengths->At(i).Get() : 0.0f;
    if (wanted > 0.0f && naturals[i] > 0.0) scales[i] = wanted / naturals[i];
    longest = std::max(longest, naturals[i] * scales[i]);
  }
  if (maxExtent > 0.0f && longest > maxExtent) {
    for (double& scale : scales) scale *= maxExtent / longest;
  }

  facing_ = QD3DRef::Adopt(Q3AttributeSet_New());
  const TQ3Vector3D normal{0.0f, 0.0f, 1.0f};
  if (!facing_ || Q3AttributeSet_Add(facing_.Get(), kQ3AttributeTypeNormal, &normal) != kQ3Success) {
    NoteSceneLostToMemory();
    return;
  }
  const double pitch = size * style_.spacing;
  // A line advances towards +x, -x (right to left), -y (top to bottom) or +y.
  const double sign = style_.horizontal ? (style_.leftToRight ? 1.0 : -1.0) : (style_.topToBottom ? -1.0 : 1.0);
  // Lines follow each other down (horizontal, top to bottom), up, right
  // (vertical, left to right) or left.
  const double crossSign = style_.horizontal ? (style_.topToBottom ? -1.0 : 1.0) : (style_.leftToRight ? 1.0 : -1.0);
  const double shift = CrossShift(lines, pitch);
  const double cell = static_cast<double>(font_.Ascent()) - font_.Descent();
  const double belowBaseline = cell > 0.0 ? -font_.Descent() / cell : 0.0;
  for (std::uint32_t i = 0; i < lines; ++i) {
    DecodeUtf8(strings.At(i).GetText(), chars_);
    const double scale = scales[i];
    const double extent = naturals[i] * scale;
    double start = 0.0;
    if (style_.major == TextAlign::Middle) start = -sign * extent / 2.0;
    if (style_.major == TextAlign::End) start = -sign * extent;
    const double across = shift + crossSign * i * pitch;
    if (i == 0) {
      textureOrigin_ = style_.horizontal ? TQ3Point3D{static_cast<float>(start), static_cast<float>(across), 0.0f}
                                         : TQ3Point3D{static_cast<float>(across), static_cast<float>(start), 0.0f};
    }
    bool building = true;
    Walk([&](int glyph, double pen) {
      TheMemoryBudget().AddBuilt(kCharacterCost);
      if (!building) return;
      double along = 0.0;
      double crossAt = across;
      if (style_.horizontal) {
        // The glyph's left edge: its pen, or (right to left) its pen less its advance.
        const double left = sign > 0.0 ? pen : -(pen + font_.Outline(glyph).advance);
        along = start + scale * left * size;
      } else {
        // Its cell's bottom, and its baseline above that; centred across.
        const double bottom = sign < 0.0 ? -(pen + 1.0) : pen;
        along = start + scale * (bottom + belowBaseline) * size;
        crossAt = across + (1.0 - font_.Outline(glyph).advance) * size / 2.0;
      }
      building = AddGlyph(glyph, along, crossAt, scale);
    });
    if (!building) return;
  }
}

}  // namespace

void BuildText(FontCache& fonts, SFNodeBase* text, TQ3AttributeSet surface, bool textured, TQ3GroupObject group) {
  const MFString* strings = FindFieldValue<MFString>(text, "string");
  if (strings == nullptr || strings->Count() == 0) return;
  const TextStyle style = ReadTextStyle(FindNodeField(text, "fontStyle"));
  // A size that is not a positive number has no glyphs to show.
  if (!(style.size > 0.0f) || !std::isfinite(style.size) || !std::isfinite(style.spacing)) return;
  Font* font = fonts.Find(style.face);
  if (font == nullptr) return;
  TextBuilder builder(*font, style, surface, textured, group);
  builder.Build(*strings, FindFieldValue<MFFloat>(text, "length"), ReadFloat(text, "maxExtent", 0.0f));
}
