// SDL's preference path for organisation "Ringwash", application "Ringwash".
#include "platform/PrefPath.h"

#include <SDL.h>

#include "engine/Log.h"

namespace rw {

std::string PrefPath::Get() {
  char* path = SDL_GetPrefPath("Ringwash", "Ringwash");
  if (!path) {
    Log::Error(std::string("No folder for saved data: ") + SDL_GetError());
    return {};
  }
  std::string result = path;
  SDL_free(path);
  return result;
}

}  // namespace rw
