// The holder of the shared fade image.
#include "game/frontend/SFadeCanvas.h"

#include "game/frontend/FadeImage.h"

namespace rw {

// Puts the shared fade image on one canvas object that outlives scene changes, and finds it again
// through the instance, or gives null when there is none.
SceneObject& SFadeCanvas::Create(World& world) {
  SceneObject& canvas = world.CreateObject("FadeCanvas");
  canvas.AddComponent<SFadeCanvas>();
  canvas.AddComponent<FadeImage>();
  return canvas;
}

FadeImage* SFadeCanvas::FindFadeImage() {
  SFadeCanvas* canvas = Instance();
  return canvas ? canvas->Object().GetComponent<FadeImage>() : nullptr;
}

void SFadeCanvas::OnCreate() {
  // The object that passes CheckInstance is kept; another one is destroyed.
  if (CheckInstance()) Object().KeepAcrossScenes();
  else Object().Destroy();
}

}  // namespace rw
