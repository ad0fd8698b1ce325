// The UI animator (keyframes, cross-fade, speed, events, end events), the text pop and the list scroll.
#include "UiTestWorld.h"
#include "ui/TextPop.h"
#include "ui/UiAnimator.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"

namespace rw::test {
namespace {

class AnimationTest : public UiTestWorld {
 protected:
  UiAnimator& Banner() {
    SceneObject& banner = UiFactory::Group(Root(), "Banner", UiRect::Anchor::Center, {0, 0}, {800, 200}).Object();
    banner.AddComponent<UiCanvasGroup>();
    auto& animator = banner.AddComponent<UiAnimator>();
    UiAnimator::State& in = animator.AddState("In_GameOver", 0.5f);
    in.tracks.push_back({"", UiAnimator::Property::Position, {{0, {0, 600}}, {0.5f, {0, 0}}}});
    in.tracks.push_back({"", UiAnimator::Property::Alpha, {{0, {0}}, {0.25f, {1}}}});
    UiAnimator::State& loop = animator.AddState("Loop", 1, true);
    loop.tracks.push_back({"", UiAnimator::Property::Scale, {{0, {1, 1}}, {0.5f, {1.2f, 1.2f}}, {1, {1, 1}}}});
    return animator;
  }
};

TEST_F(AnimationTest, StateRunsItsKeysAndEndsOnceWithItsName) {
  UiAnimator& animator = Banner();
  std::vector<std::string> ends;
  int midEvents = 0;
  animator.FindState("In_GameOver")->events.push_back({0.25f, [&] { ++midEvents; }});
  animator.onStateEnd.AddListener([&](const std::string& name) { ends.push_back(name); });
  Time::timeScale = 0;  // banners play while the game is frozen
  animator.Play("In_GameOver");
  UiRect& rect = *animator.Object().GetComponent<UiRect>();
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 600);
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s
  EXPECT_NEAR(rect.anchoredPosition.y, 300, 1);
  EXPECT_NEAR(animator.Object().GetComponent<UiCanvasGroup>()->alpha, 1, 1e-4f);
  EXPECT_EQ(midEvents, 1);
  EXPECT_TRUE(ends.empty());
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
  EXPECT_EQ(ends, (std::vector<std::string>{"In_GameOver"}));
  EXPECT_EQ(midEvents, 1);
  EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(AnimationTest, SpeedLoopingAndCrossFade) {
  UiAnimator& animator = Banner();
  int ends = 0;
  animator.onStateEnd.AddListener([&](const std::string&) { ++ends; });
  animator.speed = 2;
  animator.Play("In_GameOver");
  for (int i = 0; i < 16; ++i) Frame();  // 0.27 s at double speed: done
  EXPECT_EQ(ends, 1);
  animator.speed = 1;
  animator.Play("Loop");
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_EQ(ends, 1);  // loops never end
  EXPECT_TRUE(animator.IsPlaying());

  // A cross-fade starts from what is shown and reaches the new state's values when it ends.
  UiRect& rect = *animator.Object().GetComponent<UiRect>();
  rect.anchoredPosition = {0, 100};
  animator.CrossFade("In_GameOver", 0.5f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(rect.anchoredPosition.y, 100 + (300 - 100) * 0.5f, 2);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
}

TEST_F(AnimationTest, TextPopReportsProgressInGameTime) {
  UiText& text = UiFactory::Text(Root(), "Ready", "READY", 96, {1, 1, 1, 1}, UiRect::Anchor::Center, {0, 0}, {800, 200});
  auto& pop = text.Object().AddComponent<TextPop>();
  int completes = 0;
  pop.onComplete.AddListener([&] { ++completes; });
  EXPECT_FALSE(pop.IsPlaying());
  EXPECT_FLOAT_EQ(pop.Progress(), 1);
  pop.Play();
  EXPECT_TRUE(pop.IsPlaying());
  EXPECT_FLOAT_EQ(pop.Progress(), 0);
  const float duration = 4 * pop.characterDelay + pop.characterDuration;
  EXPECT_FLOAT_EQ(pop.Duration(), duration);
  // The first character is on its way while the last has not started.
  Frame();
  float scale, alpha;
  Vec2 offset;
  pop.Apply(4, 5, scale, alpha, offset);
  EXPECT_FLOAT_EQ(alpha, 0);
  Time::timeScale = 0;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(pop.IsPlaying());  // frozen with game time
  Time::timeScale = 1;
  int frames = 0;
  while (pop.IsPlaying() && frames < 120) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.f, duration, 2 / 60.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(pop.Progress(), 1);
}

TEST_F(AnimationTest, ScrollListClampsFlicksAndSpringsBack) {
  UiScrollList& list = UiFactory::ScrollList(Root(), "Ranking", UiRect::Anchor::Center, {0, 0}, {900, 1000});
  list.contentHeight = 100 * 160;
  const float max = list.MaxScroll();
  EXPECT_FLOAT_EQ(max, 16000 - 1000);

  struct Case {
    float set, expected;
  };
  for (const Case& c : {Case{-50, 0}, Case{500, 500}, Case{1e6f, max}}) {
    list.SetScrollPosition(c.set);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), c.expected);
    EXPECT_FLOAT_EQ(list.content->anchoredPosition.y, c.expected);
  }

  // A flick upwards keeps going after the release, slows down and stops.
  list.SetScrollPosition(0);
  Down({540, 700});
  for (int y = 760; y <= 1000; y += 60) Move({540, float(y)});
  Up({540, 1000});
  const float released = list.ScrollPosition();
  const float speed = list.Velocity();
  EXPECT_GT(speed, 1000);
  Frame();
  const float later = list.ScrollPosition();
  EXPECT_GT(later, released);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(list.Velocity(), 0);
  EXPECT_GT(list.ScrollPosition(), later);
  EXPECT_LE(list.ScrollPosition(), max);

  // Dragged past the top, it follows at half speed and springs back on release.
  list.SetScrollPosition(0);
  Down({540, 900});
  Move({540, 800});
  Move({540, 700});
  EXPECT_NEAR(list.ScrollPosition(), -100 - 50, 1);  // the second 100 past the end counts half
  Up({540, 700});
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
}

}  // namespace
}  // namespace rw::test
