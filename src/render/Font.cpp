// Text through FreeType and HarfBuzz, from the font files FontFile finds.
#include "render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "render/FontFiles.h"
#include "render/SpriteBatch.h"

namespace rw {

namespace {
// Large enough that one page holds the glyphs a screen uses: texts on two pages would split the
// sprite batch wherever they interleave.
constexpr int kPageSize = 2048;
// Clear texels to the right of and below a glyph, so blending between texels at its edge picks up
// empty coverage instead of a neighbour.
constexpr int kPadding = 1;
}  // namespace

// Holds the FreeType and HarfBuzz handles of one loaded font. A face's position in the vector is
// its identity elsewhere: placed glyphs and cache keys store that index, so faces are appended and
// not reordered.
struct Font::Impl {
  struct Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1000;
    int pixelSize = 0;  // the size last set on the face
  };

  FT_Library library = nullptr;
  FT_Stroker stroker = nullptr;
  std::vector<Face> faces;  // the first shapes text; the others fill in characters it lacks
  hb_font_t* hbFont = nullptr;
  hb_buffer_t* buffer = nullptr;
  float ascender = 0.8f, descender = 0.2f;  // ems of the first face

  ~Impl() { Close(); }
  // The HarfBuzz font and the stroker go before the faces, and the faces before the library that
  // created them. Clearing the handles afterwards makes a second call do nothing, which matters
  // because LoadFile and the destructor both call this.
  void Close() {
    if (hbFont) hb_font_destroy(hbFont);
    if (buffer) hb_buffer_destroy(buffer);
    if (stroker) FT_Stroker_Done(stroker);
    for (Face& f : faces) FT_Done_Face(f.face);
    if (library) FT_Done_FreeType(library);
    hbFont = nullptr;
    buffer = nullptr;
    stroker = nullptr;
    faces.clear();
    library = nullptr;
  }
  bool OpenFace(const std::string& path, int index) {
    Face f;
    if (!library || FT_New_Face(library, path.c_str(), index, &f.face) != 0) return false;
    // A face that reports no em size would cause a division by zero later, so 1000 stands in for
    // it.
    f.unitsPerEm = f.face->units_per_EM > 0 ? float(f.face->units_per_EM) : 1000.f;
    faces.push_back(f);
    return true;
  }
};

Font::Font() : _impl(std::make_unique<Impl>()) { _glyphs.reserve(1024); }
Font::~Font() = default;

bool Font::IsLoaded() const { return !_impl->faces.empty(); }

// Success depends on the first match alone. The remaining matches become fallbacks, and one that
// cannot be opened does not fail the load.
bool Font::Load(std::initializer_list<const char*> families, bool bold) {
  const std::vector<FontFile> found = FontFile::Find(families, bold);  // in order of preference
  if (found.empty() || !LoadFile(found[0].path, found[0].faceIndex)) {
    std::string tried;
    for (const char* family : families) tried += std::string(tried.empty() ? "" : ", ") + "\"" + family + "\"";
    Log::Error("No font installed for the families " + tried + " (install fonts-mplus)");
    return false;
  }
  for (size_t i = 1; i < found.size(); ++i) AddFallbackFile(found[i].path, found[i].faceIndex);
  return true;
}

// Replaces whatever was loaded before. Cached glyphs and pages must go too, since their keys name
// a face by index and would otherwise return images of the old font. After a failure no face
// remains, so IsLoaded is false.
bool Font::LoadFile(const std::string& path, int faceIndex) {
  _impl->Close();
  _glyphs.clear();
  _pages.clear();
  _shelfX = _shelfY = _shelfHeight = 0;
  if (FT_Init_FreeType(&_impl->library) != 0 || !_impl->OpenFace(path, faceIndex)) {
    Log::Error("Font file cannot be opened: " + path);
    _impl->Close();
    return false;
  }
  const Impl::Face& main = _impl->faces[0];
  _impl->ascender = float(main.face->ascender) / main.unitsPerEm;
  // FreeType gives the descender as a negative number below the baseline; it is stored positive.
  // With 1000 units per em, 880 and -120 become 0.88 and 0.12.
  _impl->descender = -float(main.face->descender) / main.unitsPerEm;
  FT_Stroker_New(_impl->library, &_impl->stroker);
  // Shaping at the em size keeps positions independent of the raster size.
  hb_face_t* hbFace = hb_ft_face_create_referenced(main.face);
  _impl->hbFont = hb_font_create(hbFace);
  // The HarfBuzz font holds its own reference to the face, so this gives up just the local one.
  hb_face_destroy(hbFace);
  // With this scale, advances and offsets come back in font units, and Shape divides them by
  // unitsPerEm to get ems.
  hb_font_set_scale(_impl->hbFont, int(main.unitsPerEm), int(main.unitsPerEm));
  _impl->buffer = hb_buffer_create();
  hb_buffer_pre_allocate(_impl->buffer, 256);
  return true;
}

bool Font::AddFallbackFile(const std::string& path, int faceIndex) {
  if (!IsLoaded() || _impl->faces.size() >= kMaxFaces) return false;
  if (_impl->OpenFace(path, faceIndex)) return true;
  Log::Warning("Fallback font file cannot be opened: " + path);
  return false;
}

namespace {

// Decodes the character starting at a byte offset without validating it. Bytes past the end read
// as zero, so a cut-off sequence does not read outside the view. For example, E3 81 82 gives
// 0x3000 | 0x40 | 0x02 = 0x3042.
uint32_t DecodeUtf8(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return i < text.size() ? uint32_t(uint8_t(text[i])) : 0u; };
  uint32_t b0 = byte(at);
  if (b0 < 0x80) return b0;
  if (b0 < 0xe0) return (b0 & 0x1f) << 6 | (byte(at + 1) & 0x3f);
  if (b0 < 0xf0) return (b0 & 0x0f) << 12 | (byte(at + 1) & 0x3f) << 6 | (byte(at + 2) & 0x3f);
  return (b0 & 0x07) << 18 | (byte(at + 1) & 0x3f) << 12 | (byte(at + 2) & 0x3f) << 6 | (byte(at + 3) & 0x3f);
}

bool IsWide(uint32_t c) { return c >= 0x2e80 && c < 0xfe50; }  // CJK scripts, kana, full-width forms

// Japanese line-start rule: closing marks, small kana and the long-vowel mark never begin a line.
bool NoBreakBefore(uint32_t c) {
  static constexpr std::u32string_view kMarks = U"、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥,.!?:;)]}";
  return kMarks.find(char32_t(c)) != std::u32string_view::npos;
}

}  // namespace

// Different characters may be covered by different faces. Empty text is covered, while other text
// is not when no face is loaded. A newline is looked up like any other character.
bool Font::Covers(std::string_view text) const {
  for (size_t at = 0; at < text.size();) {
    const uint8_t lead = uint8_t(text[at]);
    const uint32_t c = DecodeUtf8(text, at);
    // These step sizes must match the branches of DecodeUtf8, or the next read would start inside
    // a character.
    at += lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    bool found = false;
    for (const Impl::Face& f : _impl->faces) found = found || FT_Get_Char_Index(f.face, c) != 0;
    if (!found) return false;
  }
  return true;
}

// Fills _placed and _lineWidths in ems, with y falling from the first baseline at 0. The returned
// width and height are scaled by the style's size, but ascent stays in ems. Warm and Draw read the
// two member lists afterwards, so another Shape call in between would replace their text.
Font::Layout Font::Shape(std::string_view text, const Style& style) {
  Layout layout;
  _placed.clear();
  _lineWidths.clear();
  if (!IsLoaded()) return layout;
  const float lineAdvance = style.lineSpacing;
  const float limit = style.maxWidth > 0 ? style.maxWidth / style.size : 0;  // ems
  auto finishLine = [&](float width) {
    _lineWidths.push_back(width);
    layout.width = std::max(layout.width, width);
    ++layout.lines;
  };
  size_t start = 0;
  // The comparison includes the end so that empty text still makes one line and a trailing newline
  // makes an empty last one. For "a\n", start becomes 2, equal to the size, and a second pass
  // runs.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    hb_buffer_t* buffer = _impl->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, paragraph.data(), int(paragraph.size()), 0, int(paragraph.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_impl->hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

    float pen = 0, lineStartPen = 0;
    size_t lineStart = _placed.size();
    size_t breakAt = 0;  // index in _placed where a wrapped line may begin; 0 = none yet
    float breakPen = 0, breakWidth = 0;
    uint32_t previous = 0;
    float previousAdvance = 0;
    const float mainUnits = _impl->faces[0].unitsPerEm;
    for (unsigned i = 0; i < count; ++i) {
      // The cluster is a byte offset into the paragraph, because the buffer was filled from UTF-8.
      // It leads from a shaped glyph back to its character.
      uint32_t c = DecodeUtf8(paragraph, info[i].cluster);
      uint32_t glyphIndex = info[i].codepoint;
      uint8_t face = 0;
      float advance = float(pos[i].x_advance) / mainUnits;
      // Glyph 0 means the first face lacks the character. If no fallback has it either, the values
      // stay as they are and that face's missing-glyph image is used.
      if (glyphIndex == 0) FindFallback(c, glyphIndex, face, advance);
      // A line may break after a space or next to a wide character, unless this character must not
      // start a line. Requiring a glyph already on the line keeps a break from leaving it empty.
      if (limit > 0 && i > 0 && _placed.size() > lineStart &&
          (previous == ' ' || ((IsWide(c) || IsWide(previous)) && !NoBreakBefore(c) && c != ' '))) {
        breakAt = _placed.size();
        breakPen = pen;
        // The space before the break is left out of the width, so it does not push centred or
        // right-aligned lines off their place.
        breakWidth = previous == ' ' ? pen - previousAdvance : pen;
      }
      float baseline = -float(layout.lines) * lineAdvance;
      _placed.push_back({glyphIndex, uint32_t(layout.lines), face, pen - lineStartPen + float(pos[i].x_offset) / mainUnits,
                         baseline + float(pos[i].y_offset) / mainUnits});
      pen += advance;
      previous = c;
      previousAdvance = advance;
      // With a limit of 3 ems and four wide characters of 1 em, the fourth brings the pen to 4.
      // The line closes at width 3, and the fourth character moves from x 3 to 0, one line down.
      // Without a break opportunity on the line, the text runs past the limit.
      if (limit > 0 && pen - lineStartPen > limit && breakAt > lineStart) {
        // Move everything from the last break opportunity down to a new line.
        finishLine(breakWidth - lineStartPen);
        float shift = breakPen - lineStartPen;
        for (size_t g = breakAt; g < _placed.size(); ++g) {
          _placed[g].x -= shift;
          _placed[g].y -= lineAdvance;
          // finishLine has already raised the count, so it is now the index of the new line.
          _placed[g].line = uint32_t(layout.lines);
        }
        lineStart = breakAt;
        lineStartPen = breakPen;
        breakAt = 0;
      }
    }
    finishLine(pen - lineStartPen);
    start = end + 1;
  }
  layout.ascent = _impl->ascender;
  // Line spacing counts between baselines, so one line adds none. Two lines with spacing 1.5,
  // ascent 0.88 and descent 0.12 make 2.5 ems, or 100 units at size 40.
  layout.height = _impl->ascender + float(layout.lines - 1) * lineAdvance + _impl->descender;
  layout.width *= style.size;
  layout.height *= style.size;
  return layout;
}

// Places glyphs left to right on shelves as tall as their tallest glyph, opening a new shelf and
// then a new page when space runs out. After a 30x40 glyph at (0, 0), the next starts at x 31 on a
// shelf 41 high. Returns false for a glyph too large for an empty page.
bool Font::Pack(int width, int height, int& x, int& y) {
  if (width + kPadding > kPageSize || height + kPadding > kPageSize) return false;
  if (_pages.empty() || _shelfX + width + kPadding > kPageSize) {
    _shelfX = 0;
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
  }
  if (_pages.empty() || _shelfY + height + kPadding > kPageSize) {
    Texture page;
    std::vector<uint8_t> clear(size_t(kPageSize) * kPageSize, 0);
    page.Create(kPageSize, kPageSize, Texture::Format::Coverage8, clear.data());
    _pages.push_back(std::move(page));
    _shelfX = _shelfY = _shelfHeight = 0;
  }
  x = _shelfX;
  y = _shelfY;
  _shelfX += width + kPadding;
  _shelfHeight = std::max(_shelfHeight, height + kPadding);
  return true;
}

// Takes the first fallback face that has the character, and leaves the outputs untouched if there
// is none. The advance is divided by that face's own em size, which may differ from the first
// face's: 1024 units of 2048 are 0.5 em.
void Font::FindFallback(uint32_t character, uint32_t& glyphIndex, uint8_t& face, float& advance) const {
  for (size_t f = 1; f < _impl->faces.size(); ++f) {
    const Impl::Face& fallback = _impl->faces[f];
    FT_UInt index = FT_Get_Char_Index(fallback.face, character);
    FT_Fixed units = 0;
    if (index == 0 || FT_Get_Advance(fallback.face, index, FT_LOAD_NO_SCALE, &units) != 0) continue;
    glyphIndex = index;
    face = uint8_t(f);
    advance = float(units) / fallback.unitsPerEm;
    return;
  }
}

const Font::Glyph* Font::GetGlyph(uint8_t faceIndex, uint32_t index, int pixelSize, int outlinePixels) {
  // The fields are packed side by side: 32 bits of glyph index, 16 of pixel size, 8 of outline and
  // 8 of face. The limits of 512 and 64 in RasterSize and OutlinePixels keep those values within
  // their fields.
  uint64_t key = uint64_t(index) | uint64_t(pixelSize) << 32 | uint64_t(outlinePixels) << 48 | uint64_t(faceIndex) << 56;
  auto found = _glyphs.find(key);
  if (found != _glyphs.end()) return &found->second;

  // The entry is made before rasterising, so a glyph that fails or has no pixels, such as a space,
  // is remembered and not tried again. DrawPass skips it for its lack of width.
  Glyph& glyph = _glyphs[key];
  Impl::Face& entry = _impl->faces[faceIndex];
  FT_Face face = entry.face;
  if (entry.pixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    entry.pixelSize = pixelSize;
  }
  FT_Glyph ftGlyph = nullptr;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Get_Glyph(face->glyph, &ftGlyph) != 0) return &glyph;
  if (outlinePixels > 0 && ftGlyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The radius is in 64ths of a pixel, so an outline of 3 pixels is passed as 192.
    FT_Stroker_Set(_impl->stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Keeps the outer border, a filled shape larger than the letter; the ordinary glyph drawn over
    // it leaves the rim visible. The last argument frees the source glyph as it is replaced.
    FT_Glyph_StrokeBorder(&ftGlyph, _impl->stroker, false, true);
  }
  if (FT_Glyph_To_Bitmap(&ftGlyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(ftGlyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    int w = int(bitmap.width), h = int(bitmap.rows);
    int x = 0, y = 0;
    if (w > 0 && h > 0 && Pack(w, h, x, y)) {
      _scratch.resize(size_t(w) * size_t(h));
      for (int row = 0; row < h; ++row) {
        // Rows are copied one by one because the bitmap's pitch may exceed its width, while the
        // upload buffer is tightly packed.
        std::memcpy(&_scratch[size_t(row) * size_t(w)], bitmap.buffer + row * bitmap.pitch, size_t(w));
      }
      // Pack places glyphs on the last page, so its coordinates belong to this one.
      Texture& page = _pages.back();
      page.Update(x, y, w, h, _scratch.data());
      glyph.region.texture = page.Id();
      glyph.region.uv0 = {float(x) / kPageSize, float(y) / kPageSize};
      glyph.region.uv1 = {float(x + w) / kPageSize, float(y + h) / kPageSize};
      glyph.region.size = {float(w), float(h)};
      glyph.left = float(bitmapGlyph->left);
      glyph.top = float(bitmapGlyph->top);
      glyph.width = float(w);
      glyph.height = float(h);
    }
    ++_rasterised;
  }
  FT_Done_Glyph(ftGlyph);
  return &glyph;
}

namespace {
// Size 40 at 1.5 pixels per unit gives 60 pixels. A rasterSize above zero replaces the size here
// without changing how large the text is drawn.
int RasterSize(const Font::Style& style) {
  const float em = style.rasterSize > 0 ? style.rasterSize : style.size;
  return std::clamp(int(std::lround(em * style.pixelsPerUnit)), 4, 512);
}
// A thin outline can round away to none: 0.2 units at 2 pixels per unit is 0.4, giving 0.
int OutlinePixels(const Font::Style& style) {
  return std::clamp(int(std::lround(style.outlineWidth * style.pixelsPerUnit)), 0, 64);
}
}  // namespace

// Rasterises ahead with the same sizes Draw will compute, so its lookups then hit the cache. Fill
// and outline are separate entries, and a shadow reuses one of the two.
void Font::Warm(std::string_view text, const Style& style) {
  Shape(text, style);
  int px = RasterSize(style), outline = OutlinePixels(style);
  for (const PlacedGlyph& g : _placed) {
    GetGlyph(g.face, g.index, px, 0);
    if (outline > 0) GetGlyph(g.face, g.index, px, outline);
  }
}

Vec2 Font::Measure(std::string_view text, const Style& style) {
  Layout layout = Shape(text, style);
  return {layout.width, layout.height};
}

// Draws the glyphs left in _placed by the latest Shape call. Layout values in ems are multiplied
// by the size, and bitmap measurements in pixels by unitsPerPixel: at size 40 rastered at 60
// pixels, a 30-pixel glyph is 20 units wide.
void Font::DrawPass(SpriteBatch& batch, const Style& style, Vec2 origin, Color color, int outlinePixels, Vec2 offset) {
  int px = RasterSize(style);
  float unitsPerPixel = style.size / float(px);
  uint32_t line = UINT32_MAX;
  float lineStartX = 0;
  for (const PlacedGlyph& placed : _placed) {
    if (placed.line != line) {  // each line aligns on its own width
      line = placed.line;
      float width = _lineWidths[line] * style.size;
      lineStartX = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Center ? -width * 0.5f : -width;
    }
    const Glyph* glyph = GetGlyph(placed.face, placed.index, px, outlinePixels);
    if (glyph->width <= 0) continue;
    Sprite s;
    s.region = &glyph->region;
    s.pivot = {0, 1};
    s.size = {glyph->width * unitsPerPixel, glyph->height * unitsPerPixel};
    // The quad shears about its top-left pivot; moving it by the glyph's height above the
    // baseline makes the slant turn about the baseline instead.
    s.shear = style.slant;
    s.position = {origin.x + lineStartX + placed.x * style.size + glyph->left * unitsPerPixel + offset.x +
                      style.slant * glyph->top * unitsPerPixel,
                  origin.y + placed.y * style.size + glyph->top * unitsPerPixel + offset.y};
    s.color = color;
    s.sortingLayer = style.sortingLayer;
    s.sortingOrder = style.sortingOrder;
    s.view = style.view;
    batch.Draw(s);
  }
}

// Shapes once, then draws shadow, outline and fill in that order, so that later passes cover
// earlier ones within the same sorting layer and order.
void Font::Draw(SpriteBatch& batch, std::string_view text, Vec2 position, const Style& style) {
  Layout layout = Shape(text, style);
  if (_placed.empty()) return;
  // origin: first baseline at the block's alignment x.
  float top = style.vAlign == VAlign::Top ? position.y
              : style.vAlign == VAlign::Middle ? position.y + layout.height * 0.5f
                                                : position.y + layout.height;
  // For middle alignment at y 0 with height 100, the top is 50; ascent 0.88 at size 40 puts the
  // first baseline at 14.8.
  Vec2 origin{position.x, top - layout.ascent * style.size};
  if (style.shadowOffset != Vec2{} && style.shadowColor.a > 0) {
    // The shadow uses the outlined shape, so it matches the silhouette of the text with its
    // outline.
    int outline = OutlinePixels(style);
    DrawPass(batch, style, origin, style.shadowColor, outline, style.shadowOffset);
  }
  if (style.outlineWidth > 0 && OutlinePixels(style) > 0) {
    DrawPass(batch, style, origin, style.outlineColor, OutlinePixels(style), {});
  }
  DrawPass(batch, style, origin, style.color, 0, {});
}

}  // namespace rw
