// Reads back the current framebuffer and writes it as a PNG (through Cairo).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

class Screenshot {
 public:
  // RGBA8 rows top to bottom, alpha forced opaque.
  static std::vector<uint8_t> ReadPixels(int width, int height);
  // False with one error line when the file cannot be written.
  static bool WritePng(const std::string& path, int width, int height);
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown);
};

}  // namespace rw
