// An owned GL 2D texture.
#include "render/Texture.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/Window.h"

namespace rw {

Texture::~Texture() { Release(); }

Texture::Texture(Texture&& other) noexcept { *this = std::move(other); }

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    Release();
    _id = std::exchange(other._id, 0);
    _width = other._width;
    _height = other._height;
    _format = other._format;
  }
  return *this;
}

void Texture::Release() {
  if (_id && Window::HasCurrentContext()) glDeleteTextures(1, &_id);
  _id = 0;
  _width = _height = 0;
}

void Texture::Create(int width, int height, Format format, const void* pixels, bool smooth) {
  Release();
  _width = width;
  _height = height;
  _format = format;
  glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == Format::Coverage8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Coverage reads as premultiplied white, so glyphs share the sprite shader.
    const GLint swizzle[] = {GL_RED, GL_RED, GL_RED, GL_RED};
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::Update(int x, int y, int width, int height, const void* pixels) {
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, _format == Format::Coverage8 ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels);
}

}  // namespace rw
