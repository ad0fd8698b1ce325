// ALSA's error handler swapped for a silent one. SDL loads libasound at run time, so the game does
// the same (no build dependency on it): the same loaded copy then serves SDL with our handler set.
#include "platform/QuietSoundLibrary.h"

#include <dlfcn.h>

namespace rw {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

void SetHandler(void* library, ErrorHandler handler) {
  if (!library) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(handler);
}

}  // namespace

QuietSoundLibrary::QuietSoundLibrary() : _library(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
  SetHandler(_library, &Silent);
}

QuietSoundLibrary::~QuietSoundLibrary() {
  // Null puts ALSA's own printing back for anything after the probe.
  SetHandler(_library, nullptr);
  if (_library) dlclose(_library);
}

}  // namespace rw
