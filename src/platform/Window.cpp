// The SDL2 window and its GL context.
#include "platform/Window.h"

#include <SDL.h>

namespace rw {

// Opens an SDL window with a GL context by trying two GL APIs in turn, and keeps both handles
// until they are closed. Open begins with Close, so an earlier window is released before the new
// settings apply. Its failure paths go through Fail, which records the reason and closes again.
// The handles are null when nothing is held, which lets Close run repeatedly and from the
// destructor, and lets the other methods test them before calling SDL.
Window::~Window() { Close(); }

// SDL's error text is read before Close, whose own SDL calls could replace it. The constant false
// lets Open return the call directly.
bool Window::Fail(const std::string& what) {
  _lastError = what + ": " + SDL_GetError();
  Close();
  return false;
}

// SDL reads these attributes when a window and context are created. The reset keeps the second
// attempt from inheriting settings of the first.
void Window::SetContextAttributes(Api api) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (api == Api::Gles3) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
}

bool Window::Open(const Config& config) {
  Close();
  _lastError.clear();
  // Video stays up for the rest of the process once started: reloading the GL driver for every
  // window is slow.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL video could not start");
  _headless = config.headless;
  int width = _headless ? config.headlessWidth : config.width;
  int height = _headless ? config.headlessHeight : config.height;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (_headless) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // A portrait window taller than a laptop screen would open cut off: shrink it, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
      // Width is scaled first because it needs the old height. With 800 usable points, 540x960
      // exceeds 720, so width becomes 540 * 720 / 960 = 405 and height 720.
      width = width * (usable.h * 9 / 10) / height;
      height = usable.h * 9 / 10;
    }
  }

  // The context attributes must be set before the window exists, so each API gets its own window.
  const Api order[2] = {config.preferDesktopGl ? Api::Gl33Core : Api::Gles3,
                        config.preferDesktopGl ? Api::Gles3 : Api::Gl33Core};
  bool windowMade = false;
  for (Api api : order) {
    SetContextAttributes(api);
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!_window) continue;
    windowMade = true;
    _context = SDL_GL_CreateContext(_window);
    if (_context) {
      _api = api;
      break;
    }
    SDL_DestroyWindow(_window);
    _window = nullptr;
  }
  if (!_context) {
    return Fail(windowMade ? "Could not create a GLES 3.0 or GL 3.3 core context" : "Could not create the game window");
  }
  if (!MakeCurrent()) return Fail("Could not make the GL context current");

  // The swap interval belongs to the current context, so this has to follow MakeCurrent.
  SDL_GL_SetSwapInterval(config.vsync && !_headless ? 1 : 0);
  if (config.fullscreen && !_headless) SetFullscreen(true);
  return true;
}

// The context goes before the window it was made for. _lastError is left alone, so the message set
// by Fail outlives this call.
void Window::Close() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  _context = nullptr;
  _window = nullptr;
  _api = Api::None;
  _fullscreen = false;
}

void Window::SwapBuffers() {
  if (_window) SDL_GL_SwapWindow(_window);
}

bool Window::HasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

bool Window::MakeCurrent() { return _context && SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (!_window || _headless) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    // Recorded on success alone, so ToggleFullscreen works from the state SDL accepted.
    _fullscreen = fullscreen;
  }
}

void Window::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (_window) SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (_window) SDL_GetWindowSize(_window, &width, &height);
}

const char* Window::ShaderPrelude(Api api) {
  return api == Api::Gl33Core ? "#version 330 core\n"
                              : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

}  // namespace rw
