// The localized label: filled on creation, not again on the enable that follows, again on every
// later enable; both a UI text and a world text on the object get the text.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/shared/LocalizedText.h"
#include "render/TextRenderer.h"
#include "ui/UiText.h"

namespace rw {
namespace {

TEST(LocalizedTextComponent, FillsOnCreateAndOnLaterEnablesInTheSavedLanguage) {
  int language = 0;
  Localize::Bind(&LaunchSettings::Tables().LocalizedTextExcelData(), [&] { return language; });
  const std::string japanese = Localize::GetText("Yes");
  language = 1;
  const std::string english = Localize::GetText("Yes");
  ASSERT_NE(japanese, english);
  language = 0;

  World world;
  SceneObject& label = world.CreateObject("label");
  {
    World::CreationBatch batch(world);
    label.AddComponent<UiText>();
    label.AddComponent<TextRenderer>();
    label.AddComponent<LocalizedText>("Yes");
  }
  EXPECT_EQ(label.GetComponent<UiText>()->Text(), japanese);
  EXPECT_EQ(label.GetComponent<TextRenderer>()->Text(), japanese);

  language = 1;
  label.SetActive(false);
  label.SetActive(true);
  EXPECT_EQ(label.GetComponent<UiText>()->Text(), english);
  EXPECT_EQ(label.GetComponent<TextRenderer>()->Text(), english);

  label.AddComponent<LocalizedText>("NoSuchKey");  // the later label wins on the same object
  EXPECT_EQ(label.GetComponent<TextRenderer>()->Text(), "NOT FOUND.");
  Localize::Bind(nullptr, {});
}

}  // namespace
}  // namespace rw
