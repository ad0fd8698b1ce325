// The page's own background (what the safe-area bands show) takes the screen's backdrop colour.
#include "platform/PageBackdrop.h"

#include <emscripten.h>

#include <algorithm>

namespace rw {
namespace {

int s_shown = -1;  // the colour the page has, as 0xRRGGBB; none set yet

int Byte(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void PageBackdrop::Set(float r, float g, float b) {
  const int rgb = Byte(r) << 16 | Byte(g) << 8 | Byte(b);
  if (rgb == s_shown) return;
  s_shown = rgb;
  EM_ASM({
    var colour = '#' + ('00000' + $0.toString(16)).slice(-6);
    document.documentElement.style.background = colour;
    document.body.style.background = colour;
  }, rgb);
}

}  // namespace rw
