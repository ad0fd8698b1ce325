// Where each character of a text lands when a font draws it: one box per code point (line breaks
// included, with no width), laid out with the style's alignment and line spacing, so effects can
// move characters one by one.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "render/Font.h"
#include "render/Rect.h"

namespace rw {

class GlyphLayout {
 public:
  struct Character {
    Rect box;            // view units: pen advance wide, one em high, from the line's top
    uint32_t byteBegin;  // the character's bytes in the text
    uint32_t byteLength;
  };

  // Lays text out at position as Font::Draw would (position is the alignment's anchor).
  void Build(Font& font, std::string_view text, Vec2 position, const Font::Style& style);
  const std::vector<Character>& Characters() const { return _characters; }

 private:
  std::vector<Character> _characters;
};

}  // namespace rw
