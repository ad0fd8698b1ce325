// Score and combo: the combo lapses three seconds after the last score (not while the flush runs),
// points round down for the label, the combo badge never shows a count of 0, and the circle gauge's
// percentage reads on its white face whatever colour the ring blinks.
#include "PlayFieldTestWorld.h"
#include "game/enemies/FlushWater.h"
#include "game/scoring/ComboCntrUI.h"
#include "game/scoring/ScoreCircleGaugeUI.h"
#include "render/TextRenderer.h"
#include "game/scoring/ScoreGetUI.h"
#include "render/MainCamera.h"

namespace rw {
namespace {

TEST_F(PlayFieldTest, ComboLapsesAfterThreeSecondsButNotWhileTheFlushRuns) {
  Load("stage");
  Quiet();
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  ScoreManager& s = Score();
  s.AddScore(10, 1, true);
  s.AddScore(10, 1, true);
  EXPECT_EQ(s.Combo(), 2);
  Frames(170);
  EXPECT_EQ(s.Combo(), 2);
  Game()->_isFlushing = true;
  Frames(300);
  EXPECT_EQ(s.Combo(), 2);
  Game()->_isFlushing = false;
  Frames(15);
  EXPECT_EQ(s.Combo(), 0);
  s.AddScore(10, 0.5f, false);  // a washed target: no step, multiplier of a count of 0
  EXPECT_EQ(s.Combo(), 0);
}

TEST_F(PlayFieldTest, PointsOutsideAComboLeaveNoZeroBadge) {
  Load("stage");
  Quiet();
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  ComboCntrUI* badge = world.FindObjectOfType<ComboCntrUI>();
  ASSERT_NE(badge, nullptr);
  Score().AddScore(10, 1, true);
  EXPECT_EQ(badge->Alpha(), 1);
  Frames(400);  // the combo lapsed and its badge faded out
  ASSERT_EQ(Score().Combo(), 0);
  ASSERT_EQ(badge->Alpha(), 0);
  Score().AddScore(10, 0.5f, false);  // the flush water's points
  Frame();
  EXPECT_EQ(badge->Alpha(), 0) << "a \"0\" badge came up";
  Score().AddScore(10, 1, true);
  EXPECT_EQ(badge->Alpha(), 1) << "the next combo shows again";
}

TEST_F(PlayFieldTest, GaugePercentageStaysDarkOnTheWhiteFaceWhileTheRingBlinks) {
  Load("stage");
  Quiet();
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  ScoreCircleGaugeUI* gauge = world.FindObjectOfType<ScoreCircleGaugeUI>();
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(gauge->_percentText, nullptr);
  // A score makes the ring grow and blink towards its pale yellow.
  Score().AddScore(300, 1, true);
  float brightest = 0;
  for (int i = 0; i < 240; ++i) {
    Frame();
    const Color c = gauge->_percentText->style.color;
    brightest = std::max(brightest, 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
  }
  // Relative luminance well under white's: the text keeps its contrast on the white face.
  EXPECT_LT(brightest, 0.45f);
}

TEST_F(PlayFieldTest, PointsAddFractionsButTheLabelShowsThemRoundedDown) {
  Load("stage");
  Quiet();
  const float m = Game()->ToScore(1);
  const int points = Score().AddScore(12.6f / m, 1, true);
  EXPECT_EQ(points, 12);
  EXPECT_NEAR(Score().RawScore(), 12.6f, 1e-4f);
}

TEST_F(PlayFieldTest, ScoreLabelsBesideTheSideWallsStayWhollyOnScreen) {
  Load("stage");
  Quiet();
  auto* labels = world.FindObjectOfType<ScoreGetUIParent>();
  ASSERT_NE(labels, nullptr);
  const float edge = MainCamera::Get().VisibleHalfExtents().x;
  for (float x : {-5.3f, 5.3f}) labels->Show({x, 1, 0}, 12345);
  int checked = 0;
  for (Transform* child : labels->GetTransform().Children()) {
    auto* label = child->Object().GetComponent<ScoreGetUI>();
    if (!label || !label->InUse()) continue;
    ++checked;
    EXPECT_LT(std::fabs(child->Position().x), edge - 0.5f) << "a five-digit label needs room on both sides";
  }
  EXPECT_EQ(checked, 2);
}

TEST(ScoreCircleGaugeText, PercentagesOfTheClearScore) {
  struct Case {
    float ratio;
    const char* text;
  };
  const Case cases[] = {{0, "0.0%"},    {0.005f, "0.5%"}, {0.1234f, "12.3%"}, {0.999f, "99.9%"},
                        {1, "100%"},    {1.7f, "100%"},   {0.05f, "5.0%"}};
  for (const Case& c : cases) EXPECT_EQ(ScoreCircleGaugeUI::PercentFor(c.ratio), c.text) << c.ratio;
}

}  // namespace
}  // namespace rw
