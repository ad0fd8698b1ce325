// The house advert on screen: a full-screen panel for Ringwash itself, drawn with the game's art,
// with a countdown and a close button. It lives across scene loads above every other canvas, steps
// the house advert service once per frame in real time and shows what the service is playing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace rw {

class UiButton;
class UiCanvasGroup;
class UiImage;
class UiRect;
class UiText;
class World;

class AdvertHousePanel : public Component {
 public:
  static constexpr const char* kObjectName = "HouseAdvert";
  static constexpr int kCanvasSortOrder = 7;

  // The panel of this world, made (and kept across scene loads) on first use.
  static AdvertHousePanel& Ensure(World& world);

  // Whether the panel is on screen (tests, probes).
  bool IsShown() const { return _shown; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void Build();
  void OnShowStarted(std::string_view placement);
  void Animate(float seconds);

  UiCanvasGroup* _group = nullptr;
  UiText* _countdown = nullptr;
  UiImage* _countdownGauge = nullptr;
  UiText* _hint = nullptr;
  const char* _hintKey = "";     // the text keys of the placement shown
  const char* _endHintKey = "";
  UiText* _catchCopy = nullptr;
  UiText* _callCopy = nullptr;
  UiText* _adLabel = nullptr;
  UiButton* _closeButton = nullptr;
  UiImage* _player = nullptr;
  std::array<UiRect*, 3> _viruses{};
  bool _shown = false;
  bool _reachedEnd = false;
  int _shownSeconds = -1;
  int _playerFrames = 1;
  float _clock = 0;
};

}  // namespace rw
