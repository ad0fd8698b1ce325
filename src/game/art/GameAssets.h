// The art atlas drawn at start-up and the game's font: loaded once the GL context exists (or, for
// a run that only simulates, the atlas's layout without a context).
#pragma once

#include "render/Font.h"
#include "render/TextureAtlas.h"

namespace rw {

class GameAssets {
 public:
  enum class Art {
    Drawn,       // every sprite drawn into the atlas (needs a GL context) and the font loaded
    LayoutOnly,  // the sprites' names, frames, sizes and pivots only, no font: play follows
                 // animation lengths, never pixels or text metrics, so a run that only simulates
                 // needs no more (no GL, no font files)
  };
  // False (with an error line) on failure.
  static bool Load(float pixelScale, Art art = Art::Drawn);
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
