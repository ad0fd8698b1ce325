// The GL API the renderer draws with: libepoxy's loader on the desktop, the browser's WebGL2
// (OpenGL ES 3.0) through emscripten's headers on the web.
#pragma once

#if defined(RINGWASH_GLES3_HEADERS)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace rw::gl {

// True on a desktop GL context (shaders then need "#version 330 core").
inline bool IsDesktop() {
#if defined(RINGWASH_GLES3_HEADERS)
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// Major * 10 + minor of the current context.
inline int Version() {
#if defined(RINGWASH_GLES3_HEADERS)
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace rw::gl
