// World-space captions.
#include "game/scenes/SceneCaption.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "render/TextRenderer.h"

namespace rw {

// Gives world-space captions a common look, centred and outlined, and creates the text objects
// that use it; callers may alter the returned style before passing it to Create.
Font::Style SceneCaption::Style(float size, Color color) {
  Font::Style style;
  style.size = size;
  style.pixelsPerUnit = 100 * (GameAssets::IsLoaded() ? GameAssets::PixelScale() : 1.f);
  style.color = color;
  style.hAlign = Font::HAlign::Center;
  style.vAlign = Font::VAlign::Middle;
  style.lineSpacing = 1.35f;
  // Grows with the text: size 1.2 gets an outline of 0.108.
  style.outlineWidth = size * 0.09f;
  style.outlineColor = Palette::kWhite;
  style.sortingOrder = 20;
  return style;
}

TextRenderer& SceneCaption::Create(World& world, const char* name, Vec3 at, const Font::Style& style) {
  SceneObject& o = world.CreateObject(name);
  o.GetTransform().SetLocalPosition(at);
  auto& text = o.AddComponent<TextRenderer>();
  // Without loaded assets the renderer keeps its own default font setting.
  if (GameAssets::IsLoaded()) text.font = &GameAssets::MainFont();
  text.style = style;
  return text;
}

}  // namespace rw
