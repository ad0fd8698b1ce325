// Offscreen layer drawing.
#include "render/OffscreenLayer.h"

#include <cmath>

#include "render/Gl.h"
#include "render/SpriteBatch.h"

namespace rw {

// Begin prepares a transparent target and hands out a batch, the caller queues sprites into it,
// and End draws them there before returning to the window. The region is filled in by Begin, but
// its picture is complete only after End. A failed batch or target is remembered, so later Begin
// calls return null without trying again.
OffscreenLayer::OffscreenLayer() = default;
OffscreenLayer::~OffscreenLayer() = default;

SpriteBatch* OffscreenLayer::Begin(Rect area, float pixelsPerUnit) {
  if (_failed || area.width <= 0 || area.height <= 0) return nullptr;
  if (!_batch) {
    _batch = std::make_unique<SpriteBatch>();
    if (!_batch->Init(ShaderProgram::DefaultDirectory(), 2048)) {
      _failed = true;
      return nullptr;
    }
  }
  // Rounding up keeps a partly covered last pixel: 10.2 units at 2 pixels each give 21.
  int w = std::max(1, int(std::ceil(area.width * pixelsPerUnit)));
  int h = std::max(1, int(std::ceil(area.height * pixelsPerUnit)));
  if (!_target.Resize(w, h)) {
    _failed = true;
    return nullptr;
  }
  _target.Bind();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Maps the area onto clip space: x 10 with width 20 gives scale 0.1 and offset -2, so 10 lands
  // on -1 and 30 on 1.
  ViewTransform view{{2.f / area.width, 2.f / area.height},
                     {-1.f - 2.f * area.x / area.width, -1.f - 2.f * area.y / area.height}};
  _batch->SetView(0, view);
  _region.texture = _target.ColorTexture().Id();
  // The target's first row is its bottom.
  _region.uv0 = {0, 1};
  _region.uv1 = {1, 0};
  _region.size = {area.width, area.height};
  return _batch.get();
}

void OffscreenLayer::End(int windowWidth, int windowHeight) {
  if (_batch) _batch->Flush();
  RenderTarget::BindWindow(windowWidth, windowHeight);
}

}  // namespace rw
