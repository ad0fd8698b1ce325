// A floating score label and the pool of them the cleaner shows points with.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

// A label is hidden and shown through its text's alpha rather than created and destroyed, and the
// parent keeps a fixed set of them to pick from. Set the public fields before creation, since
// OnCreate reads them.
class TextPopAnimation;
class TextRenderer;

class ScoreGetUI : public Component {
 public:
  float _timeToHide = 1;
  TextRenderer* _text = nullptr;
  TextPopAnimation* _textAnimator = nullptr;

  bool InUse() const;
  void Show(Vec3 pos, int score);

 protected:
  void OnCreate() override;

 private:
  Vec3 KeptOnScreen(Vec3 pos) const;
  Sequence HideLater();
  // The text's colour from before OnCreate hid it; Show restores its red, green and blue.
  Color _defaultColor;
};

class ScoreGetUIParent : public Component {
 public:
  using Template = std::function<ScoreGetUI&(World&, Transform* parent)>;
  // Also the most numbers visible at once, since the pool does not grow.
  int _preservedUINums = 20;
  Template _scoreGetUIPrefab;

  void Show(Vec3 worldPos, int score);
  int InUseCount() const;

 protected:
  void OnCreate() override;

 private:
  std::vector<ScoreGetUI*> _scoreUIs;
};

}  // namespace rw
