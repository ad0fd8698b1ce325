// Draws the text of the tagged text animator on the same object, character by character, with the
// placement, scale, rotation and tint the animator gives each one. The text's own rich-text tags are
// not drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/effects/TaggedTextAnimator.h"
#include "render/Font.h"
#include "render/GlyphLayout.h"
#include "render/RenderScene.h"

namespace rw {

class TaggedTextRenderer : public Component, public Drawable {
 public:
  Font* font = nullptr;
  Font::Style style;

  void Draw(Renderer& renderer) override;

 protected:
  void OnEnable() override { RenderScene::Add(static_cast<Drawable*>(this)); }
  void OnDisable() override { RenderScene::Remove(static_cast<Drawable*>(this)); }

 private:
  void Rebuild(const std::string& text, Vec2 position);

  TaggedTextAnimator* _animator = nullptr;
  // What the layout was made for; rebuilt when any of it changes.
  std::string _laidOutText;
  Vec2 _laidOutAt{0, 0};
  float _laidOutSize = 0;
  std::string _visible;             // the text without its rich-text tags
  std::vector<int> _visibleIndex;   // per code point of the text: its character in _visible, or -1
  GlyphLayout _layout;
  std::vector<TaggedTextAnimator::CharQuad> _quads;
};

}  // namespace rw
