// The scene "Ending" after the last stage: the viruses wave goodbye to the music of the whole game
// cleared while the thank-you message appears phrase by phrase; after a wait a tap returns to the title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/TimedScene.h"

namespace rw {

class SpriteFrameAnimator;
class TaggedTextAnimator;
class TextRenderer;
class World;

class EndingScene : public TimedScene {
 public:
  // Scene data.
  float _maxWaitTimeToTitle = 8;
  std::vector<SpriteFrameAnimator*> _animators;
  TaggedTextAnimator* message = nullptr;
  TextRenderer* tapHint = nullptr;

  static void Build(World& world);
  // One division per line of the message, each sliding in after a short pause.
  static std::string PhraseMarkup(std::string_view message);

 protected:
  void OnCreate() override;
  void OnStart() override;
  float WaitTime() const override { return _maxWaitTimeToTitle; }
  bool ReadyToLeave() override;
  void Leave() override;
};

}  // namespace rw
