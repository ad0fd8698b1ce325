// Touch routing and the controls: buttons, canvas groups, sliders, toggles.
#include "UiTestWorld.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiEvent.h"
#include "ui/UiImage.h"
#include "ui/UiScrollList.h"
#include "ui/UiSlider.h"
#include "ui/UiTheme.h"
#include "ui/UiToggle.h"

namespace rw::test {
namespace {

class ControlsTest : public UiTestWorld {};

// A press needs three things together: both interactable flags set, the touch beginning on the
// button, and the touch ending on it. Each row of the table breaks one of them, apart from the
// first, which keeps them all.
TEST_F(ControlsTest, ButtonPressesOnlyWhenInteractableAndTouchBeganAndEndedOnIt) {
  struct Case {
    const char* name;
    bool interactable, groupInteractable;
    Vec2 down, up;
    int presses;
  };
  // The button is 400 by 160 around (540, 960), so it spans y 880 to 1040 and a touch at y 400
  // misses it.
  const Vec2 on{540, 960}, off{540, 400};
  const Case cases[] = {
      {"tap on it", true, true, on, on, 1},
      {"began off, ended on", true, true, off, on, 0},
      {"began on, dragged off", true, true, on, off, 0},
      {"not interactable", false, true, on, on, 0},
      {"group not interactable", true, false, on, on, 0},
  };
  for (const Case& c : cases) {
    SceneObject& holder = UiFactory::Group(Root(), c.name, UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
    auto& group = holder.AddComponent<UiCanvasGroup>();
    group.interactable = c.groupInteractable;
    UiButton& button = UiFactory::Button(holder, "Button", "OK", {0.3f, 0.7f, 0.9f, 1}, UiRect::Anchor::Center, {0, 0},
                                         {400, 160});
    button.interactable = c.interactable;
    int presses = 0, sounds = 0;
    button.onClick.AddListener([&] { ++presses; });
    // The sound is counted apart from the click, so a refused touch that still made a noise would
    // fail the test.
    button.pressSound = [&] { ++sounds; };
    Down(c.down);
    Move(c.up);
    Up(c.up);
    EXPECT_EQ(presses, c.presses) << c.name;
    EXPECT_EQ(sounds, c.presses) << c.name;
    // The callbacks hold references to this pass's counters, and the next pass puts its button at
    // the same spot, so this one has to be gone before the loop goes round.
    holder.Destroy();
    Frame();
  }
}

TEST_F(ControlsTest, ButtonLookFollowsEveryChangeOfTheGroupsOverIt) {
  // outer (group) > mid > button, and a spare not interactable group; the button shows its state
  // for a frame, then one change follows.
  struct Tree {
    SceneObject &outer, &mid, &spare;
    UiCanvasGroup& group;
    UiButton& button;
  };
  struct Case {
    const char* name;
    bool outerInteractable;
    std::function<void(Tree&)> change;
    bool enabled;
  };
  auto blockingGroup = [](SceneObject& o) { o.AddComponent<UiCanvasGroup>().interactable = false; };
  const Case cases[] = {
      {"nothing", true, [](Tree&) {}, true},
      {"outer group stops interaction", true, [](Tree& t) { t.group.interactable = false; }, false},
      {"outer group allows it again", false, [](Tree& t) { t.group.interactable = true; }, true},
      {"outer group disabled", false, [](Tree& t) { t.group.SetEnabled(false); }, true},
      {"outer group destroyed", false, [](Tree& t) { t.group.Destroy(); }, true},
      {"a blocking group added on the way", true, [&](Tree& t) { blockingGroup(t.mid); }, false},
      {"a blocking group added on the button", true, [&](Tree& t) { blockingGroup(t.button.Object()); }, false},
      {"button moved under a blocking group", true,
       [](Tree& t) { t.button.GetTransform().SetParent(&t.spare.GetTransform()); }, false},
      {"the way moved out from under the outer group", false,
       [&](Tree& t) { t.mid.GetTransform().SetParent(&t.outer.GetTransform().Parent()->Object().GetTransform()); },
       true},
      {"outer hidden and shown again", false, [](Tree& t) { t.outer.SetActive(false), t.outer.SetActive(true); },
       false},
  };
  for (const Case& c : cases) {
    SceneObject& outer = UiFactory::Group(Root(), "Outer", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
    SceneObject& mid = UiFactory::Group(outer, "Mid", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
    SceneObject& spare = UiFactory::Group(Root(), "Spare", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
    blockingGroup(spare);
    Tree tree{outer, mid, spare, outer.AddComponent<UiCanvasGroup>(),
              UiFactory::Button(mid, "Button", "OK", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {400, 160})};
    tree.group.interactable = c.outerInteractable;
    Frame();
    ASSERT_EQ(tree.button.targetGraphic->tint == tree.button.disabledTint, !c.outerInteractable) << c.name;
    c.change(tree);
    Frame();
    EXPECT_EQ(UiCanvasGroup::AllowsInteraction(tree.button.Object()), c.enabled) << c.name;
    EXPECT_EQ(tree.button.targetGraphic->tint == tree.button.disabledTint, !c.enabled) << c.name;
    outer.Destroy();
    spare.Destroy();
    mid.Destroy();
    Frame();
  }
}

TEST_F(ControlsTest, TouchTargetsGrowToTheMinimumSize) {
  UiButton& button = UiFactory::Button(Root(), "Small", "x", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {60, 60});
  int presses = 0;
  button.onClick.AddListener([&] { ++presses; });
  EXPECT_GE(button.Object().GetComponent<UiRect>()->CanvasRect().height, UiTheme::kMinTouchTarget);
  // The tap lies 4 units inside the right edge of a target of the minimum width, centred on x 540.
  // This checks that the width grows too, as the line above looks only at the height.
  Tap({540 + UiTheme::kMinTouchTarget * 0.5f - 4, 960});
  EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, BlockingGroupConsumesTouchesAndShieldsWhatIsUnder) {
  UiButton& under = UiFactory::Button(Root(), "Under", "Go", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {400, 160});
  int presses = 0;
  under.onClick.AddListener([&] { ++presses; });
  // The overlay is made after the button and stretched over the whole canvas, so it covers the
  // button as well as the empty space around it.
  SceneObject& overlay = UiFactory::Image(Root(), "Overlay", nullptr, {0, 0, 0, 0.5f}, UiRect::Anchor::Stretch, {0, 0},
                                          {0, 0}).Object();
  auto& group = overlay.AddComponent<UiCanvasGroup>();

  struct Case {
    bool blocks;
    Vec2 at;
    bool overUi;
    int presses;
  };
  const Case cases[] = {
      {true, {540, 960}, true, 0},   // the overlay takes it
      {true, {100, 100}, true, 0},   // anywhere on the overlay
      {false, {540, 960}, true, 1},  // passes through to the button
      {false, {100, 100}, false, 0}, // nothing there: the game's
  };
  for (const Case& c : cases) {
    group.blocksRaycasts = c.blocks;
    // The button and its listener serve all the cases, so the count starts again for each.
    presses = 0;
    Down(c.at);
    EXPECT_EQ(UiInput::IsPointerOverBlockingUi(), c.overUi) << c.blocks << " " << c.at.x;
    Up(c.at);
    // The answer must hold after the release until the next frame, so that game code reading it in
    // the frame the touch ends does not take the touch for its own.
    EXPECT_EQ(UiInput::IsPointerOverBlockingUi(), c.overUi) << "ending frame";
    EXPECT_EQ(presses, c.presses);
    Frame();
    EXPECT_FALSE(UiInput::IsPointerOverBlockingUi());
  }
}

TEST_F(ControlsTest, SliderFollowsTapAndDrag) {
  // Track from x = 240 to 840.
  UiSlider& slider = UiFactory::Slider(Root(), "Volume", UiRect::Anchor::Center, {0, 0}, 600);
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  Down({390, 960});
  // The value is the share of the track to the left of the touch: (390 - 240) / 600 = 0.25, and
  // 690 gives 0.75 in the same way. The drag also drifts 10 units in y, which must not matter.
  EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
  Move({690, 970});
  EXPECT_NEAR(slider.Value(), 0.75f, 1e-4f);
  Move({2000, 960});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  Up({2000, 960});
  // One change for the press and one for each move. The release is at the point of the last move,
  // so it adds none.
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_FLOAT_EQ(slider.fillImage->fillAmount, 1);

  slider.interactable = false;
  // On a slider that took touches this tap would give (300 - 240) / 600 = 0.1.
  Tap({300, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ControlsTest, ToggleFlipsOnTap) {
  UiToggle& toggle = UiFactory::Toggle(Root(), "Shake", UiRect::Anchor::Center, {0, 0});
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Tap({540, 960});
  Tap({540, 960});
  // The two taps leave the toggle off, so this really changes its state, yet the list of changes
  // must stay at two.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_TRUE(toggle.IsOn());
}

}  // namespace
}  // namespace rw::test

namespace rw::test {
namespace {

class TapTargetTest : public UiTestWorld {};

TEST_F(TapTargetTest, FindsVisibleInteractableControlsByLabelOrName) {
  SceneObject& menu = UiFactory::Group(Root(), "Menu", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  auto& group = menu.AddComponent<UiCanvasGroup>();
  UiButton& start = UiFactory::Button(menu, "StartButton", "<b>はじめる</b>", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 300},
                                      {500, 160});
  UiFactory::Button(menu, "Locked", "ロック", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, -300}, {500, 160}).interactable = false;
  int presses = 0;
  start.onClick.AddListener([&] { ++presses; });
  struct Case {
    const char* query;
    float groupAlpha;
    bool found;
  };
  // The label is matched without its markup, so the query leaves out the bold tags. A control that
  // is not interactable is not found, nor is one whose group has alpha 0.
  const Case cases[] = {{"はじめる", 1, true}, {"StartButton", 1, true}, {"ロック", 1, false},
                        {"nothing", 1, false}, {"はじめる", 0, false}};
  for (const Case& c : cases) {
    group.alpha = c.groupAlpha;
    Vec2 at;
    EXPECT_EQ(UiInput::FindTapTarget(c.query, at), c.found) << c.query;
    if (c.found) {
      EXPECT_EQ(at, (Vec2{540, 1260}));
    }
  }
  // The point found is where a real tap presses it.
  group.alpha = 1;
  Vec2 at;
  ASSERT_TRUE(UiInput::FindTapTarget("はじめる", at));
  Tap({at.x, at.y});
  EXPECT_EQ(presses, 1);

  // A list is a control too; the button inside it with that label is the one meant.
  menu.SetActive(false);
  // The list is 1200 high around y 960, so its top is at 1560. The row's top edge is 100 below
  // that and its centre another 80, at y 1380, while the list's own centre is at 960.
  UiScrollList& list = UiFactory::ScrollList(Root(), "List", UiRect::Anchor::Center, {0, 0}, {900, 1200});
  UiFactory::Button(list.content->Object(), "Row", "STAGE 1", {1, 1, 1, 1}, UiRect::Anchor::Top, {0, -100}, {500, 160});
  Frame();
  ASSERT_TRUE(UiInput::FindTapTarget("STAGE 1", at));
  EXPECT_EQ(at, (Vec2{540, 1560 - 100 - 80})) << "the row's centre, not the list's";
}

}  // namespace
}  // namespace rw::test

namespace rw::test {
namespace {

class CanvasOrderTest : public UiTestWorld {};

TEST_F(CanvasOrderTest, HigherCanvasTakesTheTouchEvenWhenRaisedLater) {
  UiButton& low = UiFactory::Button(Root(), "Low", "A", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {400, 160});
  UiCanvas& top = UiFactory::Canvas(world, "Popup", 0);
  UiButton& high = UiFactory::Button(top.Object(), "High", "B", {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {400, 160});
  int lowPresses = 0, highPresses = 0;
  low.onClick.AddListener([&] { ++lowPresses; });
  high.onClick.AddListener([&] { ++highPresses; });
  // Both buttons cover the same spot, so only the canvas order decides. With 1 against 0 the first
  // tap goes to the low button; raising the popup to 2 sends the second tap to the high one.
  canvas->sortOrder = 1;
  Tap({540, 960});
  top.sortOrder = 2;
  Tap({540, 960});
  EXPECT_EQ(lowPresses, 1);
  EXPECT_EQ(highPresses, 1);
}

}  // namespace
}  // namespace rw::test

namespace rw {
namespace {

TEST(UiEventTest, ChangesDuringACallApplyFromTheNextCall) {
  // OptionUI's credits page replaces every listener of its close button from inside a press.
  UiEvent<> event;
  std::vector<std::string> calls;
  // This listener removes itself while it runs and then still uses its captured references, so the
  // event has to keep the running callable alive until it returns.
  event.AddListener([&] {
    calls.push_back("first");
    event.RemoveAllListeners();
    event.AddListener([&] { calls.push_back("replacement"); });
  });
  event.AddListener([&] { calls.push_back("second"); });
  event.Invoke();
  // Removal acts within the running call, so the second listener is skipped. An added listener
  // waits: the replacement is registered by now but has not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(event.ListenerCount(), 1u);
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "replacement"}));
}

}  // namespace
}  // namespace rw
