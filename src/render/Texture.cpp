// An owned GL 2D texture.
#include "render/Texture.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Window.h"
#include "render/Gl.h"

namespace rw {

namespace {

#if defined(RINGWASH_GLES3_HEADERS)
// WebGL2 has no texture swizzle: coverage goes up as luminance + alpha, both the coverage, which
// samples as the same premultiplied white.
constexpr GLenum kCoverageFormat = GL_LUMINANCE_ALPHA;
constexpr GLint kCoverageInternalFormat = GL_LUMINANCE_ALPHA;

// Writes each coverage byte twice, so 10, 200 becomes 10, 10, 200, 200. The result lives in one
// shared buffer and holds until the next call; that is enough because glTexImage2D and
// glTexSubImage2D copy client memory before they return.
const void* CoverageUpload(const void* pixels, int width, int height) {
  static std::vector<std::uint8_t> s_doubled;  // grows to the largest upload, then stays
  // Null stays null, which makes glTexImage2D allocate storage without filling it.
  if (!pixels) return nullptr;
  const auto* in = static_cast<const std::uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (s_doubled.size() < count * 2) s_doubled.resize(count * 2);
  for (size_t i = 0; i < count; ++i) s_doubled[2 * i] = s_doubled[2 * i + 1] = in[i];
  return s_doubled.data();
}

// Nothing to set: luminance + alpha already samples as coverage in all four channels.
void ReadCoverageAsWhite() {}
#else
constexpr GLenum kCoverageFormat = GL_RED;
constexpr GLint kCoverageInternalFormat = GL_R8;

const void* CoverageUpload(const void* pixels, int, int) { return pixels; }

// Coverage reads as premultiplied white, so glyphs share the sprite shader.
void ReadCoverageAsWhite() {
  const GLint swizzle[] = {GL_RED, GL_RED, GL_RED, GL_RED};
  // The four swizzle enums are consecutive, in R, G, B, A order. The setting belongs to the bound
  // texture, so Create binds first.
  for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
}
#endif

}  // namespace

Texture::~Texture() { Release(); }

Texture::Texture(Texture&& other) noexcept { *this = std::move(other); }

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    Release();
    // Taking the name leaves 0 behind, so the moved-from object's destructor deletes nothing.
    _id = std::exchange(other._id, 0);
    _width = other._width;
    _height = other._height;
    _format = other._format;
  }
  return *this;
}

void Texture::Release() {
  // With no current context the delete is skipped and the name dropped.
  if (_id && Window::HasCurrentContext()) glDeleteTextures(1, &_id);
  _id = 0;
  _width = _height = 0;
}

// Can be called again on a live texture: the old one is released and a new name made, so copies of
// the earlier id go stale. The new texture stays bound to the active unit.
void Texture::Create(int width, int height, Format format, const void* pixels, bool smooth) {
  Release();
  _width = width;
  _height = height;
  _format = format;
  glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  // Rows are tightly packed. GL's default alignment of 4 would step 8 bytes for a 5-pixel coverage
  // row and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == Format::Coverage8) {
    glTexImage2D(GL_TEXTURE_2D, 0, kCoverageInternalFormat, width, height, 0, kCoverageFormat, GL_UNSIGNED_BYTE,
                 CoverageUpload(pixels, width, height));
    ReadCoverageAsWhite();
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // Has to be set, as GL's default minifying filter expects mipmaps and none are uploaded here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Replaces a rectangle of an already created texture; the rectangle must lie inside it. The pixels
// are tightly packed in the format given to Create, one byte each for coverage and four otherwise.
void Texture::Update(int x, int y, int width, int height, const void* pixels) {
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool coverage = _format == Format::Coverage8;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, coverage ? kCoverageFormat : GL_RGBA, GL_UNSIGNED_BYTE,
                  coverage ? CoverageUpload(pixels, width, height) : pixels);
}

}  // namespace rw
