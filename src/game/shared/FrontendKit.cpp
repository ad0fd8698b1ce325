// The front end's shared look.
#include "game/shared/FrontendKit.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/Localize.h"
#include "game/shared/LocalizedText.h"
#include "platform/PageBackdrop.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace rw {
namespace {

// Bubbles of the backdrop drift upwards and wrap around; purely decoration.
class BackdropBubbles : public Component {
 public:
  // baseX is the centre of the sideways swing and also its phase, so bubbles in different columns
  // do not swing in step.
  struct Bubble {
    UiRect* rect = nullptr;
    float speed = 0;
    float sway = 0;
    float baseX = 0;
  };
  std::vector<Bubble> bubbles;

 protected:
  // Runs on unscaled time, so the drift does not depend on the game's time scale.
  void OnUpdate() override {
    const float t = static_cast<float>(Time::unscaledTime);
    for (Bubble& b : bubbles) {
      b.rect->anchoredPosition.y += b.speed * Time::unscaledDeltaTime;
      // The jump back is 2500 units, so a bubble of speed 40 comes round about every 62 seconds.
      if (b.rect->anchoredPosition.y > 2200) b.rect->anchoredPosition.y = -300;
      // x is worked out afresh from baseX each frame instead of being added to, so a bubble stays
      // within 30 units of its column.
      b.rect->anchoredPosition.x = b.baseX + 30 * FloatMath::Sin(t * b.sway + b.baseX);
    }
  }
};

}  // namespace

// The theme's font doubles as the "already filled" mark. A call before the assets are loaded
// leaves it unset, so a later call can still fill the theme; once it is set, further calls change
// nothing.
void FrontendKit::PrepareTheme() {
  if (!GameAssets::IsLoaded()) return;
  UiTheme& theme = UiTheme::Default();
  if (theme.font) return;
  theme.font = &GameAssets::MainFont();
  theme.roundRect = GameAssets::Region("UI_RoundRect");
  theme.circle = GameAssets::Region("SoftCircle");
  theme.ink = Palette::kInk;
  theme.inkSoft = Palette::kInkSoft;
}

// Fills the theme before the canvas exists, so widgets built on a canvas from here find the font
// and sprites if the art is loaded.
UiCanvas& FrontendKit::Canvas(World& world, std::string name, int sortOrder) {
  PrepareTheme();
  return UiFactory::Canvas(world, std::move(name), sortOrder);
}

void FrontendKit::Logo(SceneObject& canvas) {
  if (!GameAssets::IsLoaded()) return;
  UiImage& logo = UiFactory::Image(canvas, "Logo", GameAssets::Region("Title_Logo"), Palette::kWhite, Anchor::Top,
                                   {0, -300}, {540, 348});
  logo.raycastTarget = false;
}

// Without the art only the flat colour is made: the ring, the bubbles and the component that moves
// them all come after the asset check.
void FrontendKit::Backdrop(SceneObject& canvas, Color color) {
  UiImage& back = UiFactory::Image(canvas, "Backdrop", nullptr, color, Anchor::Stretch, {0, 0}, {0, 0});
  back.GetRect()->fillScreen = true;
  back.raycastTarget = false;
  // An opaque backdrop is the screen's own (a veil over play is not): the page's bands carry it on.
  if (color.a >= 1) PageBackdrop::Set(color.r, color.g, color.b);
  if (!GameAssets::IsLoaded()) return;
  UiImage& ring = UiFactory::Image(canvas, "BackdropRing", GameAssets::Region("Title_RingBackdrop"),
                                   Palette::Alpha(Palette::kWhite, 0.35f), Anchor::Center, {0, -60}, {1300, 1300});
  ring.raycastTarget = false;
  // One component on the backdrop object moves all the bubbles. It keeps plain pointers to their
  // rects, so the bubbles must last as long as the backdrop.
  auto& motion = back.Object().AddComponent<BackdropBubbles>();
  // Positions count from the middle of the bottom edge. The starting heights, 200 to 1750, lie
  // inside the range that OnUpdate wraps, so the screen opens with bubbles already spread over it.
  const struct {
    float x, y, size, speed;
  } spots[] = {{-420, 200, 90, 40}, {380, 700, 60, 55}, {-250, 1300, 120, 30}, {300, 1700, 80, 45},
               {-80, 500, 50, 65},  {450, 1100, 110, 35}, {-460, 1750, 70, 50}};
  for (const auto& s : spots) {
    UiImage& bubble = UiFactory::Image(canvas, "BackdropBubble", GameAssets::Region("TapEffect_Bubble"),
                                       Palette::Alpha(Palette::kWhite, 0.8f), Anchor::Bottom, {s.x, s.y},
                                       {s.size, s.size});
    bubble.raycastTarget = false;
    // The swing rate follows the rising speed: speed 40 gives 1, 30 gives 0.75 and 65 gives 1.625,
    // so faster bubbles also sway faster.
    motion.bubbles.push_back({bubble.GetRect(), s.speed, s.speed / 40.f, s.x});
  }
}

UiText& FrontendKit::Header(SceneObject& canvas, std::string_view text) {
  UiImage& ribbon = UiFactory::Panel(canvas, "Header", Palette::kWater, Anchor::Top, {0, -60}, {900, 170});
  ribbon.raycastTarget = false;
  UiText& title = UiFactory::Text(ribbon.Object(), "Title", text, 76, Palette::kWhite, Anchor::Stretch, {0, 4},
                                  {-40, 0});
  title.outlineWidth = 5;
  title.outlineColor = Palette::kWaterDeep;
  title.wrap = false;
  return title;
}

UiButton& FrontendKit::BigButton(SceneObject& parent, std::string name, std::string_view label, Color color,
                                 Anchor anchor, Vec2 position, Vec2 size) {
  UiButton& button = UiFactory::Button(parent, std::move(name), label, color, anchor, position, size);
  // The label takes 40% of the button's height up to 68: the default height of 180 would give 72
  // and is cut to 68, while 150 gives 60.
  if (button.label) button.label->size = std::min(68.f, size.y * 0.4f);
  return button;
}

// The text starts empty; the LocalizedText added to it looks the key up and fills it in. Text set
// by hand is overwritten at the next renewal.
UiText& FrontendKit::KeyedText(SceneObject& parent, std::string name, const std::string& key, float size, Color color,
                               Anchor anchor, Vec2 position, Vec2 box) {
  UiText& text = UiFactory::Text(parent, std::move(name), "", size, color, anchor, position, box);
  text.Object().AddComponent<LocalizedText>(key);
  return text;
}

// Without a controller the choice counts as -1, which is outside the two languages, so both
// buttons stay at full strength.
void FrontendKit::ShowChosenLanguage(UiButton& japanese, UiButton& english) {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  const int chosen = controller ? controller->_currentSaveData->_language : -1;
  const bool known = chosen == 0 || chosen == 1;
  int index = 0;
  for (UiButton* button : {&japanese, &english}) {
    // An existing canvas group is reused, so calling this again after a language change adds no
    // second one.
    UiCanvasGroup* group = button->Object().GetComponent<UiCanvasGroup>();
    if (!group) group = &button->Object().AddComponent<UiCanvasGroup>();
    // The condition reads as (not known, or this index is the chosen one). With language 1 the
    // Japanese button compares 0 with 1 and fades to 0.45, then the English one compares 1 with 1
    // and stays at 1. With an unknown language the index is not advanced, which does not matter
    // because both get 1.
    group->alpha = !known || index++ == chosen ? 1.f : 0.45f;
  }
}

void FrontendKit::SetButtonLabel(UiButton& button, std::string_view text) {
  if (button.label) button.label->SetText(text);
}

}  // namespace rw
