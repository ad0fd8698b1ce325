// A full-screen shader pass.
#include "render/FullscreenPass.h"

#include "platform/Window.h"
#include "render/Gl.h"

namespace rw {

// Draws one triangle of three vertices with a loaded shader, taking no vertex data, so the vertex
// array stays empty. Load has to succeed before the setters are used, while Draw does nothing
// until then. Each setter makes the program current first, because glUniform writes into the
// program in use. SetTexture only records the texture's name, which Draw binds later, so that
// texture must still exist then. The destructor calls GL only while a context is current.
FullscreenPass::~FullscreenPass() {
  if (_vao && Window::HasCurrentContext()) glDeleteVertexArrays(1, &_vao);
}

bool FullscreenPass::Load(std::string_view fragmentFile, const std::string& directory) {
  if (!_shader.LoadFiles(directory, "fullscreen.vert", fragmentFile)) return false;
  if (!_vao) glGenVertexArrays(1, &_vao);  // core profiles draw nothing without one
  _shader.Use();
  glUniform1i(_shader.Uniform("uTexture"), 0);
  SetColor("uTint", Color(1, 1, 1, 1));
  return true;
}

void FullscreenPass::SetFloat(const char* name, float value) {
  _shader.Use();
  glUniform1f(_shader.Uniform(name), value);
}

void FullscreenPass::SetColor(const char* name, Color value) {
  _shader.Use();
  glUniform4f(_shader.Uniform(name), value.r, value.g, value.b, value.a);
}

void FullscreenPass::SetVec2(const char* name, Vec2 value) {
  _shader.Use();
  glUniform2f(_shader.Uniform(name), value.x, value.y);
}

void FullscreenPass::SetTexture(const char* name, int unit, unsigned texture) {
  // Unit 0 belongs to the texture passed to Draw; units 1 and 2 use slots 0 and 1.
  if (unit < 1 || unit > kExtraTextures) return;
  _shader.Use();
  glUniform1i(_shader.Uniform(name), unit);
  _extraTextures[unit - 1] = texture;
}

void FullscreenPass::Draw(unsigned texture, bool replace) {
  if (!IsReady()) return;
  _shader.Use();
  if (replace) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Premultiplied colour already contains its alpha, so the source factor is one: (0.5, 0.5,
    // 0.5, 0.5) over opaque black gives 0.5 grey.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  for (int i = 0; i < kExtraTextures; ++i) {
    if (!_extraTextures[i]) continue;
    glActiveTexture(GLenum(GL_TEXTURE1 + i));
    glBindTexture(GL_TEXTURE_2D, _extraTextures[i]);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(_vao);
  {
      glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  // Undoes the disable of a replacing pass; the blend function stays as last set.
  glEnable(GL_BLEND);
}

}  // namespace rw
