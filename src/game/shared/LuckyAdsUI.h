// The rewarded-video offer panel: a card with a blinking glow, the offer's message, a "watch a
// video" button and a close button. The watch button plays "rewardedVideo" with the music paused;
// a video watched to the end fires the reward and hides the card, a failed or skipped one leaves the
// offer up for another try. One sits on the continue screen, one on stage select.
#pragma once

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/shared/AdvertOffers.h"
#include "ui/UiEvent.h"

namespace rw {

class SceneObject;
class UiButton;
class UiCanvasGroup;
class UiImage;
class UiText;

class LuckyAdsUI : public Component {
 public:
  using Msg = AdvertOffers::Msg;
  using ShowResult = AdvertOffers::ShowResult;

  // Builds the card (hidden) under a UI parent, centred at `position` from the parent's top.
  static LuckyAdsUI& Create(SceneObject& parent, Vec2 position);

  void Show(Msg msg);
  void Hide();
  bool CanPlayAds() const;
  void OnClick();
  void HandleShowResult(ShowResult result);

  bool IsShown() const;
  Msg ShownMsg() const { return _msg; }

  // Scene data.
  UiText* _adsMsg = nullptr;
  UiButton* _button = nullptr;
  UiButton* closeButton = nullptr;
  UiImage* _bgImage = nullptr;
  Color _bgDstColor{1, 1, 1, 1};
  float _bgBlinkSpeed = 4;
  UiEvent<> _onGiveReward;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  CuePlayer _cueSource;
  float _bgBlinkTimer = 0;
  Color _bgOrgColor{1, 1, 1, 1};
  UiCanvasGroup* _cg = nullptr;
  Msg _msg = Msg::GetRetryNums;
};

}  // namespace rw
