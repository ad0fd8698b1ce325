// Text layout: runs are cut into breakable pieces (words, or single characters of scripts written
// without spaces), measured once, and filled greedily into lines; neighbouring pieces of one run
// on one line merge into one drawn segment.
#include "ui/UiText.h"

#include <algorithm>
#include <string_view>

#include "render/SpriteBatch.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "ui/Utf8.h"

namespace rw {

namespace {
// Share of the em box above the baseline, for lining up pieces of different sizes.
constexpr float kAscent = 0.8f;
// Japanese punctuation, small kana and the long vowel mark never start a line: they hang past the
// edge instead.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosers =
      U"、。，．・：；？！ー…‥」』）］｝】〕〉》ゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ〜";
  return kClosers.find(c) != std::u32string_view::npos;
}
// How far italic glyphs lean: x shift per unit of height (about 11 degrees).
constexpr float kItalicSlant = 0.2f;
}  // namespace

UiText::UiText() {
  const UiTheme& theme = UiTheme::Default();
  color = theme.ink;
  size = theme.textSize;
  raycastTarget = false;
}

// Only marks the layout stale; the next EnsureLayout does the work, so several changes in a row
// cost one layout.
void UiText::SetText(std::string_view text) {
  if (text == _text) return;
  _text = std::string(text);
  _dirty = true;
}

Font* UiText::UsedFont() const { return font ? font : UiTheme::Default().font; }

// A run without a size of its own takes the label's. Sizes here are in layout units; DrawSegment
// applies the canvas scale.
Font::Style UiText::RunStyle(const RichText::Run& run) const {
  Font::Style style;
  style.size = run.size > 0 ? run.size : size;
  style.lineSpacing = lineSpacing;
  return style;
}

// Counting needs a layout. The last width is reused so the cached lines survive; a negative width
// becomes one too large to wrap at. Wrapping does not alter the count, and newlines are not in it.
int UiText::CharacterCount() {
  EnsureLayout(_layoutWidth < 0 ? 1e9f : _layoutWidth);
  return _characters;
}

// The widest line by the sum of the line heights. The layout is redone for boxWidth, so a width
// other than the one DrawUi uses replaces the cached lines.
Vec2 UiText::PreferredSize(float boxWidth) {
  EnsureLayout(boxWidth);
  Vec2 out;
  for (const Line& l : _lines) {
    out.x = std::max(out.x, l.width);
    out.y += l.height;
  }
  return out;
}

void UiText::EnsureLayout(float boxWidth) {
  if (!_dirty && boxWidth == _layoutWidth && size == _layoutSize) return;
  // Runs are parsed again only when the text is stale; a new width or size lays out the runs
  // already there.
  if (_dirty) {
    if (richText) {
      _runs = RichText::Parse(_text);
    } else {
      // Plain text becomes one default run, so LayoutRuns has a single path and tags appear as
      // typed.
      _runs.assign(1, RichText::Run{});
      _runs[0].text = _text;
    }
  }
  _dirty = false;
  _layoutWidth = boxWidth;
  _layoutSize = size;
  LayoutRuns(boxWidth);
}

// Measures piece by piece, left to right. In a box 100 wide, pieces of 50, 35 and 45 put the first
// two on one line (85); the third would reach 130, so it starts the next.
void UiText::LayoutRuns(float boxWidth) {
  _segments.clear();
  _lines.clear();
  _charX.clear();
  _characters = 0;
  Font* f = UsedFont();
  // There is at least one line from here on, so _lines.back() is valid even for empty text.
  _lines.push_back({});
  float penX = 0;
  auto newLine = [&] {
    _lines.push_back({});
    penX = 0;
  };
  for (int r = 0; r < int(_runs.size()); ++r) {
    const RichText::Run& run = _runs[size_t(r)];
    Font::Style style = RunStyle(run);
    std::string_view text = run.text;
    size_t i = 0;
    while (i < text.size()) {
      // One piece: up to and including the next space, a single no-space-script character, or a newline.
      size_t start = i;
      size_t j = i;
      char32_t c = Utf8::Next(text, j);
      // A newline opens a line but joins no segment and is not counted as a character.
      if (c == '\n') {
        newLine();
        i = j;
        continue;
      }
      if (!Utf8::BreaksAnywhere(c)) {
        while (j < text.size()) {
          size_t k = j;
          char32_t d = Utf8::Next(text, k);
          // Stops without moving j, so this character starts the next piece.
          if (d == '\n' || Utf8::BreaksAnywhere(d)) break;
          j = k;
          if (d == ' ') break;
          if (c == ' ') break;
        }
      }
      i = j;
      std::string_view piece = text.substr(start, i - start);
      // Without a font the width is estimated as half the size per byte, so lines can still be
      // formed.
      float width = f ? f->Measure(piece, style).x : float(piece.size()) * style.size * 0.5f;
      // penX > 0 lets a piece wider than the box overflow its line instead of leaving an empty one
      // before it. A lone space does not start a line either.
      if (wrap && penX > 0 && penX + width > boxWidth && piece != " " && !NoBreakBefore(c)) newLine();
      Line& line = _lines.back();
      // A segment is extended only within the same run and line, as it is drawn with one style at
      // one place.
      Segment* seg = (!_segments.empty() && _segments.back().run == r && _segments.back().line == int(_lines.size()) - 1)
                         ? &_segments.back()
                         : nullptr;
      if (!seg) {
        _segments.push_back({});
        seg = &_segments.back();
        seg->run = r;
        seg->line = int(_lines.size()) - 1;
        seg->x = penX;
        // Counted over the whole text and not per segment, so it also indexes _charX and the
        // effect.
        seg->firstChar = _characters;
      }
      seg->text.append(piece);
      seg->width = penX + width - seg->x;
      penX += width;
      line.width = penX;
      // The largest piece sets the line's height and ascent, so mixed sizes share one baseline.
      line.height = std::max(line.height, style.size * lineSpacing);
      line.ascent = std::max(line.ascent, style.size * kAscent);
      _characters += int(Utf8::CodePoints(piece));
    }
  }
  // Lines that got no piece, such as the one between two newlines, still take up the label's own
  // line height.
  for (Line& line : _lines)
    if (line.height == 0) {
      line.height = size * lineSpacing;
      line.ascent = size * kAscent;
    }
  // Character positions for per-character effects: each character's left edge within its segment.
  if (f) {
    // Two entries per character, left edge then width: character n is at 2n and 2n + 1. Segments
    // are visited in text order, which keeps this in step with firstChar. Without a font the table
    // stays empty.
    for (Segment& seg : _segments) {
      Font::Style style = RunStyle(_runs[size_t(seg.run)]);
      for (size_t i = 0; i < seg.text.size();) {
        size_t at = i;
        Utf8::Next(seg.text, i);
        _charX.push_back(f->Measure(std::string_view(seg.text).substr(0, at), style).x);
        _charX.push_back(f->Measure(std::string_view(seg.text).substr(at, i - at), style).x);
      }
    }
  }
}

void UiText::DrawUi(UiDrawContext& context) {
  UiRect* rect = GetRect();
  Font* f = UsedFont();
  if (!rect || !f || !context.batch || _text.empty()) return;
  Rect box = rect->LocalRect();
  EnsureLayout(box.width);
  float blockHeight = 0;
  for (const Line& l : _lines) blockHeight += l.height;
  // For middle alignment, a box from 0 to 100 and a block 40 high give a top of 70, leaving 30
  // above and below.
  float top = vAlign == Font::VAlign::Top      ? box.Top()
              : vAlign == Font::VAlign::Bottom ? box.y + blockHeight
                                               : box.y + (box.height + blockHeight) * 0.5f;
  int lineIndex = 0;
  float lineTop = top;
  for (const Segment& seg : _segments) {
    // Steps over lines without segments too, so blank lines keep their space. It relies on
    // segments being in line order.
    for (; lineIndex < seg.line; ++lineIndex) lineTop -= _lines[size_t(lineIndex)].height;
    const Line& line = _lines[size_t(seg.line)];
    // Negative when a line is wider than the box: centred text then spills over both sides,
    // right-aligned text over the left.
    float slack = box.width - line.width;
    float lineX = box.x + (hAlign == Font::HAlign::Left ? 0 : hAlign == Font::HAlign::Right ? slack : slack * 0.5f);
    const RichText::Run& run = _runs[size_t(seg.run)];
    float runSize = run.size > 0 ? run.size : size;
    // Half the leading above the largest piece, then its ascent: the shared baseline.
    float largest = line.ascent / kAscent;
    // At size 40 with spacing 1.5, the height is 60 and the ascent 32, so the baseline is 10 + 32
    // = 42 below lineTop. A run of size 20 on that line starts 16 above the baseline.
    float baseline = lineTop - (line.height - largest) * 0.5f - line.ascent;
    DrawSegment(context, seg, {lineX + seg.x, baseline + runSize * kAscent}, lineTop - line.height * 0.5f);
  }
}

void UiText::DrawSegment(UiDrawContext& context, const Segment& seg, Vec2 topLeft, float lineMid) {
  Font* f = UsedFont();
  const UiRect::Space space = GetRect()->GetSpace();
  const float scale = space.scale.y;
  const RichText::Run& run = _runs[size_t(seg.run)];
  Font::Style style;
  style.size = (run.size > 0 ? run.size : size) * scale;
  style.pixelsPerUnit = context.pixelsPerUnit;
  const Color own = DrawColor();
  Color c = run.hasColor ? Color{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a} : own;
  // A run's colour brings its own alpha, so the label's is multiplied in here; own already holds
  // it and must not be dimmed twice.
  style.color = {c.r, c.g, c.b, c.a * (run.hasColor ? own.a : 1.f) * context.alpha};
  style.lineSpacing = lineSpacing;
  style.hAlign = Font::HAlign::Left;
  style.vAlign = Font::VAlign::Top;
  style.outlineWidth = outlineWidth * scale;
  style.outlineColor = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * context.alpha};
  // An outline set on the label wins over bold. Otherwise size 40 gets an outline 1.4 wide.
  if (run.bold && outlineWidth <= 0) {
    // Heavier strokes: a thin outline in the text's own colour.
    style.outlineWidth = style.size * 0.035f;
    style.outlineColor = style.color;
  }
  style.slant = run.italic ? kItalicSlant : 0.f;
  style.shadowOffset = shadowOffset * scale;
  style.shadowColor = {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * context.alpha};
  style.view = context.view;
  style.sortingLayer = context.sortingLayer;
  // Each segment takes the next order, so later ones are drawn above earlier ones.
  style.sortingOrder = context.sortingOrder++;
  // Without an effect the whole segment is a single draw.
  if (!_effect || _charX.empty()) {
    f->Draw(*context.batch, seg.text, space.Apply(topLeft), style);
    return;
  }
  // Per character, each scaled about its own centre.
  int index = seg.firstChar;
  const Color base = style.color;
  const float baseSize = style.size;
  // index advances in the loop header, so characters skipped as invisible still use up their place
  // in _charX and in the effect's sequence.
  for (size_t i = 0; i < seg.text.size(); ++index) {
    size_t at = i;
    Utf8::Next(seg.text, i);
    float charScale = 1, charAlpha = 1;
    Vec2 offset{0, 0};
    _effect->Apply(index, _characters, charScale, charAlpha, offset);
    if (charAlpha <= 0 || charScale <= 0) continue;
    float left = _charX[size_t(index) * 2], width = _charX[size_t(index) * 2 + 1];
    Vec2 centre{topLeft.x + left + width * 0.5f, lineMid};
    // Scaled from baseSize each time, since style is reused and the scales would otherwise build
    // up from character to character.
    style.size = baseSize * charScale;
    style.color = {base.r, base.g, base.b, base.a * charAlpha};
    style.hAlign = Font::HAlign::Center;
    style.vAlign = Font::VAlign::Middle;
    f->Draw(*context.batch, std::string_view(seg.text).substr(at, i - at), space.Apply(centre + offset), style);
  }
}

}  // namespace rw
