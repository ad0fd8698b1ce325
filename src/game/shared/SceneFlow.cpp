// Scene changes through the shared fade.
#include "game/shared/SceneFlow.h"

#include "engine/Handle.h"
#include "engine/World.h"
#include "game/shared/FadeImage.h"
#include "game/shared/SFadeCanvas.h"

namespace rw {

namespace {

// Runs one fade at a time on the shared image. StartFade stops the previous one, and
// FadeOutAndLoad loads its scene when the cover is complete. s_fade is an id on the image in
// s_fadeOwner, so the owner is compared before the id is used.
SequenceId s_fade = 0;
Handle<FadeImage> s_fadeOwner;

void StartFade(FadeImage& image, float org, float dst, std::function<void()> onCompleted) {
  if (s_fadeOwner.Get() == &image) image.StopSequence(s_fade);
  s_fadeOwner = &image;
  s_fade = image.StartSequence(image.PlayFade(SceneFlow::kFadeSeconds, org, dst, false, std::move(onCompleted)));
}

}  // namespace

void SceneFlow::FadeOutAndLoad(const std::string& scene) {
  FadeImage* image = SFadeCanvas::FindFadeImage();
  if (!image) {
    if (World* world = World::CurrentOrNull()) world->LoadScene(scene);
    return;
  }
  // scene is copied because the caller's string may be gone when the fade ends; the world is
  // looked up then too.
  StartFade(*image, 0, 1, [scene] {
    if (World* world = World::CurrentOrNull()) world->LoadScene(scene);
  });
}

void SceneFlow::FadeIn() {
  if (FadeImage* image = SFadeCanvas::FindFadeImage()) StartFade(*image, 1, 0, nullptr);
}

bool SceneFlow::IsFading() {
  FadeImage* image = SFadeCanvas::FindFadeImage();
  return image && image == s_fadeOwner.Get() && image->IsSequenceRunning(s_fade);
}

}  // namespace rw
