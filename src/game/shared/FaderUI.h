// The animated white-out of the play screen: a full-screen image whose canvas group an animator fades
// in and out ("FaderUIIn", "FaderUIOut", "FaderUIOutImmediately"), in real time, never taking touches.
#pragma once

#include "engine/Component.h"

namespace rw {

class SceneObject;
class UiAnimator;
class UiCanvasGroup;
class UiImage;

class FaderUI : public Component {
 public:
  static constexpr float kFadeSeconds = 1;

  // Scene data.
  UiAnimator* m_Animator = nullptr;
  UiImage* _image = nullptr;

  // The fader's tree under a canvas: image, canvas group and the animator with its three states.
  static FaderUI& Create(SceneObject& canvas);

  // Uncovers (covered to clear).
  void FadeIn();
  // Covers (clear to covered): the white-out, once the image is white.
  void FadeOut();
  void FadeOutImmediately();
  // The end event of the fader's animations.
  void OnFadeFinished() { m_IsFadeFinished = true; }

  UiImage* Image() const { return _image; }
  bool IsFadeFinished() const { return m_IsFadeFinished; }

 protected:
  void OnStart() override;

 private:
  void Show(const char* state);

  bool m_IsFadeFinished = true;
  UiCanvasGroup* _group = nullptr;
};

}  // namespace rw
