// An owned GL 2D texture: RGBA8 (premultiplied) or single-channel coverage read as white.
#pragma once

#include <cstdint>

namespace rw {

class Texture {
 public:
  enum class Format { Rgba8, Coverage8 };

  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // pixels may be null (contents undefined). Rows run top to bottom.
  void Create(int width, int height, Format format, const void* pixels, bool smooth = true);
  void Update(int x, int y, int width, int height, const void* pixels);
  void Release();

  unsigned Id() const { return _id; }
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  unsigned _id = 0;
  int _width = 0, _height = 0;
  Format _format = Format::Rgba8;
};

}  // namespace rw
