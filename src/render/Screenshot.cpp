// Framebuffer read-back and PNG writing.
#include "render/Screenshot.h"

#include <cairo.h>

#include <cstring>

#include "engine/Log.h"
#include "render/Gl.h"
#include "render/PngFile.h"

namespace rw {

// Turns the bound framebuffer into a PNG: ReadPixels fetches the pixels, flips them and makes them
// opaque, and WritePng repacks them into a Cairo surface that PngFile writes. GL delivers the
// bottom row first, so with a height of 3 output row 0 comes from row 2.
std::vector<uint8_t> Screenshot::ReadPixels(int width, int height) {
  std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
  }
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool Screenshot::WritePng(const std::string& path, int width, int height) {
  return WritePng(path, width, height, ReadPixels(width, height));
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The signs are tested before the casts, since a negative side would become a huge size_t.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    Log::Error("Screenshot " + path + " has no pixels to write");
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the row length, which may exceed width * 4, so rows are addressed by stride.
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    // Cairo wants native-endian 32-bit ARGB: bytes 255, 128, 0 become 0xffff8000.
    const uint8_t* in = &rgba[size_t(y) * size_t(width) * 4];
    for (int x = 0; x < width; ++x, in += 4) {
      // Opaque pixels: premultiplied equals straight.
      out[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
    }
  }
  // Cairo must be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(surface);
  std::string error;
  const bool written = PngFile::Write(surface, path, error);
  cairo_surface_destroy(surface);
  if (!written) Log::Error("Screenshot " + path + " could not be written: " + error);
  return written;
}

}  // namespace rw
