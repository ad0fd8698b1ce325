// A widget's rectangle on the design canvas: anchors in its parent's rectangle, pivot, position and
// size offsets; the object's local scale scales it (and its children) about its pivot.
#pragma once

#include "engine/Component.h"
#include "render/Rect.h"

namespace rw {

class UiRect : public Component {
 public:
  // Common anchor presets; Stretch fills the parent (then sizeDelta grows or shrinks it).
  enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Stretch };

  // Maps this element's layout units to canvas units: canvas = offset + local * scale.
  struct Space {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    Rect Apply(Rect r) const { Vec2 a = Apply(Vec2{r.x, r.y}); return {a.x, a.y, r.width * scale.x, r.height * scale.y}; }
  };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor point, canvas units
  Vec2 sizeDelta{100, 100};     // size, or growth beyond the anchors when they stretch
  // Ignores anchors and the safe area: covers the whole visible window (backdrops, faders).
  bool fillScreen = false;

  // Anchors and pivot from a preset (the pivot sits on the anchored side), then position and size.
  UiRect& Place(Anchor anchor, Vec2 position, Vec2 size);

  // Before this element's own scale, in its parent's layout units.
  Rect LocalRect() const;
  Space GetSpace() const;
  // Where it is drawn and hit, in canvas units.
  Rect CanvasRect() const { return GetSpace().Apply(LocalRect()); }
  bool Contains(Vec2 canvasPoint) const { return CanvasRect().Contains(canvasPoint); }
  // The enclosing element's rectangle, or null at the canvas root.
  UiRect* ParentRect() const;
};

}  // namespace rw
