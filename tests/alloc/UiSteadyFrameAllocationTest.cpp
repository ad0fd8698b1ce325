// A busy UI allocates nothing per frame once warm: a list dragged and flicked, an animator
// looping, a text popping, buttons easing their feedback, a slider dragged, with every global
// allocation counted (its own executable, as it replaces the allocator).
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/TextPop.h"
#include "ui/UiAnimator.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiInput.h"
#include "ui/UiScrollList.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

TEST(UiSteadyFrameAllocation, BusyScreenAllocatesNothingPerFrame) {
  Time::Reset();
  World world;
  world.GetInput().SetScreenSize(1080, 1920);
  UiCanvas::SetScreenSize(1080, 1920);
  using A = UiRect::Anchor;
  SceneObject& root = UiFactory::Canvas(world, "Canvas").Object();
  UiScrollList& list = UiFactory::ScrollList(root, "List", A::Top, {0, -100}, {900, 900});
  for (int i = 0; i < 100; ++i) {
    UiButton& row = UiFactory::Button(list.content->Object(), "Row", "row", {1, 1, 1, 1}, A::Top, {0, -float(i) * 160}, {860, 150});
    row.onClick.AddListener([] {});
  }
  list.contentHeight = 100 * 160;
  UiSlider& slider = UiFactory::Slider(root, "Slider", A::Bottom, {0, 300}, 600);
  slider.onValueChanged.AddListener([](float) {});
  UiFactory::Toggle(root, "Toggle", A::Bottom, {0, 100}).SetIsOn(true);
  UiText& text = UiFactory::Text(root, "Caption", "READY", 96, {1, 1, 1, 1}, A::Center, {0, 0}, {800, 200});
  auto& pop = text.Object().AddComponent<TextPop>();
  pop.characterDuration = 100;  // keeps popping through the whole run
  auto& animator = text.Object().AddComponent<UiAnimator>();
  UiAnimator::State& loop = animator.AddState("Pulse", 0.5f, true);
  loop.tracks.push_back({"", UiAnimator::Property::Scale, {{0, {1, 1}}, {0.25f, {1.1f, 1.1f}}, {0.5f, {1, 1}}}});
  loop.events.push_back({0.25f, [] {}});
  animator.Play("Pulse");
  pop.Play();

  // Frame f: a drag on the list for a while, a release (the flick runs on), then a slider drag.
  auto frame = [&](int f) {
    Input& input = world.GetInput();
    input.BeginFrame();
    const int phase = f % 120;
    const float listY = 1920 - 700 + float(phase) * 6;
    if (phase == 0) input.OnMouseButton(0, true, 540, 1920 - listY);
    else if (phase < 40) input.OnMouseMove(540, 1920 - listY);
    else if (phase == 40) input.OnMouseButton(0, false, 540, 1920 - listY);
    else if (phase == 80) input.OnMouseButton(0, true, 300, 1920 - 372);
    else if (phase < 100) input.OnMouseMove(300 + float(phase - 80) * 20, 1920 - 372);
    else if (phase == 100) input.OnMouseButton(0, false, 700, 1920 - 372);
    input.EndFrame();
    world.Step();
    (void)UiInput::IsPointerOverBlockingUi();
  };
  for (int f = 0; f < 240; ++f) frame(f);  // warm: pools and buffers reach their size
  test::AllocationCounter::Start();
  for (int f = 240; f < 840; ++f) frame(f);
  const long allocations = test::AllocationCounter::Stop();
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(pop.IsPlaying());
  EXPECT_GT(list.ScrollPosition(), 0);
  UiInput::Reset();
}

}  // namespace
}  // namespace rw
