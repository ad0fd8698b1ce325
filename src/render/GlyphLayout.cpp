// Where each character of a text lands.
#include "render/GlyphLayout.h"

#include <algorithm>

namespace rw {

namespace {
// Bytes of the UTF-8 character that begins with lead (a stray byte counts as one).
uint32_t CodePointLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
}
}  // namespace

void GlyphLayout::Build(Font& font, std::string_view text, Vec2 position, const Font::Style& style) {
  _characters.clear();
  const Vec2 block = font.Measure(text, style);
  const float top = style.vAlign == Font::VAlign::Top      ? position.y
                    : style.vAlign == Font::VAlign::Middle ? position.y + block.y * 0.5f
                                                           : position.y + block.y;
  const float lineAdvance = style.size * style.lineSpacing;
  size_t lineBegin = 0;
  int line = 0;
  while (lineBegin <= text.size()) {
    size_t lineEnd = text.find('\n', lineBegin);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view lineText = text.substr(lineBegin, lineEnd - lineBegin);
    const float width = font.Measure(lineText, style).x;
    const float left = position.x + (style.hAlign == Font::HAlign::Left     ? 0
                                     : style.hAlign == Font::HAlign::Center ? -width * 0.5f
                                                                            : -width);
    const float lineTop = top - float(line) * lineAdvance;
    // Each character spans from the pen before it to the pen after it (prefix widths keep kerning).
    float pen = 0;
    for (size_t at = 0; at < lineText.size();) {
      const uint32_t length = CodePointLength(static_cast<unsigned char>(lineText[at]));
      const size_t end = std::min(lineText.size(), at + length);
      const float next = font.Measure(lineText.substr(0, end), style).x;
      _characters.push_back({{left + pen, lineTop - style.size, next - pen, style.size},
                             uint32_t(lineBegin + at), uint32_t(end - at)});
      pen = next;
      at = end;
    }
    if (lineEnd >= text.size()) break;
    _characters.push_back({{left + pen, lineTop - style.size, 0, style.size}, uint32_t(lineEnd), 1});
    lineBegin = lineEnd + 1;
    ++line;
  }
}

}  // namespace rw
