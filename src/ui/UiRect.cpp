// Rectangle layout: recomputed from the parent on demand (UI trees are shallow).
#include "ui/UiRect.h"

#include "engine/SceneObject.h"
#include "ui/UiCanvas.h"

namespace rw {

// For the point presets, position is the offset between matching sides: TopRight with {-20, -20}
// sits 20 units in from the parent's top and right edges. Stretch with size {-40, -40} leaves 20
// units free on each side.
UiRect& UiRect::Place(Anchor anchor, Vec2 position, Vec2 size) {
  Vec2 a{0.5f, 0.5f};
  switch (anchor) {
    case Anchor::Center: break;
    case Anchor::Top: a = {0.5f, 1}; break;
    case Anchor::Bottom: a = {0.5f, 0}; break;
    case Anchor::Left: a = {0, 0.5f}; break;
    case Anchor::Right: a = {1, 0.5f}; break;
    case Anchor::TopLeft: a = {0, 1}; break;
    case Anchor::TopRight: a = {1, 1}; break;
    case Anchor::BottomLeft: a = {0, 0}; break;
    case Anchor::BottomRight: a = {1, 0}; break;
    case Anchor::Stretch:
      anchorMin = {0, 0};
      anchorMax = {1, 1};
      pivot = {0.5f, 0.5f};
      anchoredPosition = position;
      sizeDelta = size;
      return *this;
  }
  anchorMin = anchorMax = pivot = a;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

UiRect* UiRect::ParentRect() const {
  Transform* parent = Object().GetTransform().Parent();
  return parent ? parent->Object().GetComponent<UiRect>() : nullptr;
}

Rect UiRect::LocalRect() const {
  // A canvas ends the recursion, and is checked first, so anchors and fillScreen have no effect on
  // its own object.
  if (UiCanvas* canvas = Object().GetComponent<UiCanvas>()) return canvas->RootRect();
  UiRect* parent = ParentRect();
  if (fillScreen || !parent) return UiCanvas::Screen().VisibleRect();
  Rect p = parent->LocalRect();
  Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  // With a parent 800 wide at x 0, anchors 0 and 1, sizeDelta.x -100 and a centred pivot, the
  // width is 700, the pivot point 400 and the left edge 50.
  Vec2 size = hi - lo + sizeDelta;
  Vec2 pivotPoint{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x, lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

// Composes the scales from the canvas down to this element. A canvas starts afresh and does not
// take on its parent's space.
UiRect::Space UiRect::GetSpace() const {
  Space parent;
  if (UiRect* p = ParentRect(); p && !Object().GetComponent<UiCanvas>()) parent = p->GetSpace();
  Vec3 s3 = Object().GetTransform().LocalScale();
  if (s3.x == 1 && s3.y == 1) return parent;
  Rect r = LocalRect();
  Vec2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  Vec2 s{s3.x, s3.y};
  Space out;
  // This offset keeps the pivot still: with a pivot at 200 and scale 2 it is -200, so 200 maps to
  // 200 and 250 to 300.
  out.offset = parent.Apply(Vec2{pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)});
  out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  return out;
}

}  // namespace rw
