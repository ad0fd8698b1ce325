// The holder of the shared fade image.
#include "game/shared/SFadeCanvas.h"

#include "game/shared/FadeImage.h"

namespace rw {

// Puts the singleton and its fade image on one object, so FindFadeImage can reach the image
// through the instance and both survive a scene load or go together.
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
  if (CheckInstance()) Object().KeepAcrossScenes();
  else Object().Destroy();
}

}  // namespace rw
