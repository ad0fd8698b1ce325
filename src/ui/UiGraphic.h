// What every drawn widget shares: a colour, whether touches can hit it, and the drawing context the
// canvas hands it (batch, view, running sort order, inherited alpha, pixel density).
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "render/Sprite.h"

namespace rw {

class SpriteBatch;
class UiRect;

struct UiDrawContext {
  SpriteBatch* batch = nullptr;
  uint8_t view = 0;
  int8_t sortingLayer = 0;
  int16_t sortingOrder = 0;  // handed out in draw order, so later widgets cover earlier ones
  float alpha = 1;           // product of the canvas groups above
  float pixelsPerUnit = 1;   // screen pixels per canvas unit
  int windowWidth = 0, windowHeight = 0;  // drawable size when drawing to the window (offscreen layers)

  // A sprite in this context's view with the next sorting order.
  Sprite Next(Color color) {
    Sprite s;
    s.view = view;
    s.sortingLayer = sortingLayer;
    s.sortingOrder = sortingOrder++;
    s.color = {color.r, color.g, color.b, color.a * alpha};
    return s;
  }
};

class UiGraphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Multiplies color when drawn; controls use it for their feedback so owners keep color.
  Color tint{1, 1, 1, 1};
  bool raycastTarget = true;

  Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

  virtual void DrawUi(UiDrawContext& context) = 0;
  UiRect* GetRect() const;
};

}  // namespace rw
