// Screen effects in the frame's drawing.
#include "render/ScreenEffects.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "render/Gl.h"
#include "render/Renderer.h"

namespace rw {

namespace {

// Keeps one process-wide list of registered effects and runs them around the renderer's final
// flush. RenderWorld takes the first world effect's layers out of the batch into a pooled target
// and hands that picture to the effect; EndFrame then draws what is still queued, and
// RenderOverlays goes over the result. The list holds plain pointers, so an effect has to be
// removed before it is destroyed.
std::vector<ScreenEffect*>& Effects() {
  static std::vector<ScreenEffect*> s_effects = [] {
    std::vector<ScreenEffect*> v;
    v.reserve(16);
    return v;
  }();
  return s_effects;
}

ScreenEffect* FirstWorldEffect() {
  for (ScreenEffect* e : Effects())
    if (e->EffectStage() == ScreenEffect::Stage::World) return e;
  return nullptr;
}

}  // namespace

void ScreenEffects::Add(ScreenEffect* effect) {
  auto& effects = Effects();
  // Adding an effect twice leaves one entry, so an overlay draws once per frame.
  if (std::find(effects.begin(), effects.end(), effect) == effects.end()) effects.push_back(effect);
}

void ScreenEffects::Remove(ScreenEffect* effect) {
  std::erase(Effects(), effect);
  // Free the targets while the GL context that made them is still there.
  if (!HasWorldEffect()) Targets().Clear();
}

bool ScreenEffects::HasWorldEffect() { return FirstWorldEffect() != nullptr; }

bool ScreenEffects::IsSupported() { return SDL_GL_GetCurrentContext() != nullptr && gl::Version() >= 30; }

RenderTargetPool& ScreenEffects::Targets() {
  static RenderTargetPool s_pool;
  return s_pool;
}

void ScreenEffects::RenderWorld(Renderer& renderer) {
  ScreenEffect* effect = FirstWorldEffect();
  if (!effect) return;
  // DrawLayers flushes before EndFrame has set the views; without this the layers would use the
  // views of an earlier frame.
  renderer.ApplyViews();
  // A resized window leaves the old sizes idle: start the pool over.
  static int s_width = 0, s_height = 0;
  if (renderer.Width() != s_width || renderer.Height() != s_height) {
    Targets().Clear();
    s_width = renderer.Width();
    s_height = renderer.Height();
  }
  RenderTarget* picture = Targets().Get(renderer.Width(), renderer.Height());
  if (!picture) return;  // the layers then draw plainly with the rest
  DrawLayers(renderer, effect->PictureLayers(), *picture);
  RenderTarget::BindWindow(renderer.Width(), renderer.Height());
  effect->RenderImage(renderer, picture);
  // The effect may leave a target of its own bound, and EndFrame flushes into whatever is bound.
  RenderTarget::BindWindow(renderer.Width(), renderer.Height());
  Targets().Release(picture);
}

void ScreenEffects::RenderOverlays(Renderer& renderer) {
  for (ScreenEffect* e : Effects()) {
    if (e->EffectStage() != ScreenEffect::Stage::Overlay) continue;
    RenderTarget::BindWindow(renderer.Width(), renderer.Height());
    e->RenderImage(renderer, nullptr);
  }
}

void ScreenEffects::Clear(const RenderTarget& target) {
  GLint framebuffer = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  target.Bind();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ScreenEffects::DrawLayers(Renderer& renderer, const SpriteBatch::LayerMask& layers, const RenderTarget& target) {
  Clear(target);
  // Clear has put the previous framebuffer back, so the target is bound again for the flush.
  target.Bind();
  renderer.Batch().Flush(layers);
}

}  // namespace rw
