// An image widget: a sprite region (or a solid colour) drawn simple, nine-sliced or partly filled
// (horizontal bar or radial 360-degree wedge from a chosen origin and direction).
#pragma once

#include <array>

#include "render/FillGeometry.h"
#include "ui/UiGraphic.h"

namespace rw {

class UiImage : public UiGraphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Radial360 };

  const AtlasRegion* region = nullptr;  // null draws a solid rectangle
  Type type = Type::Simple;
  bool preserveAspect = false;
  float sliceBorder = 32;  // design pixels of the region kept unscaled at each corner (Sliced)
  float sliceScale = 1;    // drawn corner size per region pixel (a square at 2 x border x scale is a disc)

  FillMethod fillMethod = FillMethod::Radial360;
  FillGeometry::Origin fillOrigin = FillGeometry::Origin::Top;
  bool fillClockwise = true;
  // 0..1. Filled draws that part; a Sliced image with a horizontal method shortens to it (bars).
  float fillAmount = 1;

  void DrawUi(UiDrawContext& context) override;

 private:
  Rect DrawRect() const;
  void DrawSliced(UiDrawContext& context, Rect rect, float scale);
  void Push(UiDrawContext& context, int quads);

  // Quads the batch reads at flush time: nine slices or the fill pieces.
  std::array<SpriteQuad, 9> _quads{};
};

}  // namespace rw
