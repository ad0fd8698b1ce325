// The ranking scene's component: the entry fade, the server date, then the board on today's list;
// the leave button shows once the board has something to show and goes back to the top menu.
#pragma once

#include <memory>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

namespace rw {

class RankingGroupUI;
class ServerData;
class UiText;

class RankingScene : public Component {
 public:
  enum class FromScene { TopMenu = 0, ChallengeGame = 1 };
  static inline FromScene _from = FromScene::TopMenu;

  RankingScene();
  ~RankingScene() override;

  void OnNextButton();

  // Scene data.
  UiText* _nextButtonText = nullptr;
  RankingGroupUI* _rankingUI = nullptr;
  UiText* _title = nullptr;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  Sequence EntryFade();
  void StartDateRequest();

  CuePlayer _cueSource;
  std::unique_ptr<ServerData> _serverData;
  bool _isFading = false;
  bool _hasPressedNext = false;
};

}  // namespace rw
