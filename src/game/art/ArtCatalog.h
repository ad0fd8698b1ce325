// The registry of every sprite the game draws at start-up, its iteration and the review sheet.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/art/ArtSprite.h"

namespace rw {

class ArtCatalog {
 public:
  using FrameVisitor = std::function<void(const std::string& frameName, const ArtSprite& sprite, int frame)>;

  // Every sprite, in a fixed order; built once on first use.
  static const std::vector<ArtSprite>& Sprites();
  static const ArtSprite* Find(std::string_view name);
  // "<name>" for a one-frame sprite, "<name>_<frame>" otherwise.
  static std::string FrameName(const ArtSprite& sprite, int frame);
  // Visits every frame of every sprite (what an atlas builder adds).
  static void ForEachFrame(const FrameVisitor& visit);

  // One frame on a transparent ARGB32 surface of width x height x scale plus `margin` pixels on every
  // side; the caller destroys the surface.
  static cairo_surface_t* RenderFrame(const ArtSprite& sprite, int frame, double scale = 1, int margin = 0);
  // Every frame of every sprite whose name starts with one of the comma-separated `prefixes` (all when
  // empty) on one labelled PNG; false (and a log line) when it cannot be written.
  static bool WriteContactSheet(const std::string& path, double scale = 1, std::string_view prefixes = {});
  // The surface as a PNG file; false and the line "<what> not written to <path>: <reason>" when it
  // cannot be written.
  static bool WritePng(cairo_surface_t* surface, const std::string& path, std::string_view what);
};

}  // namespace rw
