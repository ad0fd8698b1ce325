// Building the atlas from the art catalog.
#include "game/art/GameAssets.h"

#include <memory>

#include "engine/Log.h"
#include "game/art/ArtCatalog.h"

namespace rw {
namespace {
// Turns the art catalog into one texture atlas, which the static accessors share with the font
// through a single owning pointer. Loading fills a fresh set and publishes it last, so a failed
// load leaves any earlier set in place.
struct Assets {
  TextureAtlas atlas;
  Font font;
  float pixelScale = 1;
};
std::unique_ptr<Assets> s_assets;
}  // namespace

bool GameAssets::Load(float pixelScale, Art art) {
  auto assets = std::make_unique<Assets>();
  TextureAtlasBuilder builder;
  builder.SetScale(pixelScale);
  builder.SetDrawPixels(art == Art::Drawn);
  for (const ArtSprite& s : ArtCatalog::Sprites()) {
    // Captures the draw function by value, so the callback doesn't depend on the loop's reference.
    builder.AddFrames(s.name, s.frameCount, s.width, s.height,
                      [draw = s.draw](cairo_t* cr, int frame) { draw(cr, frame); }, s.pivot);
  }
  if (!builder.Build(assets->atlas)) {
    Log::Error("The art atlas could not be built");
    return false;
  }
  if (art == Art::Drawn && !assets->font.Load()) return false;
  assets->pixelScale = pixelScale;
  // Replacing an earlier set destroys it, so references from Atlas() or MainFont() don't survive a
  // reload.
  s_assets = std::move(assets);
  return true;
}

bool GameAssets::IsLoaded() { return s_assets != nullptr; }
void GameAssets::Unload() { s_assets.reset(); }
float GameAssets::PixelScale() { return s_assets ? s_assets->pixelScale : 1.f; }
// Needs a successful Load() first: unlike PixelScale() and Region(), this and MainFont()
// dereference the pointer unchecked.
const TextureAtlas& GameAssets::Atlas() { return s_assets->atlas; }
Font& GameAssets::MainFont() { return s_assets->font; }

const AtlasRegion* GameAssets::Region(std::string_view name, int frame) {
  const AtlasRegion* r = s_assets ? s_assets->atlas.Find(name, frame) : nullptr;
  if (!r) Log::Warning("Sprite not found: " + std::string(name));
  return r;
}

}  // namespace rw
