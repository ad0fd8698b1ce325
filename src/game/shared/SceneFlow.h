// Scene changes through the shared fade: a scene that is left covers the screen over one second of
// real time and then loads the next; a scene that is entered uncovers it. The fades run on the fade
// image's own object, so they carry across the load; a new fade replaces one still running.
#pragma once

#include <string>

namespace rw {

class SceneFlow {
 public:
  static constexpr float kFadeSeconds = 1;

  // Covers the screen, then loads scene. Without a fade canvas the scene loads at once.
  static void FadeOutAndLoad(const std::string& scene);
  // Uncovers the screen (from covered).
  static void FadeIn();
  // A fade started by the flow is still running.
  static bool IsFading();
};

}  // namespace rw
