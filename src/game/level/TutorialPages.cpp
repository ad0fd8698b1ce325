// The tutorial pages and their turning order.
#include "game/level/TutorialPages.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/Localize.h"
#include "ui/UiButton.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;

// Builds the tutorial pages as hidden UI groups and shows them one at a time. Create makes six
// pages with the Page helper and gives every button the same callback. ShowFirstPage opens the
// page that suits a stage, and Advance then hides the showing page and opens its successor, or
// returns false at the end. No page number is kept: the active flags of the page objects are the
// only record of where the player is, and Advance and ShowingPage both read them.
const AtlasRegion* Art(const char* name, int frame = 0) {
  return GameAssets::IsLoaded() ? GameAssets::Region(name, frame) : nullptr;
}

// One drawn picture on a page with a short caption under it.
struct Picture {
  const char* region;
  int frame;
  Color tint;
  Vec2 at;
  Vec2 size;
  // Null means the picture gets no caption, as for marks laid over another picture.
  const char* captionKey;
};

// Builds one page from back to front: a dim layer over the whole canvas, the panel, the title
// band, the pictures, the body text and the button. The texts are looked up here, once, while the
// page is being built.
SceneObject& Page(SceneObject& root, const char* name, const char* titleKey, const char* bodyKey, const char* buttonKey,
                  std::initializer_list<Picture> pictures, const std::function<void()>& onNext) {
  UiRect& page = UiFactory::Group(root, name, Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& o = page.Object();
  UiImage& dim = UiFactory::Image(o, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.55f), Anchor::Stretch, {0, 0}, {0, 0});
  // Lets the full-size dim layer take presses, so they don't fall through to UI behind the page.
  dim.raycastTarget = true;
  UiImage& panel = UiFactory::Panel(o, "Panel", Palette::kWhite, Anchor::Center, {0, 40}, {940, 1360});
  SceneObject& p = panel.Object();
  UiImage& band = UiFactory::Panel(p, "TitleBand", Palette::kWaterLight, Anchor::Top, {0, -36}, {860, 150});
  UiText& title = UiFactory::Text(band.Object(), "Title", Localize::GetText(titleKey), 62, Palette::kInk, Anchor::Stretch,
                                  {0, 0}, {0, 0});
  title.wrap = false;
  // Pictures are made in list order, so the lists put a decay mark or bomb after the cell it lies
  // on.
  for (const Picture& pic : pictures) {
    // Art gives null while the game assets are not loaded; the page is still built, with its
    // layout and texts in place.
    UiImage& art = UiFactory::Image(p, "Art", Art(pic.region, pic.frame), pic.tint, Anchor::Center, pic.at, pic.size);
    art.preserveAspect = true;
    // The caption goes 34 units below the picture's lower edge. A picture at y 250 with height 420
    // gives 250 - 210 - 34 = 6, and one with height 190 gives 121.
    if (pic.captionKey)
      UiFactory::Text(p, "ArtCaption", Localize::GetText(pic.captionKey), 36, Palette::kInkSoft, Anchor::Center,
                      {pic.at.x, pic.at.y - pic.size.y / 2 - 34}, {300, 70});
  }
  UiText& body = UiFactory::Text(p, "Body", Localize::GetText(bodyKey), 44, Palette::kInk, Anchor::Center, {0, -250},
                                 {820, 420});
  body.vAlign = Font::VAlign::Top;
  UiButton& button = UiFactory::Button(p, "TutorialNext", Localize::GetText(buttonKey), Palette::kUiAccent, Anchor::Bottom,
                                       {0, 60}, {520, 160});
  button.onClick.AddListener(onNext);
  // Each page starts hidden, which ShowFirstPage relies on.
  o.SetActive(false);
  return o;
}

}  // namespace

// Puts the component on a full-size group under the canvas, with the pages as children of that
// group. The page pointers set here define the turning order used by Advance, so a new page must
// also be added there and in Pages().
TutorialPages& TutorialPages::Create(SceneObject& canvas, std::function<void()> onNext) {
  UiRect& rootRect = UiFactory::Group(canvas, "Tutorial", Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& root = rootRect.Object();
  auto& pages = root.AddComponent<TutorialPages>();
  const Color white{1, 1, 1, 1};
  // Moving: the two halves of the screen and the hold.
  pages._tutorialFirst00 =
      &Page(root, "TutorialFirst00", "Tutorial_Move_Title", "Tutorial_Move_Body", "Next",
            {{"UI_White", 0, Palette::Alpha(Palette::kWaterLight, 0.6f), {-200, 250}, {380, 420}, "Tutorial_Move_Left"},
             {"UI_White", 0, Palette::Alpha(Palette::kGaugeFill, 0.45f), {200, 250}, {380, 420}, "Tutorial_Move_Right"},
             {"Player_Move", 0, white, {0, 250}, {200, 200}, nullptr},
             {"TapEffect_Ring", 0, Palette::kUiAccent, {200, 250}, {150, 150}, nullptr}},
            onNext);
  // A decaying cell: healthy, warning, danger, with its decay mark and bomb.
  pages._tutorialFirst01 =
      &Page(root, "TutorialFirst01", "Tutorial_Decay_Title", "Tutorial_Decay_Body", "Next",
            {{"WallCell", 0, Palette::kWallNormal, {-270, 250}, {190, 190}, "Tutorial_Decay_Normal"},
             {"WallCell", 0, Palette::kWallWarning, {0, 250}, {190, 190}, "Tutorial_Decay_Warning"},
             {"Wall_Decay", 0, white, {0, 250}, {130, 130}, nullptr},
             {"WallCell", 0, Palette::kWallDanger, {270, 250}, {190, 190}, "Tutorial_Decay_Danger"},
             {"Wall_Decay", 1, white, {270, 250}, {130, 130}, nullptr},
             {"Bomb_Body", 0, white, {270, 270}, {90, 90}, nullptr}},
            onNext);
  // The red virus: catch it while it swims; catches build the combo and fill the clear gauge.
  pages._tutorialFirst02 =
      &Page(root, "TutorialFirst02", "Tutorial_Red_Title", "Tutorial_Red_Body", "Tutorial_Start",
            {{"RedVirus_Move", 0, white, {-180, 250}, {240, 240}, nullptr},
             {"Catch_Bubbles", 2, white, {130, 250}, {240, 240}, nullptr},
             {"Player_Move", 1, white, {200, 200}, {150, 150}, nullptr}},
            onNext);
  // The yellow virus shoots; a bullet infects the cleaner.
  pages._tutorialYellow00 =
      &Page(root, "TutorialYellow00", "Tutorial_Yellow_Title", "Tutorial_Yellow_Body", "Next",
            {{"YellowVirus_Move", 0, white, {-200, 250}, {240, 240}, nullptr},
             {"Bullet", 0, white, {0, 300}, {70, 80}, nullptr},
             {"Bullet", 1, white, {80, 220}, {70, 80}, nullptr},
             {"Player_Down", 0, white, {230, 240}, {200, 200}, nullptr}},
            onNext);
  // The flush item: catch it for the water sweep.
  pages._tutorialYellow01 =
      &Page(root, "TutorialYellow01", "Tutorial_Flush_Title", "Tutorial_Flush_Body", "Tutorial_Start",
            {{"FlushItem", 0, white, {-230, 250}, {220, 220}, nullptr},
             {"FlushWater", 0, white, {150, 250}, {200, 400}, nullptr}},
            onNext);
  // The blue virus settles on a cell and hurries the others along.
  pages._tutorialBlue =
      &Page(root, "TutorialBlue", "Tutorial_Blue_Title", "Tutorial_Blue_Body", "Tutorial_Start",
            {{"WallCell", 0, Palette::kWallNormal, {-120, 230}, {220, 220}, nullptr},
             {"BlueVirus_Wait", 0, white, {-120, 300}, {200, 200}, nullptr},
             {"RedVirus_Move", 0, white, {170, 300}, {150, 150}, nullptr},
             {"RedVirus_Move", 2, white, {270, 200}, {150, 150}, nullptr}},
            onNext);
  return pages;
}

bool TutorialPages::ShowFirstPage(int stageIdx) {
  // Stage index 0 opens a run of three pages, index 1 a run of two, and index 3 a single page.
  // Other indexes give null, and the false result lets the level start straight after the fade.
  SceneObject* first = stageIdx == 0 ? _tutorialFirst00 : stageIdx == 1 ? _tutorialYellow00 : stageIdx == 3 ? _tutorialBlue : nullptr;
  if (!first) return false;
  // Other pages are not hidden here, so the call expects none to be showing.
  first->SetActive(true);
  return true;
}

// Finds the showing page by trying each possible turn in order.
bool TutorialPages::Advance() {
  const auto turn = [](SceneObject* from, SceneObject* to) {
    // A turn happens only if its starting page is showing, so the turns of other stages do
    // nothing.
    if (!from || !to || !from->ActiveSelf()) return false;
    from->SetActive(false);
    to->SetActive(true);
    return true;
  };
  // The chain stops at the first turn that succeeds. Without that, one press on the first page
  // would open the second, then find it showing and go straight on to the third.
  if (turn(_tutorialFirst00, _tutorialFirst01) || turn(_tutorialFirst01, _tutorialFirst02) ||
      turn(_tutorialYellow00, _tutorialYellow01))
    return true;
  // No turn was possible, so the page showing was the last of its run. All three last pages are
  // hidden without asking which it was, and false tells the level manager to start the game.
  for (SceneObject* last : {_tutorialFirst02, _tutorialYellow01, _tutorialBlue})
    if (last) last->SetActive(false);
  return false;
}

// Returns the first active page in the order of Pages(), skipping pages that were not set.
SceneObject* TutorialPages::ShowingPage() const {
  for (SceneObject* page : Pages())
    if (page && page->ActiveSelf()) return page;
  return nullptr;
}

// Worked out from the pages themselves, so there is no extra flag to keep in step.
bool TutorialPages::IsShowing() const { return ShowingPage() != nullptr; }

}  // namespace rw
