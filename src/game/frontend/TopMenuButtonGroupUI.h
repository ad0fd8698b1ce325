// The top menu's buttons: built once, labelled and bound per layout (top, challenge, options), slid
// in and out in real time, and reporting each choice to the top menu through its event lists.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vector.h"
#include "ui/UiEvent.h"

namespace rw {

class NameInputUI;
class OptionUI;
class SceneObject;
class TopMenuButtonUI;
class UiCanvasGroup;
class UiRect;

class TopMenuButtonGroupUI : public Component {
 public:
  enum class Layout { Top = 0, Challenge = 1, Option = 2 };
  enum class TopButton { StageMode = 0, ChalengeMode = 1, Option = 2 };
  enum class ChallengeButton { GameStart = 0, Ranking = 1 };
  static constexpr int kTopButtonNums = 3;
  static constexpr int kChallengeButtonNums = 2;

  void Show(Layout layout);
  void Hide() {}
  void OnClickStageMode();
  void OnClickChalengeMode();
  void OnClickOption();
  void OnClickChallengeGameStart();
  void OnClickRanking();
  void OnClickBackButton();
  Sequence InputNameRoutine();

  // Slides a rectangle in a straight line at motionSpeed design pixels per second (real time).
  static void PlayShowButtonGroupAnim(UiRect& animTarget, Vec2 dstPos, float motionSpeed, std::function<void()> onComplete);
  static void PlayHideButtonGroupAnim(UiRect& animTarget, Vec2 dstPos, float motionSpeed, std::function<void()> onComplete);

  Layout GetLayout() const { return _layout; }
  bool IsBackButtonShown() const;
  const std::vector<TopMenuButtonUI*>& Buttons() const { return _buttons; }

  // Scene data.
  std::function<TopMenuButtonUI&(SceneObject& parent, int index)> _buttonTemplate;
  int _maxButtonNums = 4;
  Vec3 _animDiffPos{0, 300, 0};
  float _animSpeed = 1;
  SceneObject* _BG = nullptr;
  UiEvent<> _onClickStageMode, _onClickChallengeMode, _onClickPlayChallengeMode, _onClickRanking, _onClickSetting,
      _onClickBackFromChallengeMode, _onClickBackFromOption;
  std::array<Color, 3> _buttonColors{};
  SceneObject* _backButton = nullptr;

 protected:
  void OnCreate() override;

 private:
  int ButtonNums(Layout layout) const;
  void SetButtonsInteractable(int count, bool interactable);
  void HideAllButtons();
  // Sizes the card behind the buttons to the first count of them.
  void FitBackground(int count);
  // Slides the group out, puts it back at once, hides the buttons and the background, then continues.
  void SlideOut(std::function<void()> then);

  CuePlayer _cueSource;
  UiCanvasGroup* _group = nullptr;
  std::vector<TopMenuButtonUI*> _buttons;
  OptionUI* _optionUI = nullptr;
  NameInputUI* _nameInputUI = nullptr;
  Layout _layout = Layout::Top;
};

}  // namespace rw
