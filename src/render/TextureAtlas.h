// Sprites drawn by code with Cairo, packed into one or a few atlas textures at start-up and looked up
// by name (animation frames as name + index, each with a pivot).
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/Sprite.h"
#include "render/Texture.h"

namespace rw {

class TextureAtlas {
 public:
  // Null when the name or frame is unknown.
  const AtlasRegion* Find(std::string_view name, int frame = 0) const;
  int FrameCount(std::string_view name) const;
  size_t PageCount() const { return _pages.size(); }

 private:
  friend class TextureAtlasBuilder;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Texture> _pages;
  std::unordered_map<std::string, std::vector<AtlasRegion>, NameHash, std::equal_to<>> _sprites;
};

class TextureAtlasBuilder {
 public:
  // Gets a context translated and scaled to its cell (0..width x 0..height, y down) and clipped to it.
  using DrawFn = std::function<void(cairo_t*)>;
  using FrameDrawFn = std::function<void(cairo_t*, int frame)>;

  // Raster pixels per design pixel (the device's resolution against the 1080-wide design).
  void SetScale(float scale) { _scale = scale > 0 ? scale : 1; }
  void SetPadding(int pixels) { _padding = pixels; }
  // Off: Build gives every region its place, size and pivot but draws nothing and makes no
  // texture (a run that only simulates needs no GL context).
  void SetDrawPixels(bool draw) { _drawPixels = draw; }

  // width, height in design pixels; pivot 0..1 from the bottom-left corner.
  void Add(std::string name, int width, int height, DrawFn draw, Vec2 pivot = {0.5f, 0.5f});
  void AddFrames(std::string name, int frames, int width, int height, FrameDrawFn draw, Vec2 pivot = {0.5f, 0.5f});

  // Needs a current GL context when drawing pixels. Cells larger than a page are left out with an error line; false then.
  bool Build(TextureAtlas& atlas, int pageSize = 2048);

 private:
  struct Cell {
    std::string name;
    int frame;
    int width, height;  // design pixels
    int pixelWidth, pixelHeight;
    Vec2 pivot;
    FrameDrawFn draw;
    int page = -1, x = 0, y = 0;
  };
  std::vector<Cell> _cells;
  float _scale = 1;
  int _padding = 2;
  bool _drawPixels = true;
};

}  // namespace rw
