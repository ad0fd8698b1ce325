// 5000 moving, rotated, tinted sprites of one atlas, offscreen: our batch against SDL2's own batched
// renderer (SDL_RenderCopyEx on its GL backend), in alternating rounds so machine load hits both alike;
// before that, ours alone on the GLES context the game uses.
// A frame is: place the sprites, submit them, and wait for the GPU (glFinish); neither side presents,
// since presenting an offscreen surface measures the driver, not the renderer.
#include <SDL.h>
#include <cairo.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "render/TextureAtlas.h"

namespace {

// Compares the time per frame of two ways to draw the same moving sprites. Round is a template
// over any type with a Frame method, so both sides run through the same timing code, and Place
// refills one shared vector of placements before each frame. The main function first measures Ours
// alone, lets its objects go, then opens a Peer beside a second Ours and alternates between them.
// Each side must be opened with success before its first Frame.
constexpr int kSprites = 5000;
// 8 rounds of 40 frames give 320 timed samples per side; the warm-up frames are drawn but not
// recorded.
constexpr int kRounds = 8;
constexpr int kFramesPerRound = 40;
constexpr int kWarmupFrames = 20;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kCell = 48;  // pixels per sprite image
constexpr int kKinds = 4;

// White fill leaves the colour entirely to the per-sprite tint. Even kinds give a circle of radius
// 21; odd kinds give a rectangle centred in the cell, so kind 3 starts at y 7 and is 34 high.
void DrawShape(cairo_t* cr, int kind) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (kind % 2 == 0) {
    cairo_arc(cr, kCell / 2.0, kCell / 2.0, kCell / 2.0 - 3, 0, 2 * M_PI);
  } else {
    cairo_rectangle(cr, 4, 4 + kind, kCell - 8, kCell - 8 - 2 * kind);
  }
  cairo_fill(cr);
}

// The same motion for both renderers: pixels, origin bottom-left, degrees.
struct Placement {
  float x, y, angle;
  uint8_t r, g, b, a;
  int kind;
};

// Positions depend only on the frame number and the sprite index, so equal frame numbers give both
// sides equal work. The vector must already hold kSprites elements, since they are overwritten by
// index. Sprites sit in 70 columns and 72 rows, each circling its own spot by up to 20 pixels.
void Place(int frame, std::vector<Placement>& out) {
  for (int i = 0; i < kSprites; ++i) {
    float t = float(frame) / 60.f + float(i) * 0.37f;
    Placement& p = out[size_t(i)];
    p.x = float(i % 70) * 15.f + 30.f + std::sin(t) * 20.f;
    p.y = float(i / 70) * 26.f + 30.f + std::cos(t * 1.3f) * 20.f;
    // Two degrees per frame, offset by sprite: frame 10, sprite 60 gives 20 + 420 = 440, wrapped
    // to 80.
    p.angle = float((frame * 2 + i * 7) % 360);
    p.r = uint8_t(128 + 127 * std::sin(float(i)));
    p.g = uint8_t(128 + 127 * std::sin(float(i) * 1.7f));
    p.b = uint8_t(200);
    // Alpha runs from 160 to 255, so it fits the byte and most sprites really blend.
    p.a = uint8_t(160 + i % 96);
    p.kind = i % kKinds;
  }
}

class Ours {
 public:
  // GL objects are freed on their own context, which the peer may have replaced.
  ~Ours() { _window.MakeCurrent(); }
  bool Open(bool desktopGl) {
    rw::Window::Config config;
    config.headless = true;
    config.preferDesktopGl = desktopGl;
    if (!_window.Open(config)) {
      std::fprintf(stderr, "ours: %s\n", _window.LastError().c_str());
      return false;
    }
    if (!_renderer.Init()) return false;
    rw::TextureAtlasBuilder builder;
    // The kind is captured by value, so each callback draws its own shape even if it runs after
    // the loop has moved on.
    for (int k = 0; k < kKinds; ++k) builder.Add("shape" + std::to_string(k), kCell, kCell, [k](cairo_t* cr) { DrawShape(cr, k); });
    if (!builder.Build(_atlas)) return false;
    // Names are resolved once here, so the frame loop indexes by kind and does no string lookup
    // per sprite.
    for (int k = 0; k < kKinds; ++k) _regions[k] = _atlas.Find("shape" + std::to_string(k));
    return true;
  }
  void Frame(const std::vector<Placement>& placements) {
    // In alternating rounds the peer leaves SDL's context current, so ours must be selected again
    // before any GL call.
    _window.MakeCurrent();
    _renderer.BeginFrame(kWidth, kHeight, rw::Color::Hex(0x102030));
    rw::SpriteBatch& batch = _renderer.Batch();
    for (const Placement& p : placements) {
      rw::Sprite s;
      s.region = _regions[p.kind];
      s.view = rw::Renderer::kScreenView;
      s.position = {p.x, p.y};
      s.size = {float(kCell), float(kCell)};
      s.rotation = p.angle;
      s.color = rw::Color(p.r / 255.f, p.g / 255.f, p.b / 255.f, p.a / 255.f);
      batch.Draw(s);
    }
    _renderer.EndFrame();
    glFinish();
  }
  int DrawCalls() const { return _renderer.DrawCalls(); }
  const char* Api() const { return _window.GetApi() == rw::Window::Api::Gles3 ? "GLES 3.0" : "GL 3.3 core"; }

 private:
  // Members are destroyed in reverse order, so the window, declared first, outlives the renderer
  // and the atlas.
  rw::Window _window;
  rw::Renderer _renderer;
  rw::TextureAtlas _atlas;
  const rw::AtlasRegion* _regions[kKinds] = {};
};

class Peer {
 public:
  // Runs after a failed Open too, hence the null checks. The texture belongs to the renderer and
  // the renderer to the window, so they go in that order.
  ~Peer() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
  }
  bool Open(const char* driver) {
    // SDL reads these hints when it creates the renderer or texture, so they have to be set first.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // rotated sprites need it; ours filters linearly too
    // GL attributes are global to SDL; the reset keeps settings made for another window out of
    // this one.
    SDL_GL_ResetAttributes();
    _window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    _renderer = _window ? SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!_renderer) {
      std::fprintf(stderr, "SDL %s renderer: %s\n", driver, SDL_GetError());
      return false;
    }
    // Only the pointer is kept, so the argument must outlive this object; the callers pass string
    // literals.
    _driver = driver;
    // One texture with the same shapes side by side.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * kKinds, kCell);
    cairo_t* cr = cairo_create(surface);
    for (int k = 0; k < kKinds; ++k) {
      cairo_save(cr);
      // Shifts kind k to x = 48k, matching the source rectangle in Frame; the restore stops the
      // shifts from adding up.
      cairo_translate(cr, k * kCell, 0);
      DrawShape(cr, k);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kCell * kKinds, kCell);
    SDL_UpdateTexture(_texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    cairo_surface_destroy(surface);
    // Cairo pixels are premultiplied: blend them the way ours does.
    SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(_texture, premultiplied) != 0) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    return true;
  }
  void Frame(const std::vector<Placement>& placements) {
    SDL_SetRenderDrawColor(_renderer, 0x10, 0x20, 0x30, 255);
    SDL_RenderClear(_renderer);
    for (const Placement& p : placements) {
      SDL_SetTextureColorMod(_texture, p.r, p.g, p.b);
      SDL_SetTextureAlphaMod(_texture, p.a);
      SDL_Rect src{p.kind * kCell, 0, kCell, kCell};
      // SDL's y runs down from the top and the rectangle starts at its corner: a centre at (30,
      // 30) becomes the corner (6, 1866). The flipped axis also reverses the turn, hence the
      // negated angle below.
      SDL_FRect dst{p.x - kCell / 2.f, float(kHeight) - p.y - kCell / 2.f, float(kCell), float(kCell)};
      SDL_RenderCopyExF(_renderer, _texture, &src, &dst, -p.angle, nullptr, SDL_FLIP_NONE);
    }
    // SDL holds batched copies in its own queue; without the flush, glFinish would not wait for
    // them.
    SDL_RenderFlush(_renderer);
    glFinish();  // SDL's context is current after the flush
  }
  const char* Driver() const { return _driver; }

 private:
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  const char* _driver = "";
};

// Takes a copy, so the caller's order survives. The input must not be empty; for 320 samples it
// returns index 160, the upper of the two middle values.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The frame counter is the caller's, so motion continues from one round to the next. A null times
// pointer marks a warm-up.
template <class Side>
void Round(Side& side, std::vector<Placement>& placements, int& frame, int frames, std::vector<double>* times) {
  for (int i = 0; i < frames; ++i, ++frame) {
    double start = rw::Clock::Now();
    Place(frame, placements);
    side.Frame(placements);
    if (times) times->push_back((rw::Clock::Now() - start) * 1000.0);
  }
}

}  // namespace

int main() {
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<Placement> placements(kSprites);
  // Stays 1 unless the comparison with the peer completes; the result of the first run alone does
  // not change it.
  int status = 1;
  std::printf("sprites: %d of one atlas, moving, rotated, tinted; %dx%d offscreen; median of %d frames each\n",
              kSprites, kWidth, kHeight, kRounds * kFramesPerRound);
  {
    // The game's own context first, alone: two EGL APIs cannot be current in one process by turns.
    Ours gles;
    if (gles.Open(false)) {
      std::vector<double> times;
      int frame = 0;
      Round(gles, placements, frame, kWarmupFrames, nullptr);
      Round(gles, placements, frame, kRounds * kFramesPerRound, &times);
      std::printf("ringwash SpriteBatch (%s, alone): %8.3f ms/frame, %d draw calls\n", gles.Api(), Median(times),
                  gles.DrawCalls());
    }
  }
  {
    // Against the peer on the same desktop GL, in alternating rounds.
    Ours ours;
    auto peer = std::make_unique<Peer>();
    if (!peer->Open("opengl")) {
      // Replacing the object destroys the failed attempt's window before the second driver is
      // tried.
      peer = std::make_unique<Peer>();
      if (!peer->Open("opengles2")) peer.reset();
    }
    if (ours.Open(true) && peer) {
      std::vector<double> oursTimes, peerTimes;
      // Separate counters advance in step: round n starts at frame 20 + 40n on both sides.
      int oursFrame = 0, peerFrame = 0;
      Round(ours, placements, oursFrame, kWarmupFrames, nullptr);
      Round(*peer, placements, peerFrame, kWarmupFrames, nullptr);
      for (int round = 0; round < kRounds; ++round) {
        Round(ours, placements, oursFrame, kFramesPerRound, &oursTimes);
        Round(*peer, placements, peerFrame, kFramesPerRound, &peerTimes);
      }
      double oursMs = Median(oursTimes), peerMs = Median(peerTimes);
      std::printf("ringwash SpriteBatch (%s): %8.3f ms/frame, %d draw calls\n", ours.Api(), oursMs, ours.DrawCalls());
      std::printf("SDL_RenderCopyEx (%s):        %8.3f ms/frame\n", peer->Driver(), peerMs);
      // Above 1 means our frame took less time.
      std::printf("ratio SDL / ringwash:             %8.2fx\n", peerMs / oursMs);
      status = 0;
    }
  }
  SDL_Quit();
  return status;
}
