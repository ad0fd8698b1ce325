// SDL's preference path for organisation "Ringwash", application "Ringwash".
#include "platform/PrefPath.h"

#include <SDL.h>

namespace rw {

std::string PrefPath::Get(std::string& error) {
  char* path = SDL_GetPrefPath("Ringwash", "Ringwash");
  if (!path) {
    error = SDL_GetError();
    return {};
  }
  std::string result = path;
  SDL_free(path);
  return result;
}

}  // namespace rw
