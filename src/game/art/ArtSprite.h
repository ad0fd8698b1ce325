// One drawn sprite: its name, frame size, frame count, pivot and the function that draws a frame.
#pragma once

#include <cairo.h>

#include <string>

#include "engine/Vector.h"

namespace rw {

struct ArtSprite {
  // Draws one frame into a cell of width x height design pixels, origin top-left, y down.
  using DrawFn = void (*)(cairo_t* cr, int frame);

  std::string name;  // base name; frame i of a multi-frame sprite is "<name>_<i>"
  int width = 0;     // design pixels of one frame (1 world unit = 100)
  int height = 0;
  int frameCount = 1;
  float frameSeconds = 0;  // the intended pace of the animation (0 for a still)
  bool loops = false;      // the animation repeats rather than plays once
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the frame, measured from its bottom-left, y up
  bool tinted = false;     // drawn white or grey; the renderer colours it at run time
  DrawFn draw = nullptr;
};

}  // namespace rw
