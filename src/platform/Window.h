// The SDL2 window and its GL context (GLES 3.0 first, then GL 3.3 core), fullscreen and sizes.
#pragma once

#include <string>

struct SDL_Window;

namespace rw {

class Window {
 public:
  enum class Api { None, Gles3, Gl33Core };
  // The design canvas size a headless window uses unless told another.
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;

  struct Config {
    std::string title = "Ringwash";
    int width = 540;  // window points; the drawable may be larger on high-DPI screens
    int height = 960;
    bool headless = false;  // hidden window whose drawable is exactly headlessWidth x headlessHeight
    bool vsync = true;      // headless runs never wait for vsync
    bool resizable = true;
    bool fullscreen = false;
    bool preferDesktopGl = false;  // try GL 3.3 core before GLES 3.0
    int headlessWidth = kHeadlessWidth;  // a replay's: the recorded screen
    int headlessHeight = kHeadlessHeight;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with LastError() set when SDL, the window or every GL context fails; the caller logs it
  // and exits non-zero. Safe to call again after a failure.
  bool Open(const Config& config);
  void Close();
  bool IsOpen() const { return _context != nullptr; }
  const std::string& LastError() const { return _lastError; }

  void SwapBuffers();
  // Makes this window's context current again (after another context was used on this thread).
  bool MakeCurrent();
  // False once the window that owned the context is closed: GL objects then died with it, and
  // deleting them would call into a missing context.
  static bool HasCurrentContext();
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
  bool IsFullscreen() const { return _fullscreen; }
  bool IsHeadless() const { return _headless; }

  // Pixels of the GL drawable (what the renderer and input positions use).
  void DrawableSize(int& width, int& height) const;
  // Window size in SDL's points (mouse coordinates arrive in these).
  void WindowSize(int& width, int& height) const;

  Api GetApi() const { return _api; }
  // "#version ..." line and precision that shader sources need on a context of that API.
  static const char* ShaderPrelude(Api api);
  SDL_Window* Handle() const { return _window; }

 private:
  bool Fail(const std::string& what);
  static void SetContextAttributes(Api api);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  Api _api = Api::None;
  bool _fullscreen = false;
  bool _headless = false;
  std::string _lastError;
};

}  // namespace rw
