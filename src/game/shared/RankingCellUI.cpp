// One row of the ranking board.
#include "game/shared/RankingCellUI.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "render/Font.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Builds one hidden row and fills it with either a record or placeholder text, shrinking the name
// and the score to fit their columns. Setup and SetupAsBrank set the texts, the background colour
// and the stored type together; ManualUpdate, which the owner has to call every frame, then
// recolours the background as long as that type is NewScore. The colour taken in OnCreate is the
// base that each of them returns to or blends from.
constexpr float kNameSize = 50;
constexpr float kScoreSize = 54;

// A null text is skipped, and a text that already reads the same gets no SetText call.
void SetIfChanged(UiText* text, const std::string& value) {
  if (text && text->Text() != value) text->SetText(value);
}

// A long name or a big score shrinks to its column rather than run into the next one. The face's
// line box (taller than the em) hangs from the em's top, so a smaller size would ride higher than
// its neighbours: it moves down by the difference, keeping every row's texts on one middle line.
void FitToColumn(UiText* text, float fullSize) {
  UiRect* rect = text ? text->GetRect() : nullptr;
  if (!rect) return;
  // Cells are reused, so the full size and zero offset come back first; otherwise a short name
  // would keep the shrunken size and shift of a longer one before it.
  text->size = fullSize;
  rect->anchoredPosition.y = 0;
  const float width = text->PreferredSize().x;
  const float column = rect->sizeDelta.x;
  if (width <= column) return;
  // A name of size 50 that measures 425 in its 340 column becomes 50 * 340 / 425 = 40.
  text->size = fullSize * column / width;
  if (Font* font = text->UsedFont()) {
    Font::Style em;
    em.size = 1;
    const float lineBox = font->Measure(text->Text(), em).y;
    // With a line box of 1.2 em, going from size 50 to 40 moves the text down by 0.2 * 0.5 * 10 =
    // 1.
    rect->anchoredPosition.y = -(lineBox - 1) * 0.5f * (fullSize - text->size);
  }
}

}  // namespace

RankingCellUI& RankingCellUI::Create(SceneObject& parent, int index) {
  World::CreationBatch batch(parent.GetWorld());
  // Rows are 150 apart and 136 high, which leaves a gap of 14; row 2 starts at -10 - 300 = -310.
  UiImage& bg = UiFactory::Panel(parent, "Row" + std::to_string(index), Palette::kWhite, UiRect::Anchor::Top,
                                 {0, -10 - kRowHeight * index}, {900, kRowHeight - 14});
  bg.sliceScale = 1;
  bg.raycastTarget = false;
  auto text = [&](const char* name, float size, Color color, UiRect::Anchor anchor, Vec2 at, Vec2 box,
                  Font::HAlign align) -> UiText& {
    UiText& t = UiFactory::Text(bg.Object(), name, "", size, color, anchor, at, box);
    t.hAlign = align;
    t.wrap = false;
    t.richText = false;  // player names are shown as typed
    t.raycastTarget = false;
    return t;
  };
  auto& cell = bg.Object().AddComponent<RankingCellUI>();
  cell._BGImage = &bg;
  cell._rank = &text("Rank", 60, Palette::kWaterDeep, UiRect::Anchor::Left, {20, 0}, {120, 120}, Font::HAlign::Center);
  cell._name = &text("Name", kNameSize, Palette::kInk, UiRect::Anchor::Left, {150, 0}, {340, 120}, Font::HAlign::Left);
  cell._score = &text("Score", kScoreSize, Palette::kInk, UiRect::Anchor::Right, {-190, 0}, {200, 120},
                      Font::HAlign::Right);
  cell._date = &text("Date", 30, Palette::kInkSoft, UiRect::Anchor::Right, {-20, 0}, {160, 120}, Font::HAlign::Center);
  bg.Object().SetActive(false);
  return cell;
}

// Needs _BGImage, which Create assigns only after adding the component; without it the base colour
// stays at its default.
void RankingCellUI::OnCreate() {
  if (_BGImage) _orgColor = _BGImage->color;
}

void RankingCellUI::Setup(int rank, const std::string& name, int score, const std::string& date, BGType bgType) {
  SetIfChanged(_rank, std::to_string(rank));
  SetIfChanged(_name, name);
  SetIfChanged(_score, std::to_string(score));
  SetIfChanged(_date, date);
  FitToColumn(_name, kNameSize);
  FitToColumn(_score, kScoreSize);
  _bgType = bgType;
  // A NewScore row starts from the base colour here, and ManualUpdate takes over from the next
  // call.
  if (_BGImage) _BGImage->color = bgType == BGType::YourScore ? _yourScoreColor : _orgColor;
}

void RankingCellUI::SetupAsBrank(int rank) {
  SetIfChanged(_rank, std::to_string(rank));
  for (UiText* t : {_name, _score, _date}) SetIfChanged(t, RankingRows::kBrankText);
  FitToColumn(_name, kNameSize);
  FitToColumn(_score, kScoreSize);
  // Going back to Normal also ends the blink of a cell that last held the new score.
  _bgType = BGType::Normal;
  if (_BGImage) _BGImage->color = _orgColor;
}

void RankingCellUI::ManualUpdate() {
  if (_bgType != BGType::NewScore || !_BGImage) return;
  // Unscaled time keeps the blink running while game time is slowed or stopped.
  _blinkCntr += Time::unscaledDeltaTime;
  // Maps the sine from -1..1 to 0..1, so the blend runs from the base colour (0) to the highlight
  // colour (1).
  const float t = FloatMath::Sin(_blinkCntr * _blinkSpeed) * 0.5f + 0.5f;
  const Color& a = _orgColor;
  const Color& b = _yourScoreColor;
  _BGImage->color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color RankingCellUI::BackgroundColor() const { return _BGImage ? _BGImage->color : _orgColor; }

}  // namespace rw
