// A text drawn at its scene object's position with a font and style (alignment, outline, shadow).
#pragma once

#include <string>

#include "engine/Component.h"
#include "render/Font.h"
#include "render/RenderScene.h"

namespace rw {

class TextRenderer : public Component, public Drawable {
 public:
  Font* font = nullptr;
  Font::Style style;

  void SetText(std::string text);
  const std::string& Text() const { return _text; }
  void Draw(Renderer& renderer) override;

 protected:
  void OnEnable() override { RenderScene::Add(static_cast<Drawable*>(this)); }
  void OnDisable() override { RenderScene::Remove(static_cast<Drawable*>(this)); }

 private:
  std::string _text;
};

}  // namespace rw
