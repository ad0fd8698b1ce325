// Scrolling: the finger moves the content 1:1 (half speed past an end); a release keeps the recent
// speed and decays it exponentially; past an end it springs back critically damped.
#include "ui/UiScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/SpriteBatch.h"
#include "ui/UiCanvas.h"
#include "ui/UiRect.h"

namespace rw {

float UiScrollList::MaxScroll() const {
  UiRect* rect = Object().GetComponent<UiRect>();
  float viewport = rect ? rect->LocalRect().height : 0;
  return std::max(0.f, contentHeight - viewport);
}

void UiScrollList::SetScrollPosition(float position) {
  _position = std::clamp(position, 0.f, MaxScroll());
  _velocity = 0;
  Apply();
}

bool UiScrollList::ViewportContains(Vec2 p) const {
  UiRect* rect = Object().GetComponent<UiRect>();
  return rect && rect->Contains(p);
}

void UiScrollList::OnPointerDown(const UiPointer&) {
  _dragging = true;
  _velocity = 0;
  _dragTime = 0;
}

void UiScrollList::OnPointerDrag(const UiPointer& p) {
  if (!_dragging) return;
  float delta = p.delta.y;
  // Past an end the content follows at half the finger's speed.
  if ((_position < 0 && delta < 0) || (_position > MaxScroll() && delta > 0)) delta *= 0.5f;
  _position += delta;
  float dt = std::max(Time::unscaledDeltaTime, 1e-4f);
  // Recent speed, smoothed over a few frames.
  _velocity = std::clamp(_velocity * 0.6f + (delta / dt) * 0.4f, -maxSpeed, maxSpeed);
  _dragTime = 0;
  Apply();
}

void UiScrollList::OnPointerUp(const UiPointer&) { _dragging = false; }

void UiScrollList::Step(float dt) {
  if (_dragging) {
    // A finger held still loses its flick.
    _dragTime += dt;
    if (_dragTime > 0.08f) _velocity = 0;
    return;
  }
  const float max = MaxScroll();
  if (_position < 0 || _position > max) {
    float target = _position < 0 ? 0 : max;
    // Critically damped spring towards the end (smooth damp).
    float omega = 2.f / std::max(elasticity, 1e-3f);
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = _position - target;
    float temp = (_velocity + omega * change) * dt;
    _velocity = (_velocity - omega * temp) * e;
    _position = target + (change + temp) * e;
    if (std::abs(_position - target) < 0.5f) {
      _position = target;
      _velocity = 0;
    }
  } else if (_velocity != 0) {
    _position += _velocity * dt;
    _velocity *= FloatMath::Pow(decelerationRate, dt);
    if (std::abs(_velocity) < 1) _velocity = 0;
  }
  Apply();
}

void UiScrollList::OnLateUpdate() { Step(Time::unscaledDeltaTime); }

void UiScrollList::Apply() {
  if (content) content->anchoredPosition.y = _position;
}

void UiScrollList::DrawRows(UiDrawContext& context, Rect viewport) {
  for (Transform* row : content->Object().GetTransform().Children()) {
    if (UiRect* r = row->Object().GetComponent<UiRect>()) {
      Rect rr = r->CanvasRect();
      if (rr.Top() < viewport.y || rr.y > viewport.Top()) continue;
    }
    UiCanvas::DrawSubtree(row->Object(), context);
  }
}

void UiScrollList::DrawContent(UiDrawContext& context) {
  UiRect* rect = Object().GetComponent<UiRect>();
  for (Transform* child : Object().GetTransform().Children()) {
    SceneObject& object = child->Object();
    if (!content || &object != &content->Object() || !rect) {
      UiCanvas::DrawSubtree(object, context);
      continue;
    }
    if (!object.ActiveSelf()) continue;
    const Rect viewport = rect->CanvasRect();
    SpriteBatch* layer = context.windowWidth > 0 ? _layer.Begin(viewport, context.pixelsPerUnit) : nullptr;
    if (!layer) {
      DrawRows(context, viewport);  // no offscreen drawing: rows outside are still skipped
      continue;
    }
    UiDrawContext inner = context;
    inner.batch = layer;
    inner.view = 0;
    DrawRows(inner, viewport);
    _layer.End(context.windowWidth, context.windowHeight);
    Sprite s = context.Next({1, 1, 1, 1});
    s.color.a = 1;  // the rows already carry the alpha
    s.region = &_layer.Region();
    s.position = viewport.Center();
    s.size = {viewport.width, viewport.height};
    s.pivot = {0.5f, 0.5f};
    context.batch->Draw(s);
    context.sortingOrder = inner.sortingOrder;
  }
}

}  // namespace rw
