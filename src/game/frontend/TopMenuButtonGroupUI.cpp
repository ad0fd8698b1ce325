// The top menu's buttons and their layouts.
#include "game/frontend/TopMenuButtonGroupUI.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/controller/Localize.h"
#include "game/frontend/NameInputUI.h"
#include "game/frontend/OptionUI.h"
#include "game/frontend/TopMenuButtonUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiRect.h"

namespace rw {
namespace {

// Shows one pool of buttons in different layouts and moves the whole group in and out. Show labels
// and binds the buttons from a table, then slides the group to its home position and only then
// lets it take taps. A click slides the group out through SlideOut, whose follow-up raises an
// event, shows the next layout or asks for a name. Because both slides work from the rectangle's
// current position, each must leave it at home when it is done.
constexpr int kSE_UI_PUSH = 7;

// Moves a rectangle at a constant speed in real time; one per move, on the target's own object.
class SlideMotion : public Component {
 public:
  // Works out the remaining distance afresh each frame and snaps to the target once one step would
  // cover it. With 300 left, a speed of 600 and frames of 0.1 s, a step is 60: four moves leave
  // 60, and the fifth pass snaps and calls onComplete.
  Sequence Run(UiRect& target, Vec2 dst, float speed, std::function<void()> onComplete) {
    while (true) {
      const Vec2 at = target.anchoredPosition;
      const Vec2 d{dst.x - at.x, dst.y - at.y};
      const float left = std::sqrt(d.x * d.x + d.y * d.y);
      const float step = speed * Time::unscaledDeltaTime;
      // A speed of zero or less jumps straight to the end instead of waiting forever. A distance
      // of zero also leaves here, before the division by left.
      if (speed <= 0 || left <= step) break;
      target.anchoredPosition = {at.x + d.x / left * step, at.y + d.y / left * step};
      co_await NextFrame{};
    }
    target.anchoredPosition = dst;
    if (onComplete) onComplete();
  }
};

// One row per button, in display order; color is an index into _buttonColors.
struct LayoutButton {
  const char* key;
  int color;
  void (TopMenuButtonGroupUI::*handler)();
};
// The number of rows must match kTopButtonNums, which bounds the loops that read this table; the
// challenge table pairs with kChallengeButtonNums in the same way.
constexpr LayoutButton kTopButtons[] = {{"PlayNormal", 0, &TopMenuButtonGroupUI::OnClickStageMode},
                                        {"PlayChallenge", 1, &TopMenuButtonGroupUI::OnClickChalengeMode},
                                        {"Option", 2, &TopMenuButtonGroupUI::OnClickOption}};
constexpr LayoutButton kChallengeButtons[] = {{"ChallengeStart", 0, &TopMenuButtonGroupUI::OnClickChallengeGameStart},
                                              {"Ranking", 1, &TopMenuButtonGroupUI::OnClickRanking}};

}  // namespace

void TopMenuButtonGroupUI::PlayShowButtonGroupAnim(UiRect& animTarget, Vec2 dstPos, float motionSpeed,
                                                   std::function<void()> onComplete) {
  SlideMotion* motion = animTarget.Object().GetComponent<SlideMotion>();
  if (!motion) motion = &animTarget.Object().AddComponent<SlideMotion>();
  // Only one move may drive the rectangle at a time. The earlier one is stopped where it is, so
  // its onComplete does not run.
  motion->StopAllSequences();
  motion->StartSequence(motion->Run(animTarget, dstPos, motionSpeed, std::move(onComplete)));
}

void TopMenuButtonGroupUI::PlayHideButtonGroupAnim(UiRect& animTarget, Vec2 dstPos, float motionSpeed,
                                                   std::function<void()> onComplete) {
  // Hiding is the same motion; only the destination chosen by the caller differs.
  PlayShowButtonGroupAnim(animTarget, dstPos, motionSpeed, std::move(onComplete));
}

void TopMenuButtonGroupUI::OnCreate() {
  for (int i = 0; i < _maxButtonNums && _buttonTemplate; ++i) {
    TopMenuButtonUI& button = _buttonTemplate(Object(), i);
    // Made inactive; Show activates as many as the layout needs.
    button.Object().SetActive(false);
    _buttons.push_back(&button);
  }
  _group = Object().GetComponent<UiCanvasGroup>();
  if (_group) _group->alpha = 0;
  _optionUI = TagLookup::FindWithTag<OptionUI>("GameUI");
  _nameInputUI = TagLookup::FindWithTag<NameInputUI>("GameUI");
  if (_backButton) _backButton->SetActive(false);
}

// The option layout has no buttons of its own, so it gives 0.
int TopMenuButtonGroupUI::ButtonNums(Layout layout) const {
  return layout == Layout::Top ? kTopButtonNums : layout == Layout::Challenge ? kChallengeButtonNums : 0;
}

bool TopMenuButtonGroupUI::IsBackButtonShown() const { return _backButton && _backButton->ActiveSelf(); }

void TopMenuButtonGroupUI::SetButtonsInteractable(int count, bool interactable) {
  for (int i = 0; i < count && i < static_cast<int>(_buttons.size()); ++i) _buttons[i]->Button().interactable = interactable;
}

void TopMenuButtonGroupUI::HideAllButtons() {
  for (TopMenuButtonUI* b : _buttons) b->Object().SetActive(false);
  if (_BG) _BG->SetActive(false);
}

void TopMenuButtonGroupUI::Show(Layout layout) {
  // Options use their own panel, so the group is neither bound nor slid, and the back button
  // appears at once.
  if (layout == Layout::Option) {
    _layout = Layout::Option;
    if (_optionUI) _optionUI->Show();
    if (_backButton) _backButton->SetActive(true);
    return;
  }
  _layout = layout;
  if (_group) _group->alpha = 1;
  const LayoutButton* table = layout == Layout::Top ? kTopButtons : kChallengeButtons;
  // Limited to the buttons really built, in case _maxButtonNums is smaller than the layout.
  const int count = std::min(ButtonNums(layout), static_cast<int>(_buttons.size()));
  for (int i = 0; i < count; ++i) {
    TopMenuButtonUI& button = *_buttons[i];
    button.Object().SetActive(true);
    button.Button().interactable = false;
    // The layouts share buttons: the first is "PlayNormal" in one and "ChallengeStart" in the
    // other. Without this a tap would also run the previous layout's handler.
    button.Button().onClick.RemoveAllListeners();
  }
  FitBackground(count);
  for (int i = 0; i < count; ++i) {
    TopMenuButtonUI& button = *_buttons[i];
    button.Setup(Localize::GetText(table[i].key), _buttonColors[table[i].color]);
    button.Button().onClick.AddListener([this, handler = table[i].handler] { (this->*handler)(); });
  }
  UiRect* rect = Object().GetComponent<UiRect>();
  if (!rect) return;
  // The current position is taken as home, and the group starts offset from it: with the default
  // offset a home y of -200 starts at 100 and slides back to -200.
  const Vec2 home = rect->anchoredPosition;
  rect->anchoredPosition = {home.x + _animDiffPos.x, home.y + _animDiffPos.y};
  PlayShowButtonGroupAnim(*rect, home, _animSpeed, [this, count, layout] {
    // Taps are accepted only after the slide, and the challenge layout's back button also waits
    // until then.
    SetButtonsInteractable(count, true);
    if (layout == Layout::Challenge && _backButton) _backButton->SetActive(true);
  });
}

void TopMenuButtonGroupUI::FitBackground(int count) {
  if (!_BG) return;
  _BG->SetActive(true);
  UiRect* bg = _BG->GetComponent<UiRect>();
  UiRect* group = Object().GetComponent<UiRect>();
  if (!bg || !group || count <= 0) return;
  // The card ends as far below the last button as the first one starts below its top.
  const float top = group->CanvasRect().Top();
  // The gap between the group's top and the first button's top. With tops at 1000 and 960 it is
  // 40.
  const float margin = top - _buttons[0]->Object().GetComponent<UiRect>()->CanvasRect().Top();
  const float bottom = _buttons[size_t(count) - 1]->Object().GetComponent<UiRect>()->CanvasRect().y;
  bg->anchorMin = {0, 1};
  bg->anchorMax = {1, 1};
  bg->pivot = {0.5f, 1};
  bg->anchoredPosition = {0, 0};
  // Measured on the canvas, then divided by the group's scale to give a local size. A top of 1000,
  // a last button ending at 400 and a margin of 40 make 640, or 320 at a scale of 2.
  bg->sizeDelta = {0, (top - bottom + margin) / group->GetSpace().scale.y};
}

void TopMenuButtonGroupUI::SlideOut(std::function<void()> then) {
  // A second tap while the group leaves would start the slide again and run its follow-up twice.
  SetButtonsInteractable(ButtonNums(_layout), false);
  UiRect* rect = Object().GetComponent<UiRect>();
  // With no rectangle to move, the follow-up still runs, just without the slide.
  if (!rect) {
    HideAllButtons();
    if (then) then();
    return;
  }
  const Vec2 home = rect->anchoredPosition;
  PlayHideButtonGroupAnim(*rect, {home.x + _animDiffPos.x, home.y + _animDiffPos.y}, _animSpeed,
                          [this, rect, home, then = std::move(then)] {
                            // Must come before the follow-up, which may call Show: that reads this
                            // position as home, and the group would otherwise drift by the offset
                            // on every change.
                            rect->anchoredPosition = home;
                            HideAllButtons();
                            if (then) then();
                          });
}

void TopMenuButtonGroupUI::OnClickStageMode() {
  _cueSource.Play(kSE_UI_PUSH);
  if (_backButton) _backButton->SetActive(false);
  SetButtonsInteractable(kTopButtonNums, false);
  SlideOut([this] { _onClickStageMode.Invoke(); });
}

void TopMenuButtonGroupUI::OnClickChalengeMode() {
  _cueSource.Play(kSE_UI_PUSH);
  SlideOut([this] {
    SUniqueGameController* controller = SUniqueGameController::Instance();
    // A player still using the default name is asked for one first. The challenge event is left to
    // InputNameRoutine, so it is raised once, and not at all on a cancel.
    if (controller && controller->UserName() == SUniqueGameController::kDefaultUserName) {
      StartSequence(InputNameRoutine());
      return;
    }
    _onClickChallengeMode.Invoke();
    Show(Layout::Challenge);
  });
}

void TopMenuButtonGroupUI::OnClickOption() {
  _cueSource.Play(kSE_UI_PUSH);
  SlideOut([this] {
    _onClickSetting.Invoke();
    Show(Layout::Option);
  });
}

void TopMenuButtonGroupUI::OnClickChallengeGameStart() {
  _cueSource.Play(kSE_UI_PUSH);
  if (_backButton) _backButton->SetActive(false);
  SlideOut([this] { _onClickPlayChallengeMode.Invoke(); });
}

void TopMenuButtonGroupUI::OnClickRanking() {
  _cueSource.Play(kSE_UI_PUSH);
  if (_backButton) _backButton->SetActive(false);
  SlideOut([this] { _onClickRanking.Invoke(); });
}

void TopMenuButtonGroupUI::OnClickBackButton() {
  _cueSource.Play(kSE_UI_PUSH);
  if (_backButton) _backButton->SetActive(false);
  // The option layout has no buttons on screen to slide out, so its panel is hidden and the top
  // layout shown directly.
  if (_layout == Layout::Option) {
    if (_optionUI) _optionUI->Hide();
    _onClickBackFromOption.Invoke();
    Show(Layout::Top);
  } else if (_layout == Layout::Challenge) {
    SlideOut([this] {
      _onClickBackFromChallengeMode.Invoke();
      Show(Layout::Top);
    });
  }
}

// Polls the name panel once a frame until it reports that it is done. Cancelling, or having no
// panel, returns to the top layout without raising the challenge event; any other result carries
// on into the challenge layout.
Sequence TopMenuButtonGroupUI::InputNameRoutine() {
  if (!_nameInputUI) {
    Show(Layout::Top);
    co_return;
  }
  _nameInputUI->Show();
  while (!_nameInputUI->ManualUpdate()) co_await NextFrame{};
  if (_nameInputUI->Result_() == NameInputUI::Result::Cancel) {
    Show(Layout::Top);
  } else {
    _onClickChallengeMode.Invoke();
    Show(Layout::Challenge);
  }
}

}  // namespace rw
