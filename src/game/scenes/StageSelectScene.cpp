// Builds the stage select: the title ribbon, the continue counter, a scrolling list of nine world
// cards (a start button and three stage badges each, zig-zagging), the back button and the notice.
#include "game/scenes/StageSelectScene.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "game/frontend/OneWorldSelectUI.h"
#include "game/frontend/StageButtonUI.h"
#include "game/frontend/StageSelect.h"
#include "game/frontend/WorldSelectListUI.h"
#include "game/shared/LuckyAdsUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/scenes/SceneEssentials.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"

namespace rw {
namespace {

constexpr float kRowHeight = 330;
constexpr float kStageButtonWidth = 105;
constexpr float kStageButtonSpacing = 150;
constexpr float kStagePivotDiffX = 0.2f;
// Each badge's pivot is moved off centre when its row is set up (the middle one the other way):
// placing each by its pivot's share of the width keeps the three evenly spaced.
float StageButtonX(int stage) {
  const float pivotX = 0.5f + (stage == 1 ? -1.f : 1.f) * kStagePivotDiffX;
  return 40.f + kStageButtonSpacing * float(stage) + pivotX * kStageButtonWidth;
}
constexpr Color kWorldColors[] = {Color::Hex(0x35b8f2), Color::Hex(0x35d0a5), Color::Hex(0xffb84d),
                                  Color::Hex(0xb08cff), Color::Hex(0xff7eb3)};

std::vector<const AtlasRegion*> StagePictures() {
  std::vector<const AtlasRegion*> pictures;
  if (!GameAssets::IsLoaded()) return pictures;
  for (const char* name : {"RedVirus_Wait", "YellowVirus_Wait", "BlueVirus_Wait"})
    pictures.push_back(GameAssets::Region(name));
  return pictures;
}

StageButtonUI& MakeStageButton(SceneObject& parent, int stage) {
  // A pale water tint keeps the open badges apart from the white row card.
  UiButton& button = FrontendKit::BigButton(parent, "StageButton" + std::to_string(stage), "",
                                            Palette::Tint(Palette::kWaterLight, 0.6f),
                                            UiRect::Anchor::Left, {StageButtonX(stage), 0},
                                            {kStageButtonWidth, 230});
  // The badges only show progress (their press does nothing): touches on them go to the list, so
  // they neither squash nor click, and a drag that starts on one scrolls. Flat, with no drop shadow
  // or shine, they do not look pressable either.
  if (button.targetGraphic) button.targetGraphic->raycastTarget = false;
  for (Transform* part : {&button.Object().GetTransform(), button.targetGraphic ? &button.targetGraphic->Object().GetTransform() : nullptr})
    for (Transform* child : part ? part->Children() : std::vector<Transform*>{})
      if (child->Object().Name() == "Shadow" || child->Object().Name() == "Shine") child->Object().SetActive(false);
  auto& ui = button.Object().AddComponent<StageButtonUI>();
  ui._button = &button;
  ui._text = button.label;
  button.label->size = 40;
  button.label->color = Palette::kInk;
  button.label->outlineWidth = 0;
  button.label->GetRect()->Place(UiRect::Anchor::Bottom, {0, 16}, {100, 60});
  UiImage& picture = UiFactory::Image(button.label->Object().GetTransform().Parent()->Object(), "Picture", nullptr,
                                      Palette::kWhite, UiRect::Anchor::Top, {0, -14}, {96, 96});
  picture.raycastTarget = false;
  picture.preserveAspect = true;
  ui._image = &picture;
  ui._sprites = StagePictures();
  return ui;
}

OneWorldSelectUI& MakeRow(SceneObject& content, int world) {
  World::CreationBatch batch(content.GetWorld());
  UiImage& card = UiFactory::Panel(content, "World" + std::to_string(world + 1), Palette::Alpha(Palette::kWhite, 0.9f),
                                   UiRect::Anchor::Top, {0, -20 - kRowHeight * world}, {960, kRowHeight - 30});
  card.raycastTarget = false;
  const Color color = kWorldColors[world % std::size(kWorldColors)];
  UiButton& start = FrontendKit::BigButton(card.Object(), "WorldButton", "", color, UiRect::Anchor::Left, {30, 0},
                                           {400, 220});
  auto& row = card.Object().AddComponent<OneWorldSelectUI>();
  row._worldButton = &start;
  row._stageTitleText = start.label;
  start.label->size = 64;
  row._stageButtonUIRoot = &UiFactory::Group(card.Object(), "Stages", UiRect::Anchor::Right, {-20, 0}, {480, 260}).Object();
  row._stageButtonUIPrefab = &MakeStageButton;
  row._buttonPivotDiffX = kStagePivotDiffX;
  return row;
}

}  // namespace

void StageSelectScene::Build(World& world) {
  SceneEssentials::Create(world);
  World::CreationBatch batch(world);
  SceneObject& canvas = FrontendKit::Canvas(world, "StageSelectCanvas").Object();
  FrontendKit::Backdrop(canvas, Color::Hex(0xe6f8ea));
  UiText& title = FrontendKit::Header(canvas, "");
  PlayerContinueNumUI& continues = PlayerContinueNumUI::Create(canvas, {0, -250});

  UiScrollList& list = UiFactory::ScrollList(canvas, "WorldList", UiRect::Anchor::Stretch, {0, -90}, {0, -760});
  list.contentHeight = kRowHeight * WorldSelectListUI::kWorldNums + 40;
  auto& worlds = list.Object().AddComponent<WorldSelectListUI>();
  worlds.rowParent = &list.content->Object();
  worlds._oneWorldSelectUIPrefab = &MakeRow;

  UiButton& back = FrontendKit::BigButton(canvas, "BackButton", "", FrontendKit::kBackColor, UiRect::Anchor::BottomLeft,
                                          {50, 60}, {340, 160});
  auto& screen = canvas.AddComponent<StageSelect>();
  screen._sceneTitle = &title;
  screen._backButtonTitle = back.label;
  screen._worldSelectListUI = &worlds;
  screen._playerContinueNumUI = &continues;
  back.onClick.AddListener([&screen] { screen.OnClickBackButton(); });

  SceneObject& overlays = FrontendKit::Canvas(world, "StageSelectOverlays", 1).Object();
  NoticeMessageUI::Create(overlays);
  LuckyAdsUI& offer = LuckyAdsUI::Create(overlays, {0, -1130});  // above the back button, clear of the counter it raises
  offer._onGiveReward.AddListener([&screen] { screen.OnAdsReward(); });
  screen._luckyAdsUI = &offer;
}

}  // namespace rw
