// A vertical scrolling list: its own rectangle is the viewport, `content` holds the rows the owner
// lays out (top-down from the content's top edge) and sets contentHeight for. Dragging scrolls,
// a flick keeps going and slows down, the ends stretch a little under the finger and spring back.
// Rows are clipped to the viewport (drawn through an offscreen layer) and rows outside it are skipped.
#pragma once

#include "engine/Component.h"
#include "render/OffscreenLayer.h"
#include "ui/UiGraphic.h"
#include "ui/UiPointerHandler.h"

namespace rw {

class UiRect;

class UiScrollList : public Component, public UiPointerHandler {
 public:
  UiRect* content = nullptr;  // anchored to the viewport's top; its anchoredPosition.y is the scroll
  float contentHeight = 0;
  bool interactable = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float elasticity = 0.1f;          // seconds to spring back from beyond an end
  float maxSpeed = 12000;           // canvas units per second

  float ScrollPosition() const { return _position; }  // 0 shows the top
  float MaxScroll() const;
  float Velocity() const { return _velocity; }
  bool IsDragging() const { return _dragging; }
  // Clamped into range; stops any flick.
  void SetScrollPosition(float position);
  bool ViewportContains(Vec2 canvasPoint) const;
  // Advances the flick or the spring back (the component does this each frame in real time).
  void Step(float dt);

  bool IsInteractable() const override { return interactable; }
  bool WantsDrag() const override { return true; }
  void OnPointerDown(const UiPointer&) override;
  void OnPointerDrag(const UiPointer& p) override;
  void OnPointerUp(const UiPointer&) override;

  // Draws the content clipped to the viewport, then the list's other children.
  void DrawContent(UiDrawContext& context);

 protected:
  void OnLateUpdate() override;

 private:
  void Apply();
  void DrawRows(UiDrawContext& context, Rect viewport);

  float _position = 0;
  float _velocity = 0;
  bool _dragging = false;
  float _dragTime = 0;
  OffscreenLayer _layer;
};

}  // namespace rw
