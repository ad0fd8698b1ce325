// An offscreen framebuffer.
#include "render/RenderTarget.h"

#include <string>

#include "engine/Log.h"
#include "platform/Window.h"
#include "render/Gl.h"

namespace rw {

// Pairs a framebuffer with a colour texture, which also supplies the target's size; framebuffer 0
// means none has been made yet. Resize must succeed before Bind, and when it rebuilds it leaves
// the window's framebuffer bound, so Bind has to follow it. The destructor calls GL only while a
// context is current.
RenderTarget::~RenderTarget() {
  if (_framebuffer && Window::HasCurrentContext()) glDeleteFramebuffers(1, &_framebuffer);
}

bool RenderTarget::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (_framebuffer && width == Width() && height == Height()) return true;
  if (!_framebuffer) glGenFramebuffers(1, &_framebuffer);
  // Null pixels allocate storage only, so the contents are undefined until something is cleared or
  // drawn.
  _color.Create(width, height, Texture::Format::Rgba8, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Id(), 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Log::Error("Render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
  return complete;
}
void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  // The viewport is not part of a framebuffer, so it has to change with each bind.
  glViewport(0, 0, Width(), Height());
}

void RenderTarget::BindWindow(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}
}  // namespace rw
