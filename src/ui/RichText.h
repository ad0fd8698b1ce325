// Rich-text markup: <b>, <i>, <size=N>, <color=#RRGGBB[AA]> and their closing tags, nested. A tag
// that is unknown, malformed or closes something not open is kept as plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace rw {

class RichText {
 public:
  struct Run {
    std::string text;
    bool bold = false;
    bool italic = false;
    float size = 0;        // 0: the text's own size
    bool hasColor = false;
    Color color;
    bool operator==(const Run&) const = default;
  };

  // Runs of equal style in order; adjacent runs always differ in style.
  static std::vector<Run> Parse(std::string_view markup);
  // The text without its tags.
  static std::string Plain(std::string_view markup);
  // "#RRGGBB" or "#RRGGBBAA".
  static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace rw
