// Text placement from the transform; glyphs are warmed when the text changes, not per frame.
#include "render/TextRenderer.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "render/Renderer.h"

namespace rw {

void TextRenderer::SetText(std::string text) {
  _text = std::move(text);
  if (font) font->Warm(_text, style);
}

void TextRenderer::PrepareGlyphs(std::string_view characters, float largestScale) {
  const float before = style.rasterSize > 0 ? style.rasterSize : style.size;
  style.rasterSize = style.size * std::max(largestScale, 1.f);
  style.outlineWidth *= style.rasterSize / before;  // the outline keeps its width at the text's own size
  if (font) font->Warm(characters, style);
}

void TextRenderer::Draw(Renderer& renderer) {
  if (!font || _text.empty() || style.color.a <= 0) return;
  font->Draw(renderer.Batch(), _text, GetTransform().Position().xy(), style);
}

}  // namespace rw
