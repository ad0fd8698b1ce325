// A text widget: the game font, rich-text tags, alignment in its rectangle, word wrapping (any
// character in Japanese), outline and shadow. The layout is rebuilt only when the text, size or box
// width changes; drawing reuses it. An optional per-character effect (the text pop) changes each
// character's scale, alpha and offset as it is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/Font.h"
#include "ui/RichText.h"
#include "ui/UiGraphic.h"

namespace rw {

class UiText : public UiGraphic {
 public:
  class CharacterEffect {
   public:
    virtual ~CharacterEffect() = default;
    // index counts visible characters from 0; scale 1, alpha 1 and offset 0 draw it unchanged.
    virtual void Apply(int index, int count, float& scale, float& alpha, Vec2& offset) const = 0;
  };

  Font* font = nullptr;  // the theme's font when unset
  float size = 48;
  Font::HAlign hAlign = Font::HAlign::Center;
  Font::VAlign vAlign = Font::VAlign::Middle;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.2f;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  Vec2 shadowOffset{0, 0};
  Color shadowColor{0, 0, 0, 0.35f};

  UiText();
  void SetText(std::string_view text);
  const std::string& Text() const { return _text; }
  // Visible characters, tags excluded.
  int CharacterCount();
  void SetCharacterEffect(const CharacterEffect* effect) { _effect = effect; }
  // The laid-out block in canvas units before scale (for fitting boxes to texts), wrapped at boxWidth.
  Vec2 PreferredSize(float boxWidth = 1e9f);
  // The font it draws with (null when no font is loaded).
  Font* UsedFont() const;

  void DrawUi(UiDrawContext& context) override;

 private:
  struct Segment {
    std::string text;
    int run = 0;
    int line = 0;
    float x = 0, width = 0;
    int firstChar = 0;  // index of its first character in _charX
  };
  struct Line {
    float width = 0, height = 0, ascent = 0;
  };

  Font::Style RunStyle(const RichText::Run& run) const;
  void EnsureLayout(float boxWidth);
  void LayoutRuns(float boxWidth);
  void DrawSegment(UiDrawContext& context, const Segment& segment, Vec2 topLeft, float lineMid);

  std::string _text;
  std::vector<RichText::Run> _runs;
  std::vector<Segment> _segments;
  std::vector<Line> _lines;
  std::vector<float> _charX;  // each character's left edge within its segment, then its width
  int _characters = 0;
  float _layoutWidth = -1;
  float _layoutSize = -1;
  bool _dirty = true;
  const CharacterEffect* _effect = nullptr;
};

}  // namespace rw
