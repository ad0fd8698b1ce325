// The screen fade.
#include "game/shared/FadeImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "render/FullscreenPass.h"
#include "render/Renderer.h"

namespace rw {

namespace {
// Covers the screen with a single colour through a grey mask, shaped by a coverage value. The
// setters and PlayFade store that value inverted in _material, and RenderImage reads it when the
// effect is drawn. The shader pass and the built-in mask are made on the first draw that needs
// them and kept until OnDestroy.
constexpr int kMaskWidth = 270;
constexpr int kMaskHeight = 480;
constexpr float kBubbleSpacing = 45;  // mask pixels
}  // namespace

FadeImage::FadeImage() = default;
// Defined here because the header only forward-declares FullscreenPass, and unique_ptr needs the
// full type to delete it.
FadeImage::~FadeImage() { ScreenEffects::Remove(this); }

void FadeImage::SetRange(float range) {
  cutoutRange = range;
  UpdateMaskCutout(range);
}

void FadeImage::UpdateMaskCutout(float range) {
  _imageEnabled = true;
  // Coverage 0.25 reaches the shader as 0.75; coverage of zero or below also turns drawing off.
  _material.range = 1 - range;
  if (range <= 0) _imageEnabled = false;
}

// Copies color too, so a later change to color reaches the shader only through another call here.
void FadeImage::UpdateMaskTexture(const Texture* texture) {
  _material.maskTex = texture;
  _material.color = color;
}

Sequence FadeImage::PlayFade(float duration, float org, float dst, bool isScaledTime,
                             std::function<void()> onCompleted) {
  float timer = 0;
  while (timer < duration) {
    timer += isScaledTime ? Time::deltaTime : Time::unscaledDeltaTime;
    // The clamp lands the last step exactly on dst: with a duration of 1 and frames of 0.3 s the
    // fractions are 0.3, 0.6, 0.9 and 1, not 1.2.
    cutoutRange = std::lerp(org, dst, std::min(timer / duration, 1.f));
    UpdateMaskCutout(cutoutRange);
    co_await NextFrame{};
  }
  if (onCompleted) onCompleted();
}

std::vector<uint8_t> FadeImage::DrawWipeMask(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const double diagonal = double(width) + double(height);
  // The sweep: dark at the top-left corner, light at the bottom-right.
  cairo_pattern_t* sweep = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(sweep, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgb(sweep, 1, 0.78, 0.78, 0.78);
  cairo_set_source(cr, sweep);
  cairo_paint(cr);
  cairo_pattern_destroy(sweep);
  // Bubbles: each centre runs ahead of its surroundings, so the cover grows as round blobs.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  const double radius = kBubbleSpacing * 0.75 * width / kMaskWidth;
  const double step = kBubbleSpacing * width / kMaskWidth;
  int row = 0;
  // Odd rows shift by half a step, so at width 270 neighbouring centres are 45 apart along a row
  // and about 45.2 between rows.
  for (double y = 0; y < height + step; y += step * 0.87, ++row) {
    for (double x = (row % 2) * step * 0.5; x < width + step; x += step) {
      cairo_pattern_t* bubble = cairo_pattern_create_radial(x, y, 0, x, y, radius);
      // Lift grows from 0.132 at the top-left to 0.22 at the bottom-right, where the sweep's 0.78
      // brings a centre up to 1.
      const double lift = 0.22 * (0.6 + 0.4 * (x + y) / diagonal);
      cairo_pattern_add_color_stop_rgba(bubble, 0, lift, lift, lift, 1);
      cairo_pattern_add_color_stop_rgba(bubble, 1, 0, 0, 0, 0);
      cairo_set_source(cr, bubble);
      cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(bubble);
    }
  }
  // Cairo may hold drawing back, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  std::vector<uint8_t> mask(size_t(width) * size_t(height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // ARGB32 in native order: red is bits 16..23.
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      mask[size_t(y) * size_t(width) + size_t(x)] = uint8_t((pixel >> 16) & 0xff);
    }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return mask;
}

// A failed load is remembered and not retried on later draws; missing support is not remembered,
// so it is asked again.
bool FadeImage::EnsurePass() {
  if (_pass) return true;
  if (_passFailed || !ScreenEffects::IsSupported()) return false;
  _pass = std::make_unique<FullscreenPass>();
  if (!_pass->Load("fade.frag")) {
    _pass.reset();
    _passFailed = true;  // logged once by the loader
    return false;
  }
  return true;
}

void FadeImage::RenderImage(Renderer& /*renderer*/, const RenderTarget* /*picture*/) {
  // EnsurePass comes last so that an idle fade doesn't load the shader.
  if (!_imageEnabled || _heldOff || !IsActiveAndEnabled() || !EnsurePass()) return;
  const Texture* mask = _material.maskTex;
  if (!mask) {
    if (!_builtInMask.Id()) {
      const std::vector<uint8_t> pixels = DrawWipeMask(kMaskWidth, kMaskHeight);
      _builtInMask.Create(kMaskWidth, kMaskHeight, Texture::Format::Coverage8, pixels.data());
    }
    mask = &_builtInMask;
  }
  _pass->SetColor("_Color", _material.color);
  _pass->SetFloat("_Range", _material.range);
  _pass->Draw(mask->Id(), false);
}

void FadeImage::OnDestroy() {
  ScreenEffects::Remove(this);
  _pass.reset();
  _builtInMask.Release();
}

}  // namespace rw
