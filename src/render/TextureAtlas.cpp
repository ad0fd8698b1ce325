// Code-drawn sprites packed into atlas pages.
#include "render/TextureAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace rw {

// Turns drawing functions into named regions of shared textures. Add and AddFrames only queue one
// cell per frame; Build then packs the cells onto pages, runs each placed cell's function on its
// page, converts the pixels for GL and records a region per name and frame for Find and
// FrameCount. SetScale has to come before the cells are added, because they take their raster size
// from it when queued. Build discards what the atlas held, so region pointers from an earlier Find
// end there.
const AtlasRegion* TextureAtlas::Find(std::string_view name, int frame) const {
  auto it = _sprites.find(name);
  if (it == _sprites.end() || frame < 0 || frame >= int(it->second.size())) return nullptr;
  return &it->second[size_t(frame)];
}

int TextureAtlas::FrameCount(std::string_view name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? 0 : int(it->second.size());
}

void TextureAtlasBuilder::Add(std::string name, int width, int height, DrawFn draw, Vec2 pivot) {
  // A single sprite is a one-frame animation whose function ignores the frame index, so Build has
  // one kind of cell to handle.
  AddFrames(std::move(name), 1, width, height, [draw = std::move(draw)](cairo_t* cr, int) { draw(cr); }, pivot);
}

void TextureAtlasBuilder::AddFrames(std::string name, int frames, int width, int height, FrameDrawFn draw,
                                    Vec2 pivot) {
  // Rounded up so a fractional size isn't cut off: 33 design pixels at scale 1.5 give 49.5 and
  // take 50. The minimum of 1 keeps a zero-sized sprite from making an empty cell.
  int pixelWidth = std::max(1, int(std::ceil(float(width) * _scale)));
  int pixelHeight = std::max(1, int(std::ceil(float(height) * _scale)));
  for (int f = 0; f < frames; ++f) {
    _cells.push_back({name, f, width, height, pixelWidth, pixelHeight, pivot, draw});
  }
}

bool TextureAtlasBuilder::Build(TextureAtlas& atlas, int pageSize) {
  bool ok = true;
  // Shelf packing, tallest first.
  std::vector<Cell*> order;
  for (Cell& c : _cells) order.push_back(&c);
  // With the tallest first, the first cell of a shelf fixes its height. The stable sort keeps
  // equal heights in the order they were added, so the same cells give the same layout.
  std::stable_sort(order.begin(), order.end(), [](const Cell* a, const Cell* b) { return a->pixelHeight > b->pixelHeight; });
  std::vector<int> pageHeights;
  int page = -1, x = 0, y = 0, shelf = 0;
  for (Cell* c : order) {
    int w = c->pixelWidth + _padding, h = c->pixelHeight + _padding;
    if (w > pageSize || h > pageSize) {
      Log::Error("Atlas sprite " + c->name + " (" + std::to_string(c->pixelWidth) + "x" +
                 std::to_string(c->pixelHeight) + ") is larger than a " + std::to_string(pageSize) + " page");
      ok = false;
      continue;
    }
    // With 2048 pages and padding 2, cells 1000 wide take 1002: two fill 2004 and the third starts
    // a shelf. The first cell passes through both this test and the next, which opens page 0.
    if (page < 0 || x + w > pageSize) {  // next shelf
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (page < 0 || y + h > pageSize) {  // next page
      ++page;
      pageHeights.push_back(0);
      x = y = shelf = 0;
    }
    c->page = page;
    c->x = x;
    c->y = y;
    x += w;
    shelf = std::max(shelf, h);
    pageHeights[size_t(page)] = std::max(pageHeights[size_t(page)], y + h);
  }

  atlas._pages.clear();
  atlas._sprites.clear();
  std::vector<uint8_t> rgba;
  for (size_t p = 0; _drawPixels && p < pageHeights.size(); ++p) {
    int height = pageHeights[p];
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageSize, height);
    cairo_t* cr = cairo_create(surface);
    for (Cell& c : _cells) {
      if (c.page != int(p)) continue;
      cairo_save(cr);
      // The clip is set in raster pixels, before the translation and scale that the drawing
      // function sees.
      cairo_rectangle(cr, c.x, c.y, c.pixelWidth, c.pixelHeight);
      cairo_clip(cr);
      cairo_translate(cr, c.x, c.y);
      cairo_scale(cr, _scale, _scale);
      c.draw(cr, c.frame);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied ARGB in native-endian words; GL wants RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    rgba.resize(size_t(pageSize) * size_t(height) * 4);
    for (int row = 0; row < height; ++row) {
      auto* in = reinterpret_cast<const uint32_t*>(data + size_t(row) * size_t(stride));
      uint8_t* out = &rgba[size_t(row) * size_t(pageSize) * 4];
      for (int col = 0; col < pageSize; ++col, out += 4) {
        uint32_t argb = in[col];
        out[0] = uint8_t(argb >> 16);
        out[1] = uint8_t(argb >> 8);
        out[2] = uint8_t(argb);
        out[3] = uint8_t(argb >> 24);
      }
    }
    cairo_surface_destroy(surface);
    Texture texture;
    texture.Create(pageSize, height, Texture::Format::Rgba8, rgba.data());
    atlas._pages.push_back(std::move(texture));
  }

  for (const Cell& c : _cells) {
    if (c.page < 0) continue;
    // A page's texture is only as tall as its filled shelves, so v is divided by that height, not
    // by pageSize.
    float tw = float(pageSize), th = float(pageHeights[size_t(c.page)]);
    AtlasRegion region;
    region.texture = _drawPixels ? atlas._pages[size_t(c.page)].Id() : 0;
    region.uv0 = {float(c.x) / tw, float(c.y) / th};
    region.uv1 = {float(c.x + c.pixelWidth) / tw, float(c.y + c.pixelHeight) / th};
    region.size = {float(c.width), float(c.height)};
    region.pivot = c.pivot;
    auto& frames = atlas._sprites[c.name];
    // Frames are placed by index; a name and frame added twice keeps the later cell's region.
    if (frames.size() <= size_t(c.frame)) frames.resize(size_t(c.frame) + 1);
    frames[size_t(c.frame)] = region;
  }
  return ok;
}

}  // namespace rw
