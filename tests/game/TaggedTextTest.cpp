// The tagged text animator: markup helpers, divisions built from the markup, the play timeline with
// its waits and holds, and what each character's quad becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/effects/StringExtention.h"
#include "game/effects/TaggedTextAnimator.h"
#include "game/effects/TaggedTextRenderer.h"
#include "render/Renderer.h"
#include "render/OffscreenGl.h"
#include "support/ReviewShots.h"

namespace rw {
namespace {

using Animator = TaggedTextAnimator;
using Mode = Animator::TimeMode;

// The start is the index of the tag's opening bracket, 2 in the second case. The value is what
// stands between the equals sign and the closing bracket, spaces included.
TEST(TaggedTextMarkupTest, TagValues) {
  struct Case {
    const char* text;
    int start;
    const char* name;
    const char* value;
  } cases[] = {
      {"<ta2_wait=1.5>ab", 0, "ta2_wait", "1.5"},
      {"xy<ta2_ext=shake now>", 2, "ta2_ext", "shake now"},
      {"<ta2_anim=>", 0, "ta2_anim", ""},
      {"<ta2_speed=2", 0, "ta2_speed", "2"},  // never closed: the rest
  };
  for (const Case& c : cases) EXPECT_EQ(StringExtention::ParseTagValueStr(c.text, c.start, c.name), c.value) << c.text;
}

// Other tags, a lone bracket and a named tag that is never closed stay in the text. The last
// differs from reading a value, where an unclosed tag yields the rest of the string.
TEST(TaggedTextMarkupTest, ExcludeRemovesNamedTagsAnywhere) {
  const std::vector<std::string> names = {"ta2_wait", "ta2_ext"};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<ta2_wait=1>abc", "abc"},
      {"ab<ta2_wait=1>cd<ta2_ext=x>", "abcd"},
      {"<b>a</b><ta2_ext=x>", "<b>a</b>"},
      {"a<b", "a<b"},
      {"a < b<ta2_wait=1>", "a < b"},
      {"<ta2_wait=1", "<ta2_wait=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringExtention::ExcludeHTMLUserEmptyElements(c.in, names), c.out) << c.in;
}

// Conditions are tried in order and the first prefix that fits gets the tag, so the longer "<ab="
// has to stand before "<a", which fits the same tag. A handler returns the index where the tag
// ends, here 6 + 5 = 11, or -1 to decline, after which the scan goes on. "<q>" fits neither, and
// the unclosed tag at 15 is still handed out.
TEST(TaggedTextMarkupTest, ScanHandsEachTagToTheFirstMatchingCondition) {
  std::vector<std::string> seen;
  const std::string text = "<a=1>x<ab=2><q><a=3";
  const StringExtention::UserEmptyElementsParseCondition conditions[] = {
      {"<ab=", [&](int at) { seen.push_back("ab@" + std::to_string(at)); return at + 5; }},
      {"<a", [&](int at) { seen.push_back("a@" + std::to_string(at)); return -1; }},  // declines
  };
  StringExtention::ParseHTMLUserEmptyElements(text, conditions);
  EXPECT_EQ(seen, (std::vector<std::string>{"a@0", "ab@6", "a@15"}));
}

// Time is global, so it is reset on both sides of a test. A frame counts as a sixtieth of a second
// in the numbers below, which makes a division of 1 s last about 60 frames.
class TaggedTextTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  World world;
  // The world owns the component and must be declared first, because this initialiser uses it.
  Animator& animator = world.CreateObject("text").AddComponent<Animator>();
};

TEST_F(TaggedTextTest, DivisionsFromMarkup) {
  // What is expected of one division. Characters are those shown, counted as characters and not
  // bytes, so the three Japanese ones count 3. Opening and closing rich text tags are counted
  // separately, two for a pair.
  struct Div {
    int chars;
    int anim;
    float wait;
    float speedRate;
    float duration;
    Mode mode;
    std::vector<std::string> commands;
    size_t tags;
  };
  // Without tags a division has template 0, no wait, and rate and duration 1. A tag in the middle
  // still sets the whole division: the wait between ab and cd applies to all four characters. With
  // the template tag after the duration tag, the mode ends up as Speed and the duration of 2
  // stays. A break at the very end leaves an empty second division.
  struct Case {
    const char* text;
    const char* shown;
    std::vector<Div> divs;
  } cases[] = {
      {"ab<ta2_div><ta2_wait=-1>cd", "abcd", {{2, 0, 0, 1, 1, Mode::Time, {}, 0}, {2, 0, -1, 1, 1, Mode::Time, {}, 0}}},
      {"<ta2_speed=2>abcdefghij", "abcdefghij", {{10, 0, 0, 2, 1, Mode::Speed, {}, 0}}},
      {"<color=#ff0000>ab</color>", "<color=#ff0000>ab</color>", {{2, 0, 0, 1, 1, Mode::Time, {}, 2}}},
      {"<ta2_anim=1><ta2_duration=2>x", "x", {{1, 1, 0, 1, 2, Mode::Time, {}, 0}}},
      {"<ta2_duration=2><ta2_anim=2>x", "x", {{1, 2, 0, 1, 2, Mode::Speed, {}, 0}}},
      {"ab<ta2_wait=0.5>cd", "abcd", {{4, 0, 0.5f, 1, 1, Mode::Time, {}, 0}}},
      {"<ta2_ext=shake><ta2_ext=se 3>x", "x", {{1, 0, 0, 1, 1, Mode::Time, {"shake", "se 3"}, 0}}},
      {"日本<b>語</b>", "日本<b>語</b>", {{3, 0, 0, 1, 1, Mode::Time, {}, 2}}},
      {"<i><size=40>a</size></i>", "<i><size=40>a</size></i>", {{1, 0, 0, 1, 1, Mode::Time, {}, 4}}},
      {"a<ta2_div>", "a", {{1, 0, 0, 1, 1, Mode::Time, {}, 0}, {0, 0, 0, 1, 1, Mode::Time, {}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    animator.text = c.text;
    ASSERT_TRUE(animator.Play());
    // Play takes the animation tags out of the text and leaves the rich text tags in for drawing.
    EXPECT_EQ(animator.text, c.shown);
    ASSERT_EQ(animator.DivInfos().size(), c.divs.size());
    for (size_t i = 0; i < c.divs.size(); ++i) {
      const Animator::DivInfo& got = animator.DivInfos()[i];
      const Div& want = c.divs[i];
      EXPECT_EQ(got._characterNums, want.chars);
      EXPECT_EQ(got._animationTemplate, want.anim);
      EXPECT_FLOAT_EQ(got._waitTime, want.wait);
      EXPECT_FLOAT_EQ(got._speedRate, want.speedRate);
      EXPECT_FLOAT_EQ(got._duration, want.duration);
      EXPECT_EQ(got._timeMode, want.mode);
      EXPECT_EQ(got._externalCommand, want.commands);
      EXPECT_EQ(got._richTextTags.size(), want.tags);
    }
    // Play on a running animation carries the old play on, so it is stopped before the next case.
    animator.Stop();
  }
}

TEST_F(TaggedTextTest, ClosingTagAtTheEndOfADivisionIsATag) {
  animator.text = "<color=red>ab</color><ta2_div>cd";
  ASSERT_TRUE(animator.Play());
  const auto& tags = animator.DivInfos()[0]._richTextTags;
  ASSERT_EQ(tags.size(), 2u);
  // Begin and End are both inclusive: the opening tag takes 0 to 10, ab takes 11 and 12, and the
  // closing tag takes 13 to 20.
  EXPECT_EQ(tags[1].Begin, 13);
  EXPECT_EQ(tags[1].End, 20);
}

// A template that does not exist, a wait that is no number and an empty speed each make Play
// return false with one error. The tags are still taken out, so the player reads plain text.
TEST_F(TaggedTextTest, BrokenMarkupShowsTheTextStill) {
  for (const char* text : {"<ta2_anim=7>hello", "<ta2_wait=soon>hello", "<ta2_speed=>hello"}) {
    SCOPED_TRACE(text);
    test::ErrorCapture capture;
    animator.text = text;
    EXPECT_FALSE(animator.Play());
    EXPECT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(animator.text, "hello");
    EXPECT_FALSE(animator.isPlaying());
    Animator::CharQuad quad{{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, {}};
    // With this offset switched on, an animated character would start 5 to the right. The corner
    // staying at 0 shows that after a failed Play the quads are left as they were.
    animator.usePosition = true;
    animator.positionFrom = {5, 0, 0};
    animator.ModifyCharacters({&quad, 1});
    EXPECT_FLOAT_EQ(quad.corners[0].x, 0);
  }
}

TEST_F(TaggedTextTest, HeldDivisionWaitsForTheOwner) {
  std::vector<std::vector<std::string>> commands;
  int completed = 0;
  animator._onExternalCommand = [&](std::span<const std::string> c) { commands.emplace_back(c.begin(), c.end()); };
  animator.onComplete.push_back([&] { ++completed; });
  animator.text = "<ta2_ext=first>ab<ta2_div><ta2_wait=-1><ta2_ext=a><ta2_ext=b>cd";
  ASSERT_TRUE(animator.Play());
  EXPECT_TRUE(animator.isPlaying());
  // The first division's command arrives during Play itself, before a frame has run.
  EXPECT_EQ(commands, (std::vector<std::vector<std::string>>{{"first"}}));
  Frames(30);
  EXPECT_EQ(animator.CurrentDiv(), 0);
  EXPECT_NEAR(animator.progress(), 0.5f, 0.02f);
  Frames(40);  // the first division (1 s) is done; the second is held
  EXPECT_EQ(animator.CurrentDiv(), 1);
  // A wait of -1 holds the division until SetNextDiv is called, however long that takes. While
  // held, it stays at progress 0 and its commands are not sent.
  EXPECT_TRUE(animator.IsWaitingNextDiv());
  Frames(100);
  EXPECT_TRUE(animator.IsWaitingNextDiv());
  EXPECT_FLOAT_EQ(animator.progress(), 0.f);
  EXPECT_EQ(commands.size(), 1u);

  animator.SetNextDiv(true);
  Frames(1);
  EXPECT_FALSE(animator.IsWaitingNextDiv());
  // Commands of one division come in a single call, in the order of their tags.
  EXPECT_EQ(commands.back(), (std::vector<std::string>{"a", "b"}));
  Frames(70);
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(animator.CurrentDiv(), 1);
  EXPECT_FLOAT_EQ(animator.progress(), 1.f);
}

TEST_F(TaggedTextTest, PlayAgainWhilePlayingStillEnds) {
  int started = 0, completed = 0;
  animator.onStart.push_back([&] { ++started; });
  animator.onComplete.push_back([&] { ++completed; });
  animator.text = "<ta2_duration=0.5>ab";
  ASSERT_TRUE(animator.Play());
  Frames(10);
  // The first Play has already taken the duration tag out, so this one reads plain "ab". The start
  // callback is not run again, and the end is reported once.
  ASSERT_TRUE(animator.Play());  // rebuilt from the shown text; the running play carries on
  Frames(60);
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(animator.text, "ab");
}

TEST_F(TaggedTextTest, DivisionLengthWaitAndDelay) {
  // About two frames come on top of the reckoned time: 0.5 s is 30 + 2, and a wait or delay of
  // another 0.5 s adds 30. At half time scale both the delay and the division take twice as long,
  // 60 + 60 + 2 = 122.
  struct Case {
    const char* text;
    float delay;
    float timeScale;
    float animationTime;
    int framesToFinish;  // from Play to the end of the play
  } cases[] = {
      {"<ta2_speed=2>abcdefghij", 0, 1, 0.1f, 8},      // 10 / 10 / (5 x 2)
      {"<ta2_duration=0.5>ab", 0, 1, 0.5f, 32},
      {"<ta2_wait=0.5><ta2_duration=0.5>ab", 0, 1, 0.5f, 62},
      {"<ta2_duration=0.5>ab", 0.5f, 1, 0.5f, 62},     // delay in game time
      {"<ta2_duration=0.5>ab", 0.5f, 0.5f, 0.5f, 122},
      {"<ta2_anim=1>", 0, 1, 0, 2},                    // nothing to show: done in its first frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The scale set by the previous case must not carry over into this one.
    Time::Reset();
    Time::timeScale = c.timeScale;
    animator.delay = c.delay;
    animator.text = c.text;
    ASSERT_TRUE(animator.Play());
    int frames = 0;
    bool started = false;
    // During a delay isPlaying is still false, so the loop may not take that for the end before it
    // has seen a start. The limit of 400 frames ends the loop if the play never does.
    while ((animator.isPlaying() || !started) && frames < 400) {
      world.Step();
      ++frames;
      started = started || animator.isPlaying();
      if (animator.isPlaying()) {
        EXPECT_FLOAT_EQ(animator.animationTime, c.animationTime);
      }
    }
    EXPECT_NEAR(frames, c.framesToFinish, 2);
  }
}

TEST_F(TaggedTextTest, LoopWrapsAndPingPongTurns) {
  animator.text = "abc";
  animator.style = Animator::Style::Loop;
  ASSERT_TRUE(animator.Play());
  // Set after Play, which works the time out from the division. 45 frames are 0.75 s, and with a
  // cycle of 0.5 s that is one and a half cycles.
  animator.animationTime = 0.5f;
  Frames(45);  // 1.5 cycles
  EXPECT_NEAR(animator.progress(), 0.5f, 0.03f);
  EXPECT_TRUE(animator.isPlaying());
  animator.Stop();
  EXPECT_FALSE(animator.isPlaying());

  animator.style = Animator::Style::PingPong;
  ASSERT_TRUE(animator.Play());
  animator.animationTime = 0.5f;
  float highest = 0, previous = 0;
  for (int i = 0; i < 45; ++i) {
    // The progress before the last step is kept, since 0.5 alone does not tell the way up from the
    // way down: 30 frames go up and the other 15 go down.
    previous = animator.progress();
    world.Step();
    highest = std::max(highest, animator.progress());
  }
  // Up in about 30 frames, never past 1, then on the way down.
  EXPECT_GT(highest, 0.95f);
  EXPECT_LE(highest, 1.f);
  EXPECT_LT(animator.progress(), previous);
  EXPECT_NEAR(animator.progress(), 0.5f, 0.1f);
}

// Character i starts at i * s / n, and each takes the same span, 1 - (n - 1) * s / n, so the last
// one ends exactly at 1. With 4 characters and a separation of 0.5 the span is 0.625: at 0.25 the
// first is at 0.25 / 0.625, and the last starts at 0.375. Before its start a character's rate is
// 0.
TEST(TaggedTextRateTest, CharactersStartApartAndTheLastEndsAtOne) {
  struct Case {
    float p;
    int i, n;
    float s, rate;
  } cases[] = {
      {0.5f, 0, 4, 0, 0.5f}, {0.5f, 3, 4, 0, 0.5f},  // no separation: all together
      {1, 3, 4, 0.5f, 1},    {0.375f, 3, 4, 0.5f, 0},  // the last starts at 3 x 0.5 / 4
      {0.25f, 0, 4, 0.5f, 0.25f / 0.625f},
      {0.5f, 0, 1, 1, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Animator::Rate(c.p, c.i, c.n, c.s), c.rate, 1e-5f) << c.p << " " << c.i;
}

// A square of side 10 with y pointing up, its corners running from top left to top right, bottom
// right and bottom left. Alpha is 1, so the alpha found after animating is the factor that was
// applied.
Animator::CharQuad Box(float x) {
  Animator::CharQuad q;
  q.corners[0] = {x, 10, 0};
  q.corners[1] = {x + 10, 10, 0};
  q.corners[2] = {x + 10, 0, 0};
  q.corners[3] = {x, 0, 0};
  for (Color& c : q.colors) c = Color(0.2f, 0.4f, 0.6f, 1);
  return q;
}

TEST_F(TaggedTextTest, CharactersOfEarlierLaterAndCurrentDivisions) {
  // Two divisions: "<b>ab</b>" and "cd". Only alpha animates (template 0), no separation.
  animator.text = "<b>ab</b><ta2_div>cd";
  ASSERT_TRUE(animator.Play());
  animator.SetProgress(0.25f);
  std::vector<Animator::CharQuad> quads;
  // One quad for each position in the text, tags included, so text and quads share their indices:
  // a and b are 3 and 4, c and d are 9 and 10.
  for (size_t i = 0; i < animator.text.size(); ++i) quads.push_back(Box(float(i) * 10));
  const std::vector<Animator::CharQuad> before = quads;
  Frames(0);
  // The current division's template is applied when it starts (at Play).
  animator.ModifyCharacters(quads);
  // The number of characters in the current division, without its tags.
  EXPECT_EQ(animator.characterNumber, 2);
  auto alpha = [&](size_t i) { return quads[i].colors[0].a; };
  // "<b>" (0..2) and "</b>" (5..8) stay exactly as drawn; a and b are at the division's progress.
  for (size_t i : {0, 1, 2, 5, 6, 7, 8}) EXPECT_FLOAT_EQ(alpha(i), 1.f) << i;
  EXPECT_FLOAT_EQ(alpha(3), 0.25f);
  EXPECT_FLOAT_EQ(alpha(4), 0.25f);
  EXPECT_FLOAT_EQ(alpha(9), 0.f);  // the later division stands at its start: invisible
  EXPECT_FLOAT_EQ(alpha(10), 0.f);
  EXPECT_FLOAT_EQ(quads[3].colors[2].r, 0.2f);  // colour kept, alpha scaled, on all corners
  EXPECT_FLOAT_EQ(quads[3].colors[2].a, 0.25f);
  EXPECT_EQ(quads[0].corners[0].x, before[0].corners[0].x);
}

// A play with a delay hides its text from the moment it is asked for, not only once the delay ends.
TEST_F(TaggedTextTest, DelayedPlayHidesTheTextUntilItStarts) {
  // A delay of 1 s is about 60 frames, so the 50 checked below all fall within it.
  animator.delay = 1;
  animator.text = "<ta2_anim=1>ab<ta2_div><ta2_anim=1>cd";
  ASSERT_TRUE(animator.Play());
  std::vector<Animator::CharQuad> quads(animator.text.size(), Box(0));
  for (int frame = 0; frame < 50; ++frame) {
    world.Step();
    ASSERT_FALSE(animator.isPlaying()) << frame;
    // ModifyCharacters changes the quads in place. A fresh copy for each frame keeps an alpha of 0
    // from an earlier frame from hiding a later one that was not cleared.
    std::vector<Animator::CharQuad> drawn = quads;
    animator.ModifyCharacters(drawn);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_FLOAT_EQ(drawn[i].colors[0].a, 0.f) << "frame " << frame << " char " << i;
  }
}

TEST_F(TaggedTextTest, PositionScaleRotationAndColourOfOneCharacter) {
  animator.text = "x";
  ASSERT_TRUE(animator.Play());
  animator.Stop();
  // Assigning through the base resets the effect settings alone; the text and the progress of the
  // animator stay. The loop below does the same before each setup, so effects do not add up and
  // progress remains 0.5.
  static_cast<TA2Animation::Misc&>(animator) = TA2Animation::Misc{};
  animator.SetProgress(0.5f);
  // Values are those halfway. The offset (20, -4) has shrunk to (10, -2), which moves the top left
  // corner from (0, 10) to (10, 8). Scale is at 0.5 about (5, 0), so that corner goes to (2.5, 5).
  // A rotation to 360 stands at 180 and swaps opposite corners.
  struct Case {
    const char* name;
    std::function<void(Animator&)> setup;
    Vec3 topLeft, bottomRight;
    Color color;
  } cases[] = {
      {"position", [](Animator& a) { a.usePosition = true; a.positionFrom = {20, -4, 0}; },
       {10, 8, 0}, {20, -2, 0}, {0.2f, 0.4f, 0.6f, 1}},
      {"scale about the bottom centre", [](Animator& a) { a.useScale = true; a.scalePivot = {0.5f, 0}; },
       {2.5f, 5, 0}, {7.5f, 0, 0}, {0.2f, 0.4f, 0.6f, 1}},
      {"x and y apart", [](Animator& a) {
         // Width stays whole while height is 0 throughout. The vertical pivot is the top edge, so
         // all corners end at y 10.
         a.useScale = true; a.scaleSyncXY = false; a.scaleFrom = 1; a.scaleTo = 1; a.scaleFromY = 0; a.scaleToY = 0;
         a.scalePivotY = {0, 1};
       }, {0, 10, 0}, {10, 10, 0}, {0.2f, 0.4f, 0.6f, 1}},
      {"half a turn about the centre", [](Animator& a) { a.useRotation = true; a.rotationTo = 360; },
       {10, 0, 0}, {0, 10, 0}, {0.2f, 0.4f, 0.6f, 1}},
      {"colour then alpha", [](Animator& a) {
         // Halfway from red to blue the colour is (0.5, 0, 0.5) with alpha 0.5, and it replaces
         // the box's own. The alpha effect stands at 0.75 and multiplies it, giving 0.375.
         a.useColor = true; a.colorFrom = Color(1, 0, 0, 1); a.colorTo = Color(0, 0, 1, 0);
         a.useAlpha = true; a.alphaFrom = 1; a.alphaTo = 0.5f;
       }, {0, 10, 0}, {10, 0, 0}, {0.5f, 0, 0.5f, 0.5f * 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static_cast<TA2Animation::Misc&>(animator) = TA2Animation::Misc{};
    c.setup(animator);
    Animator::CharQuad q = Box(0);
    animator.ModifyCharacters({&q, 1});
    EXPECT_NEAR(q.corners[0].x, c.topLeft.x, 1e-4f);
    EXPECT_NEAR(q.corners[0].y, c.topLeft.y, 1e-4f);
    EXPECT_NEAR(q.corners[2].x, c.bottomRight.x, 1e-4f);
    EXPECT_NEAR(q.corners[2].y, c.bottomRight.y, 1e-4f);
    EXPECT_NEAR(q.colors[3].r, c.color.r, 1e-5f);
    EXPECT_NEAR(q.colors[3].b, c.color.b, 1e-5f);
    EXPECT_NEAR(q.colors[3].a, c.color.a, 1e-5f);
  }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Drawn for real: characters appear from the left while the division plays, tags are never drawn,
// and a turned character is drawn turned.
class TaggedTextDrawTest : public test::OffscreenGl {
 protected:
  static constexpr int kW = 1080, kH = 1920;

  void SetUp() override {
    Time::Reset();
    ASSERT_TRUE(_font.Load());
    ASSERT_TRUE(_renderer.Init());
    SceneObject& o = _world.CreateObject("caption");
    // The centre is at x 540, half of kW, so Ink can compare the two halves of the line. The rows
    // from 1000 to 1400 that the tests scan lie around y 1200.
    o.GetTransform().SetPosition({540, 1200, 0});
    _animator = &o.AddComponent<TaggedTextAnimator>();
    _text = &o.AddComponent<TaggedTextRenderer>();
    _text->font = &_font;
    _text->style.size = 120;
    _text->style.hAlign = Font::HAlign::Center;
    _text->style.vAlign = Font::VAlign::Middle;
    _text->style.view = Renderer::kCanvasView;
    _text->style.color = Color(1, 1, 1, 1);
  }

  // Draws the scene as it stands, without stepping the world, so the progress a test has set is
  // the one drawn. Given a name, it also keeps a picture of the frame.
  std::vector<uint8_t> Frame(const char* shot = nullptr) {
    _renderer.BeginFrame(kW, kH, Color(0, 0, 0, 1));
    RenderScene::Submit(_renderer);
    _renderer.EndFrame();
    if (shot) test::KeepShot(shot, [this](const std::string& path) { return _renderer.Screenshot(path); });
    return Screenshot::ReadPixels(kW, kH);
  }

  // Lit pixels in a band of rows, left and right of the centre.
  static std::pair<int, int> Ink(const std::vector<uint8_t>& px, int yFrom, int yTo) {
    // Every second pixel is sampled in both directions, so the counts are about a quarter of the
    // lit area. They are good for comparing with each other, not as sizes.
    int left = 0, right = 0;
    for (int y = yFrom; y < yTo; y += 2)
      for (int x = 0; x < kW; x += 2)
        if (At(px, kW, kH, x, y).r > 128) (x < kW / 2 ? left : right) += 1;
    return {left, right};
  }

  World _world;
  Renderer _renderer;
  Font _font;
  TaggedTextAnimator* _animator = nullptr;
  TaggedTextRenderer* _text = nullptr;
};

TEST_F(TaggedTextDrawTest, CharactersAppearFromTheLeftAndTagsAreNotDrawn) {
  _animator->text = "<ta2_anim=1><b>WASH</b> IT";
  // Play is needed to read the markup and build the division; it is then stopped so that progress
  // can be set by hand.
  ASSERT_TRUE(_animator->Play());
  _animator->Stop();
  _animator->SetProgress(0);
  auto [left0, right0] = Ink(Frame(), 1000, 1400);
  EXPECT_EQ(left0 + right0, 0) << "at the start every character is invisible";

  _animator->SetProgress(0.45f);
  auto [leftHalf, rightHalf] = Ink(Frame("taggedtext-half.png"), 1000, 1400);
  EXPECT_GT(leftHalf, 3 * rightHalf) << "the first characters come first";

  _animator->SetProgress(1);
  auto [left1, right1] = Ink(Frame("taggedtext-done.png"), 1000, 1400);
  EXPECT_GT(left1, leftHalf);
  EXPECT_GT(right1, 0);
  // "<b>" drawn as text would widen the line well past its seven characters.
  Font::Style style = _text->style;
  // The width is measured in canvas units and has to be multiplied by the canvas scale before it
  // can be compared with pixels.
  const float tagless = _font.Measure("WASH IT", style).x;
  // The limits start crossed over. If nothing is lit the difference is -1080 and the check fails.
  int minX = kW, maxX = 0;
  auto px = Frame();
  for (int y = 1000; y < 1400; y += 2)
    for (int x = 0; x < kW; ++x)
      if (At(px, kW, kH, x, y).r > 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_NEAR(maxX - minX, tagless * _renderer.Canvas().Scale(), 40);
}

TEST_F(TaggedTextDrawTest, BrokenTextDrawsWithoutFault) {
  // The first text has the lead byte of a three-byte character followed by a plain letter. Its
  // literal is split because c is a hex digit and would otherwise join the escape. The bytes ff
  // and fe never occur in UTF-8.
  for (const char* text : {"ab\xe3" "c", "\xff\xfe", "<color=", "a\n\nb"}) {
    _animator->text = text;
    ASSERT_TRUE(_animator->Play());
    _animator->SetProgress(1);
    // The pixels are not looked at; the test is that such text can be played and drawn to the end.
    Frame();
  }
}

TEST_F(TaggedTextDrawTest, ATurnedCharacterIsDrawnTurned) {
  _animator->text = "I";
  ASSERT_TRUE(_animator->Play());
  _animator->Stop();
  static_cast<TA2Animation::Misc&>(*_animator) = TA2Animation::Misc{};
  _animator->SetProgress(1);
  auto px = Frame();
  int tallUpright = 0;
  // The stroke of the letter stands on the centre column, so the lit pixels in that column measure
  // its height.
  for (int y = 1000; y < 1400; ++y) tallUpright += At(px, kW, kH, 540, y).r > 128;
  _animator->useRotation = true;
  // Both ends are 90, so the angle does not depend on the progress.
  _animator->rotationFrom = _animator->rotationTo = 90;
  px = Frame("taggedtext-turned.png");
  int tallTurned = 0, wideTurned = 0;
  // Turned about its centre, the stroke crosses this column with its thickness alone, which has to
  // be less than half its height.
  for (int y = 1000; y < 1400; ++y) tallTurned += At(px, kW, kH, 540, y).r > 128;
  for (int y = 1100; y < 1300; ++y) {  // the widest row: the bar lies across
    int row = 0;
    for (int x = 340; x < 740; ++x) row += At(px, kW, kH, x, y).r > 128;
    // The widest row is taken because the bar need not lie exactly on the row at 1200. It has to
    // reach the same 60 pixels across that the upright letter had to reach in height.
    wideTurned = std::max(wideTurned, row);
  }
  EXPECT_GT(tallUpright, 60);
  EXPECT_LT(tallTurned, tallUpright / 2);
  EXPECT_GT(wideTurned, 60);
}

}  // namespace
}  // namespace rw
