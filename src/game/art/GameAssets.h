// The art atlas drawn at start-up and the game's font: loaded once the GL context exists.
#pragma once

#include "render/Font.h"
#include "render/TextureAtlas.h"

namespace rw {

class GameAssets {
 public:
  // Draws every sprite into the atlas and loads the font; false (with an error line) on failure.
  static bool Load(float pixelScale);
  static bool IsLoaded();
  // Frees the atlas and font while their GL context is still current (before it closes).
  static void Unload();
  // Raster pixels per design pixel the atlas and text were made for.
  static float PixelScale();
  static const TextureAtlas& Atlas();
  static Font& MainFont();
  // Null (and a warning) for an unknown sprite.
  static const AtlasRegion* Region(std::string_view name, int frame = 0);
};

}  // namespace rw
