// A full-screen shader pass: fullscreen.vert plus a fragment shader file from assets/shaders, drawn as
// one triangle over the bound framebuffer, sampling a texture.
#pragma once

#include <string>
#include <string_view>

#include "engine/Vector.h"
#include "render/ShaderProgram.h"

namespace rw {

class FullscreenPass {
 public:
  FullscreenPass() = default;
  ~FullscreenPass();
  FullscreenPass(const FullscreenPass&) = delete;
  FullscreenPass& operator=(const FullscreenPass&) = delete;

  // A missing or broken shader file logs one error line and returns false.
  bool Load(std::string_view fragmentFile, const std::string& directory = ShaderProgram::DefaultDirectory());
  bool IsReady() const { return _shader.IsValid(); }

  // Uniforms set here stay until changed; the pass must be loaded.
  void SetFloat(const char* name, float value);
  void SetColor(const char* name, Color value);
  void SetVec2(const char* name, Vec2 value);
  // Extra textures (units 1 to kExtraTextures) bound at every Draw.
  static constexpr int kExtraTextures = 2;
  void SetTexture(const char* name, int unit, unsigned texture);

  // Samples texture as uTexture (premultiplied over what is there; blend off when replace is true).
  void Draw(unsigned texture, bool replace = true);

 private:
  ShaderProgram _shader;
  unsigned _vao = 0;
  unsigned _extraTextures[kExtraTextures] = {};
};

}  // namespace rw
