// Where the play scene's panels sit against each other: nothing sticks out of its card or covers a
// caption, the continue counter stays off the ring on any window shape, and the pause menu's
// backdrop lies over the pause button.
#include <algorithm>
#include <string>
#include <vector>

#include "PlayFieldTestWorld.h"
#include "game/level/SettingMenuUI.h"
#include "game/world/OuterWallCell.h"
#include "render/MainCamera.h"
#include "ui/UiCanvas.h"
#include "ui/UiGraphic.h"
#include "ui/UiInput.h"
#include "ui/UiRect.h"

namespace rw {
namespace {

class ScreenLayoutTest : public PlayFieldTest {
 protected:
  // The first object of that name under the root, active or not, at any depth.
  static SceneObject* Child(SceneObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (Transform* t : root.GetTransform().Children())
      if (SceneObject* found = Child(t->Object(), name)) return found;
    return nullptr;
  }
  // Each name of the path searched under the one before it; the first from the active roots.
  SceneObject* Named(const std::string& path) {
    SceneObject* at = nullptr;
    size_t begin = 0;
    for (size_t end; begin <= path.size(); begin = end + 1) {
      end = std::min(path.find('/', begin), path.size());
      const std::string name = path.substr(begin, end - begin);
      at = at ? Child(*at, name) : FindRoot(name);
      if (!at) return nullptr;
    }
    return at;
  }
  SceneObject* FindRoot(const std::string& name) {
    SceneObject* found = nullptr;
    world.VisitActiveObjects([&](const SceneObject& o) {
      if (!found && o.Name() == name) found = const_cast<SceneObject*>(&o);
    });
    return found;
  }
  // The canvas rect of the object at that path; a failure (and an empty rect) when there is none.
  Rect RectAt(const std::string& path) {
    SceneObject* o = Named(path);
    if (!o) {
      ADD_FAILURE() << "no " << path;
      return {};
    }
    return o->GetComponent<UiRect>()->CanvasRect();
  }
  static bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.Right() <= out.Right() && in.y >= out.y && in.Top() <= out.Top();
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
  }
};

TEST_F(ScreenLayoutTest, OfferCloseButtonSitsInsideItsCard) {
  Load("stage", 2, 1, false);
  const std::string card = "LevelUI/ContinueUI/LuckyAdsUI/Card";
  const Rect close = RectAt(card + "/LuckyAdsClose");
  EXPECT_TRUE(Inside(close, RectAt(card)));
  EXPECT_FALSE(Overlap(close, RectAt(card + "/Ribbon")));
}

TEST_F(ScreenLayoutTest, ChallengeBoardsNextButtonLeavesTheStageCaptionClear) {
  Load("challenge", 0, 1, false);
  const Rect next = RectAt("LevelUI/ChallengeResult/RankingNext");
  EXPECT_FALSE(Overlap(next, RectAt("LevelUI/StageText")));
  // Nor the board it sits under.
  EXPECT_FALSE(Overlap(next, RectAt("LevelUI/ChallengeResult/RankingGroupUI")));
}

TEST_F(ScreenLayoutTest, ContinueCounterLeavesTheRingClearOnEveryWindowShape) {
  Load("stage");
  struct Window {
    int width, height;
  };
  for (const Window& size : {Window{1080, 1920}, Window{1170, 2532}, Window{1080, 2400}, Window{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    UiCanvas::SetScreenSize(size.width, size.height);
    Camera2D camera = MainCamera::Get();
    camera.SetViewport(size.width, size.height);
    const CanvasView& screen = UiCanvas::Screen();
    const Rect counter = RectAt("LevelUI/PlayerContinueNumUI");
    int cells = 0;
    world.VisitActiveObjects([&](const SceneObject& o) {
      if (!o.GetComponent<OuterWallCell>()) return;
      ++cells;
      // The cell's tile is a little over one unit wide.
      const Vec3 at = o.GetTransform().Position();
      const Vec2 low = screen.ScreenToCanvas(camera.WorldToScreen({at.x - 0.52f, at.y - 0.52f}));
      const Vec2 high = screen.ScreenToCanvas(camera.WorldToScreen({at.x + 0.52f, at.y + 0.52f}));
      EXPECT_FALSE(Overlap(counter, {low.x, low.y, high.x - low.x, high.y - low.y})) << "cell at " << at.x << ", " << at.y;
    });
    EXPECT_GT(cells, 0);
    // Still on the screen, level with the pause button.
    EXPECT_TRUE(Inside(counter, screen.SafeRect()));
    const Rect pause = RectAt("LevelUI/SettingButtonUI");
    EXPECT_TRUE(counter.y < pause.Top() && pause.y < counter.Top());
  }
  UiCanvas::SetScreenSize(1080, 1920);  // every other test's window
}

TEST_F(ScreenLayoutTest, PauseMenusBackdropTakesTheTapsOnThePauseButton) {
  Load("stage");
  SceneObject* button = Named("LevelUI/SettingButtonUI");
  ASSERT_NE(button, nullptr);
  const Vec2 centre = button->GetComponent<UiRect>()->CanvasRect().Center();
  UiGraphic* before = UiInput::Raycast(centre);
  ASSERT_NE(before, nullptr);
  bool onButton = false;
  for (Transform* t = &before->Object().GetTransform(); t; t = t->Parent()) onButton |= &t->Object() == button;
  EXPECT_TRUE(onButton) << before->Object().Name();
  world.FindObjectOfType<SettingMenuUI>()->Show();
  Frame();
  UiGraphic* paused = UiInput::Raycast(centre);
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->Object().Name(), "BGPanel") << "the dimmed backdrop lies over the button";
}

}  // namespace
}  // namespace rw
