// Draws the tagged text animator's text character by character.
#include "game/effects/TaggedTextRenderer.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "render/Renderer.h"
#include "ui/Utf8.h"

namespace rw {

// Lays out the text without its rich-text tags and draws it glyph by glyph through the animator's
// quads. Draw calls Rebuild only when the text, position or font size differs from the last
// layout, but fills the quads afresh each time it draws. _visibleIndex ties the two counts
// together: it has one entry per code point of the full text, as ModifyCharacters expects, holding
// the character's place in the layout or -1 for a tag.
void TaggedTextRenderer::Rebuild(const std::string& text, Vec2 position) {
  _laidOutText = text;
  _laidOutAt = position;
  _laidOutSize = style.size;
  const std::vector<TaggedTextAnimator::DivInfo::Tag> tags = TaggedTextAnimator::FindRichTextTags(text);
  _visible.clear();
  _visibleIndex.clear();
  int codePoint = 0, visibleCount = 0;
  for (size_t at = 0; at < text.size(); ++codePoint) {
    const size_t begin = at;
    Utf8::Next(text, at);
    bool inTag = false;
    for (const auto& tag : tags) inTag = inTag || tag.InTag(codePoint);
    if (inTag) {
      _visibleIndex.push_back(-1);
    } else {
      _visibleIndex.push_back(visibleCount++);
      _visible.append(text, begin, at - begin);
    }
  }
  font->Warm(_visible, style);
  _layout.Build(*font, _visible, position, style);
  _quads.resize(_visibleIndex.size());
}

void TaggedTextRenderer::Draw(Renderer& renderer) {
  if (!font || style.color.a <= 0) return;
  if (!_animator) _animator = Object().GetComponent<TaggedTextAnimator>();
  if (!_animator || _animator->text.empty()) return;
  const Vec2 position = GetTransform().Position().xy();
  if (_animator->text != _laidOutText || position != _laidOutAt || style.size != _laidOutSize)
    Rebuild(_animator->text, position);

  const auto& characters = _layout.Characters();
  // Broken UTF-8 may split into characters differently from the font's layout: those are not drawn.
  auto laidOut = [&](size_t i) { return _visibleIndex[i] >= 0 && size_t(_visibleIndex[i]) < characters.size(); };
  Rect box{position.x, position.y, 0, 0};  // a tag sits where the character before it ended
  for (size_t i = 0; i < _quads.size(); ++i) {
    if (laidOut(i)) box = characters[size_t(_visibleIndex[i])].box;
    auto& quad = _quads[i];
    quad.corners[0] = {box.x, box.Top(), 0};
    quad.corners[1] = {box.Right(), box.Top(), 0};
    quad.corners[2] = {box.Right(), box.y, 0};
    quad.corners[3] = {box.x, box.y, 0};
    for (Color& c : quad.colors) c = style.color;
    // Leaves an empty box at the right edge, so a run of tag characters stays there until the next
    // laid-out character.
    if (!laidOut(i)) box = {box.Right(), box.y, 0, box.height};
  }
  _animator->ModifyCharacters(_quads);
  // The quads have just been filled with the current progress, so the flag is only cleared and its
  // value dropped.
  _animator->TakeMeshDirty();

  Font::Style one = style;
  // Each box already includes the text's alignment, so a single character is placed by its
  // top-left corner.
  one.hAlign = Font::HAlign::Left;
  one.vAlign = Font::VAlign::Top;
  SpriteBatch& batch = renderer.Batch();
  for (size_t i = 0; i < _quads.size(); ++i) {
    if (!laidOut(i)) continue;
    const GlyphLayout::Character& ch = characters[size_t(_visibleIndex[i])];
    // Also keeps the division by the box width below away from zero.
    if (ch.box.width <= 0) continue;  // line breaks
    const auto& quad = _quads[i];
    // The character's box maps onto its quad: bottom-left, and the edges out of it.
    const Vec2 origin = quad.corners[3].xy();
    // Change of the quad per unit of the box: a box 10 wide on a quad edge 5 long gives 0.5, so a
    // sprite 4 units in lands 2 units along.
    const Vec2 alongX = (quad.corners[2].xy() - origin) / ch.box.width;
    const Vec2 alongY = (quad.corners[0].xy() - origin) / ch.box.height;
    const float scaleX = FloatMath::Hypot(alongX.x, alongX.y), scaleY = FloatMath::Hypot(alongY.x, alongY.y);
    const float rotation = FloatMath::Atan2(alongX.y, alongX.x) * kRad2Deg;
    const Color tint = quad.colors[0];
    const float alphaRatio = style.color.a > 0 ? tint.a / style.color.a : 0;

    // Remembers the queue length, so that only the sprites this character adds are transformed.
    const size_t mark = batch.Queued();
    font->Draw(batch, std::string_view(_visible).substr(ch.byteBegin, ch.byteLength), {ch.box.x, ch.box.Top()}, one);
    for (Sprite& s : batch.QueuedSince(mark)) {
      const Vec2 local = s.position - Vec2(ch.box.x, ch.box.y);
      s.position = origin + alongX * local.x + alongY * local.y;
      s.scale = {s.scale.x * scaleX, s.scale.y * scaleY};
      s.rotation += rotation;
      // The fill takes the character's tint; outline and shadow keep theirs and follow its alpha.
      if (s.color.r == style.color.r && s.color.g == style.color.g && s.color.b == style.color.b &&
          s.color.a == style.color.a) {
        s.color = tint;
      } else {
        s.color.a *= alphaRatio;
      }
    }
  }
}

}  // namespace rw
