// The app icon: the cleaner trotting on a ring of wall tiles over water, drawn for home screens,
// browser tabs and the launchers' icon masks.
#pragma once

#include <cairo.h>

#include <string>

namespace rw {

class IconArt {
 public:
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 2048;

  // A size x size ARGB32 surface (size clamped to kMinSize..kMaxSize); the caller destroys it.
  // Plain: a rounded square on clear corners. Maskable: a full square whose picture stays inside
  // the central 80 % circle, the part every launcher mask keeps.
  static cairo_surface_t* Render(int size, bool maskable);
  // Render() written as a PNG file; false (and a log line) when it cannot be written.
  static bool WritePng(const std::string& path, int size, bool maskable);
};

}  // namespace rw
