// The text pop animation: a text's characters pop in one after another (each grows from nothing
// with a small overshoot, fades in and settles from a little below). Play, is-playing, progress.
#pragma once

#include "engine/Component.h"
#include "ui/UiEvent.h"
#include "ui/UiText.h"

namespace rw {

class TextPop : public Component, public UiText::CharacterEffect {
 public:
  float characterDelay = 0.045f;    // seconds between two characters starting
  float characterDuration = 0.28f;  // seconds one character takes
  float rise = 18;                  // canvas units a character settles from
  bool useRealTime = false;         // run while game time stands still
  UiEvent<> onComplete;

  void Play();
  void Stop();  // shows the text complete
  bool IsPlaying() const { return _playing; }
  // 0 when started, 1 when every character has settled.
  float Progress() const;
  void SetProgress(float progress);
  float Duration() const;

  void Apply(int index, int count, float& scale, float& alpha, Vec2& offset) const override;

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  UiText* Text() const;

  float _elapsed = 0;
  bool _playing = false;
  int _count = 0;
};

}  // namespace rw
