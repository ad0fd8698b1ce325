// Image drawing: every shape becomes explicit quads kept in the widget until the batch flushes.
#include "ui/UiImage.h"

#include <algorithm>

#include "render/SpriteBatch.h"
#include "ui/UiRect.h"

namespace rw {

namespace {

// Turns the image's rectangle and region into textured quads and sends each one to the batch as a
// sprite with its own sorting order. DrawUi fits the rectangle, then chooses one quad, nine slices
// or a partial fill by type, and Push hands over the quads that were written. The sprites point
// into _quads, so the image must outlive the flush, and drawing it again before then overwrites
// the earlier quads.
void SetQuad(SpriteQuad& q, Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight) {
  q.position[0] = {r.x, r.y};
  q.position[1] = {r.Right(), r.y};
  q.position[2] = {r.Right(), r.Top()};
  q.position[3] = {r.x, r.Top()};
  q.uv[0] = uvBottomLeft;
  q.uv[1] = {uvTopRight.x, uvBottomLeft.y};
  q.uv[2] = uvTopRight;
  q.uv[3] = {uvBottomLeft.x, uvTopRight.y};
}

}  // namespace

Rect UiImage::DrawRect() const {
  UiRect* rect = GetRect();
  if (!rect) return {};
  Rect r = rect->CanvasRect();
  if (preserveAspect && region && region->size.x > 0 && region->size.y > 0) {
    float aspect = region->size.x / region->size.y;
    // A square region in a 200 x 100 rectangle is drawn 100 wide, and the pivot divides the spare
    // 100: at 0.5 the picture moves 50 to the right.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * rect->pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * rect->pivot.y;
      r.height = h;
    }
  }
  return r;
}

void UiImage::Push(UiDrawContext& context, int quads) {
  for (int i = 0; i < quads; ++i) {
    Sprite s = context.Next(DrawColor());
    s.region = region;
    s.quad = &_quads[size_t(i)];
    context.batch->Draw(s);
  }
}

void UiImage::DrawUi(UiDrawContext& context) {
  if (!context.batch || DrawColor().a * context.alpha <= 0) return;
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Vec2 uv0 = region ? region->uv0 : Vec2{0.5f, 0.5f};
  const Vec2 uv1 = region ? region->uv1 : Vec2{0.5f, 0.5f};
  switch (type) {
    case Type::Simple:
      // The v values are swapped because uv0 is the top-left corner while SetQuad takes the
      // bottom-left first.
      SetQuad(_quads[0], r, {uv0.x, uv1.y}, {uv1.x, uv0.y});
      Push(context, 1);
      return;
    case Type::Sliced: {
      UiRect* rect = GetRect();
      // Makes the corners scale with the widget, so they keep their proportion when it is squashed
      // or enlarged.
      float scale = rect ? rect->GetSpace().scale.x : 1;
      if (fillMethod == FillMethod::Horizontal && fillAmount < 1) {
        // Shortened before slicing so that both ends keep their corners. A width of 300 at 0.25
        // becomes 75, and with a right origin the bar also moves 225 to the right.
        float full = r.width;
        r.width = full * std::clamp(fillAmount, 0.f, 1.f);
        if (fillOrigin == FillGeometry::Origin::Right) r.x += full - r.width;
        if (r.width <= 0) return;
      }
      DrawSliced(context, r, scale);
      return;
    }
    case Type::Filled: {
      int n = fillMethod == FillMethod::Horizontal
                  ? FillGeometry::Horizontal(r, uv0, uv1, fillAmount, fillOrigin, _quads.data())
                  : FillGeometry::Radial360(r, uv0, uv1, fillAmount, fillOrigin, fillClockwise, _quads.data());
      Push(context, n);
      return;
    }
  }
}

void UiImage::DrawSliced(UiDrawContext& context, Rect r, float scale) {
  if (!region || region->size.x <= 0 || region->size.y <= 0) {
    SetQuad(_quads[0], r, {0.5f, 0.5f}, {0.5f, 0.5f});
    Push(context, 1);
    return;
  }
  // Corners keep their size (shrinking together when the rectangle is too small for them).
  float border = std::min({sliceBorder * sliceScale * scale, r.width * 0.5f, r.height * 0.5f});
  // Taken from the full border even when the drawn corner was shrunk, so a small rectangle
  // squeezes the whole corner picture and does not crop it.
  float bu = sliceBorder / region->size.x * (region->uv1.x - region->uv0.x);
  float bv = sliceBorder / region->size.y * (region->uv1.y - region->uv0.y);
  const float xs[4] = {r.x, r.x + border, r.Right() - border, r.Right()};
  const float ys[4] = {r.y, r.y + border, r.Top() - border, r.Top()};
  // uv0 is top-left, uv1 bottom-right: v grows downwards.
  const float us[4] = {region->uv0.x, region->uv0.x + bu, region->uv1.x - bu, region->uv1.x};
  const float vs[4] = {region->uv1.y, region->uv1.y - bv, region->uv0.y + bv, region->uv0.y};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // When the corners meet, the middle strips are empty: a disc needs just its four corner
      // quads.
      if (piece.width <= 0 || piece.height <= 0) continue;
      SetQuad(_quads[size_t(n++)], piece, {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
    }
  Push(context, n);
}

}  // namespace rw
