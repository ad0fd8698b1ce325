// The white-out fader: its states, the finished flag set by the animations' end, real time while play
// is frozen, and touches passing through it.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "game/shared/FaderUI.h"
#include "game/controller/TagLookup.h"
#include "ui/UiAnimator.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiImage.h"
#include "ui/UiTestWorld.h"

namespace rw {
namespace {

class FadeUiTest : public test::UiTestWorld {};

TEST_F(FadeUiTest, FadeOutCoversInOneRealSecondAndFadeInClears) {
  FaderUI& fader = FaderUI::Create(Root());
  Frame();
  auto* group = fader.Object().GetComponent<UiCanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_TRUE(fader.IsFadeFinished());
  EXPECT_EQ(TagLookup::FindWithTag<FaderUI>("GameUI"), &fader);

  Time::timeScale = 0;  // the game-over sequence runs frozen
  fader.Image()->color = Color(1, 1, 1, 1);
  fader.FadeOut();
  EXPECT_FALSE(fader.IsFadeFinished());
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
  EXPECT_FALSE(fader.IsFadeFinished());
  for (int i = 0; i < 32; ++i) Frame();
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(fader.IsFadeFinished());

  fader.FadeIn();
  EXPECT_FALSE(fader.IsFadeFinished());
  for (int i = 0; i < 62; ++i) Frame();
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_TRUE(fader.IsFadeFinished());

  fader.FadeOutImmediately();
  EXPECT_TRUE(fader.IsFadeFinished());
  Frame();
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  EXPECT_EQ(fader.m_Animator->CurrentState(), "FaderUIOutImmediately");
}

}  // namespace
}  // namespace rw
