// The continue counter.
#include "game/shared/PlayerContinueNumUI.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "ui/TextPop.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {

// Builds a white pill holding the runner's face, a fixed multiplication sign and a number, and
// keeps that number in step with the count it is given. A new value enters through Init, which
// records and displays it at once, or through ChangeNum, which does the same and then plays the
// pop on the number's own text object.
PlayerContinueNumUI& PlayerContinueNumUI::Create(SceneObject& parent, Vec2 position, UiRect::Anchor anchor) {
  World::CreationBatch batch(parent.GetWorld());
  UiImage& pill = UiFactory::Panel(parent, "PlayerContinueNumUI", Palette::kWhite, anchor, position,
                                   {400, 150});
  pill.raycastTarget = false;
  pill.Object().SetTag("GameUI");
  // The face needs a region from the loaded assets; until they are loaded the pill is built
  // without it.
  if (GameAssets::IsLoaded()) {
    UiImage& face = UiFactory::Image(pill.Object(), "Face", GameAssets::Region("Player_Move"), Palette::kWhite,
                                     UiRect::Anchor::Left, {30, 0}, {120, 120});
    face.raycastTarget = false;
  }
  UiText& times = UiFactory::Text(pill.Object(), "Times", "×", 60, Palette::kInkSoft, UiRect::Anchor::Center,
                                  {-10, 0}, {80, 120});
  times.raycastTarget = false;
  UiText& number = UiFactory::Text(pill.Object(), "Number", "0", 88, Palette::kWaterDeep, UiRect::Anchor::Right,
                                   {-40, 4}, {140, 130});
  number.outlineWidth = 4;
  number.outlineColor = Palette::kWhite;
  number.raycastTarget = false;
  auto& ui = pill.Object().AddComponent<PlayerContinueNumUI>();
  ui._text = &number;
  auto& pop = number.Object().AddComponent<TextPop>();
  pop.useRealTime = true;  // also shown on the frozen continue screen
  pop.characterDuration = 0.4f;
  ui._textAnimator = &pop;
  return ui;
}

// The value is recorded even when there is no text to write to, so ShownNum stays correct.
void PlayerContinueNumUI::Init(int continueNums) {
  _shown = continueNums;
  if (_text) _text->SetText(std::to_string(continueNums));
}

void PlayerContinueNumUI::ChangeNum(int num) {
  Init(num);
  // Played after Init has written the new number, so the bounce belongs to the new value.
  if (_textAnimator) _textAnimator->Play();
}

}  // namespace rw
