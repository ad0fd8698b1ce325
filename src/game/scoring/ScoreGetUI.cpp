// Floating score labels.
#include "game/scoring/ScoreGetUI.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/scoring/TextPopAnimation.h"
#include "render/MainCamera.h"
#include "render/TextRenderer.h"

namespace rw {

// Shows score numbers from a fixed pool of labels. The parent builds the labels once, as its own
// children, and hands each score to the first idle one. The text's alpha is the only busy flag:
// creation and the end of HideLater set it to zero, Show sets it to one. Show also starts the pop
// and the timed hide that returns the label to the pool.
void ScoreGetUI::OnCreate() {
  if (!_text) return;
  _defaultColor = _text->style.color;
  _text->style.color.a = 0;
  _text->style.outlineColor.a = 0;
}

bool ScoreGetUI::InUse() const { return _text && _text->style.color.a != 0; }

void ScoreGetUI::Show(Vec3 pos, int score) {
  if (!_text) return;
  _text->style.color = {_defaultColor.r, _defaultColor.g, _defaultColor.b, 1};
  _text->style.outlineColor.a = 1;
  _text->SetText(std::to_string(score));
  // The text must be set first, because KeptOnScreen measures its character count.
  GetTransform().SetPosition(KeptOnScreen(pos));
  if (_textAnimator) {
    _textAnimator->SetEnabled(true);
    _textAnimator->Play();
  }
  StartSequence(HideLater());
}

// Labels of catches beside the outer walls would hang over the screen's edge: slide them in so the
// whole number shows, popped up to full size included. Labels are digits, about 0.6 em each.
Vec3 ScoreGetUI::KeptOnScreen(Vec3 pos) const {
  constexpr float kDigitWidthEm = 0.6f;
  const float popScale = _textAnimator ? _textAnimator->LargestScale() : 1;
  // Three digits at size 1 with a largest scale of 1.35 give 0.5 * 0.6 * 1 * 3 * 1.35 = 1.215 on
  // either side of the centre.
  const float halfWidth = 0.5f * kDigitWidthEm * _text->style.size * float(_text->Text().size()) * popScale;
  const float limit = MainCamera::Get().VisibleHalfExtents().x - halfWidth;
  // A label wider than the view gives a limit of zero or less and keeps its position; std::clamp
  // needs its lower bound not above its upper one.
  if (limit > 0) pos.x = std::clamp(pos.x, -limit, limit);
  return pos;
}

Sequence ScoreGetUI::HideLater() {
  co_await WaitRealSeconds{_timeToHide};
  if (_textAnimator) _textAnimator->SetEnabled(false);
  _text->style.color.a = 0;
  _text->style.outlineColor.a = 0;
}

void ScoreGetUIParent::OnCreate() {
  if (!_scoreGetUIPrefab) return;
  _scoreUIs.reserve(static_cast<size_t>(_preservedUINums));
  for (int i = 0; i < _preservedUINums; ++i) _scoreUIs.push_back(&_scoreGetUIPrefab(GetWorld(), &GetTransform()));
}

// When no label is idle the number is dropped with a warning; a label in use is not taken over.
void ScoreGetUIParent::Show(Vec3 worldPos, int score) {
  for (ScoreGetUI* ui : _scoreUIs)
    if (!ui->InUse()) {
      ui->Show(worldPos, score);
      return;
    }
  Log::Warning("ALL GetScoreUIs are full.");
}

int ScoreGetUIParent::InUseCount() const {
  int n = 0;
  for (const ScoreGetUI* ui : _scoreUIs) n += ui->InUse();
  return n;
}

}  // namespace rw
