// The message box: three layouts under one dimmed backdrop, each a rounded card that pops in.
#include "game/shared/NoticeMessageUI.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "game/controller/Localize.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Builds and runs a modal message box with three alternative cards, of which Show activates the
// one asked for. The state goes from In through Loop while the box is open, to Out on Hide, and to
// Wait once ManualUpdate has been polled. Button presses go through Press, which plays the cue and
// runs the caller's callback but doesn't close the box itself.
constexpr int kSE_UI_PUSH = 7;
constexpr float kPopSeconds = 0.18f;

UiText& CardText(SceneObject& card, float top, float height) {
  UiText& text = UiFactory::Text(card, "Text", "", 52, Palette::kInk, UiRect::Anchor::Top, {0, -top}, {800, height});
  text.raycastTarget = false;
  return text;
}

}  // namespace

NoticeMessageUI& NoticeMessageUI::Create(SceneObject& canvas) {
  World& world = canvas.GetWorld();
  // OnCreate adds the button listeners through fields that are filled in further down, so the
  // batch is kept open until the method returns.
  World::CreationBatch batch(world);
  SceneObject& root = UiFactory::Group(canvas, "NoticeMessageUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  auto& group = root.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(root, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.45f),
                                  UiRect::Anchor::Stretch, {0, 0}, {0, 0});
  dim.GetRect()->fillScreen = true;

  // All three cards share the same centre and width; those with buttons are 640 high instead of
  // 440 to make room below the text.
  auto card = [&](const char* name, float height) -> SceneObject& {
    UiImage& panel = UiFactory::Panel(root, name, Palette::kWhite, UiRect::Anchor::Center, {0, 40}, {920, height});
    UiImage& band = UiFactory::Panel(panel.Object(), "Band", Palette::kWaterLight, UiRect::Anchor::Top, {0, 0},
                                     {920, 36});
    band.raycastTarget = false;
    return panel.Object();
  };
  auto& notice = root.AddComponent<NoticeMessageUI>();
  notice._group = &group;
  SceneObject& message = card("MessageRoot", 440);
  notice._text = &CardText(message, 70, 330);
  SceneObject& ok = card("OKButtonRoot", 640);
  notice._okText = &CardText(ok, 70, 330);
  notice._okButton = &FrontendKit::BigButton(ok, "OKButton", "OK", FrontendKit::kButtonColors[0],
                                             UiRect::Anchor::Bottom, {0, 60}, {480, 160});
  SceneObject& yn = card("YNButtonRoot", 640);
  notice._yNText = &CardText(yn, 70, 330);
  notice._yesButton = &FrontendKit::BigButton(yn, "YesButton", "Yes", FrontendKit::kButtonColors[1],
                                              UiRect::Anchor::Bottom, {-200, 60}, {360, 160});
  notice._noButton = &FrontendKit::BigButton(yn, "NoButton", "No", FrontendKit::kBackColor, UiRect::Anchor::Bottom,
                                             {200, 60}, {360, 160});
  notice._messageRoot = &message;
  notice._oKButtonRoot = &ok;
  notice._yNButtonRoot = &yn;
  return notice;
}

void NoticeMessageUI::OnCreate() {
  // Covers a box whose group was not assigned beforehand, as Create does.
  if (!_group) _group = Object().GetComponent<UiCanvasGroup>();
  Hide();
  // The listener reads the callback member at the time of the press, so callers can assign it long
  // after this.
  if (_yesButton) _yesButton->onClick.AddListener([this] { Press(_onYesButton); });
  if (_noButton) _noButton->onClick.AddListener([this] { Press(_onNoButton); });
  if (_okButton) _okButton->onClick.AddListener([this] { Press(_onOkButton); });
}

void NoticeMessageUI::Press(const std::function<void()>& callback) {
  _cueSource.Play(kSE_UI_PUSH);
  if (callback) {
    // Assigning to a std::function destroys the callable it held, so running the member directly
    // could destroy the code's captures in mid-call.
    const std::function<void()> call = callback;  // the callback may assign a new one
    call();
  }
}

// Callbacks are left as they are, so those of an earlier message stay in place until the caller
// assigns new ones.
void NoticeMessageUI::Show(const std::string& msg, Type type) {
  if (_group) _group->SetVisible(true, true, true);
  for (UiText* text : {_text, _okText, _yNText})
    if (text) text->SetText(msg);
  _shownText = msg;
  _type = type;
  _state = State::In;
  // All cards go off first, so showing another type over an open box never leaves two visible.
  for (SceneObject* layout : {_messageRoot, _oKButtonRoot, _yNButtonRoot})
    if (layout) layout->SetActive(false);
  SceneObject* shown = nullptr;
  switch (type) {
    case Type::Message: shown = _messageRoot; break;
    case Type::OKButton:
      shown = _oKButtonRoot;
      // Button labels are looked up at each showing, so they follow the current language.
      if (_okButton) FrontendKit::SetButtonLabel(*_okButton, Localize::GetText("OK"));
      break;
    case Type::YNButton:
      shown = _yNButtonRoot;
      if (_yesButton) FrontendKit::SetButtonLabel(*_yesButton, Localize::GetText("Yes"));
      if (_noButton) FrontendKit::SetButtonLabel(*_noButton, Localize::GetText("No"));
      break;
  }
  if (shown) {
    shown->SetActive(true);
    // The same scale OnUpdate computes at time zero, so the card doesn't jump on its first frame.
    shown->GetTransform().SetLocalScale({0.85f, 0.85f, 1});
  }
  // Restarting the timer makes the card pop again when Show is called on an open box.
  _popTimer = 0;
}

void NoticeMessageUI::Hide() {
  if (_group) _group->SetVisible(false, false, false);
  // Out, not Wait: ManualUpdate has to see the closing once before it reports the box as settled.
  _state = State::Out;
  _shownText.clear();
}

bool NoticeMessageUI::IsShown() const { return _group && _group->alpha > 0; }

// After Hide the first call returns false and moves to Wait, and the next returns true. While the
// box is open it returns false and changes nothing.
bool NoticeMessageUI::ManualUpdate() {
  switch (_state) {
    case State::Wait: return true;
    case State::Out: _state = State::Wait; return false;
    default: return false;
  }
}

void NoticeMessageUI::OnUpdate() {
  if (_state != State::In) return;
  // The card pops in over real time (notices also show while play is frozen).
  _popTimer += Time::unscaledDeltaTime;
  const float k = std::min(1.f, _popTimer / kPopSeconds);
  // A linear rise plus a bump that is zero at both ends: 0.85 at k = 0, 0.985 at 0.5, about 1.008
  // at 0.8 and 1 at the end, so the card overshoots slightly and settles.
  const float scale = 0.85f + 0.15f * k + 0.06f * k * (1 - k) * 4;
  for (SceneObject* layout : {_messageRoot, _oKButtonRoot, _yNButtonRoot})
    if (layout && layout->ActiveSelf()) layout->GetTransform().SetLocalScale({scale, scale, 1});
  // Set after the final scale of 1 is written; from then on OnUpdate returns at once until the
  // next Show.
  if (k >= 1) _state = State::Loop;
}

}  // namespace rw
