// SDL text input; harmless without a video subsystem (headless runs, tests).
#include "platform/TextInput.h"

#include <SDL.h>

namespace rw {

void TextInput::Start(int x, int y, int width, int height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Rect rect{x, y, width, height};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void TextInput::Stop() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::IsActive() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive(); }

}  // namespace rw
