// A text drawn at its scene object's position with a font and style (alignment, outline, shadow).
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "render/Font.h"
#include "render/RenderScene.h"

namespace rw {

class TextRenderer : public Component, public Drawable {
 public:
  Font* font = nullptr;
  Font::Style style;

  void SetText(std::string text);
  // For a text that only ever shows these characters, at up to largestScale times its size: its
  // glyphs are made now, once, at the largest size, and drawn scaled down from there, so showing
  // new values or swelling makes none during play.
  void PrepareGlyphs(std::string_view characters, float largestScale);
  const std::string& Text() const { return _text; }
  void Draw(Renderer& renderer) override;

 protected:
  void OnEnable() override { RenderScene::Add(static_cast<Drawable*>(this)); }
  void OnDisable() override { RenderScene::Remove(static_cast<Drawable*>(this)); }

 private:
  std::string _text;
};

}  // namespace rw
