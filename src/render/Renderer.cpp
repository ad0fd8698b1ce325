// One frame's drawing.
#include "render/Renderer.h"

#include "render/Gl.h"
#include "render/Screenshot.h"

namespace rw {

// Brackets a frame: BeginFrame binds and clears the window and sizes the camera and canvas,
// sprites are queued through the batch, and EndFrame hands over the three views and flushes. Early
// flushes between the two count towards the same draw-call figure.
bool Renderer::Init(const std::string& shaderDirectory) { return _batch.Init(shaderDirectory); }

void Renderer::BeginFrame(int width, int height, Color clear) {
  _width = width;
  _height = height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Premultiplied like the sprites: white at alpha 0.5 clears to 0.5 in all four channels.
  glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  _camera.SetViewport(width, height);
  _canvas.SetViewport(width, height);
  _batch.ResetCounters();
}

void Renderer::ApplyViews() {
  // Views are read at flush time, so camera moves made during the frame count.
  _batch.SetView(kWorldView, _camera.View());
  _batch.SetView(kCanvasView, _canvas.View());
  _batch.SetView(kScreenView, ViewTransform::Pixels(float(_width), float(_height)));
}

void Renderer::EndFrame() {
  ApplyViews();
  _batch.Flush();
  _lastDrawCalls = _batch.DrawCalls();
}

bool Renderer::Screenshot(const std::string& path) const { return Screenshot::WritePng(path, _width, _height); }

}  // namespace rw
