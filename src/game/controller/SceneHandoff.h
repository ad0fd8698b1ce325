// What one scene leaves for the next across a load: the mode of the run (TestLevel::s_mode), the
// scene the top menu is entered from (TopMenu::s_from) and whether stage select may offer an
// advert (StageSelect::s_canAds). They live here, under every layer, so the play field and its
// overlays can read and set them; the scenes' own names refer to these.
#pragma once

#include "game/controller/GameTables.h"

namespace rw {

class SceneHandoff {
 public:
  enum class FromScene { Title = 0, ChallengeGame = 1, Ranking = 2 };

  inline static GameTables::Mode s_mode = GameTables::Mode::Normal;
  inline static FromScene s_from = FromScene::Title;
  inline static bool s_canAds = false;

  static bool IsChallenge() { return s_mode == GameTables::Mode::Challenge; }
};

}  // namespace rw
