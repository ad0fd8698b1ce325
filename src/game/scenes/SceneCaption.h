// World-space captions of the between-screens scenes: the game font, centred, with a white outline.
#pragma once

#include "engine/Vector.h"
#include "render/Font.h"

namespace rw {

class TextRenderer;
class World;

class SceneCaption {
 public:
  static Font::Style Style(float size, Color color);
  static TextRenderer& Create(World& world, const char* name, Vec3 at, const Font::Style& style);
};

}  // namespace rw
