// The legacy command title: new game, continue from the checkpoint, and a checkpoint reset. The
// main flow goes through "Title02" instead; this screen is kept for builds that start from it.
#pragma once

#include "engine/Component.h"

namespace rw {

class SceneObject;
class TitleCommandSelectUI;

class TitleScene : public Component {
 public:
  void StartNewGame();
  void StartContinueGame();
  void StartContinueGameImpl();
  void DeleteSaveData();
  void RenewalTitleButton();
  bool DoesCMExist() const { return _doesCMExist; }

  // Scene data.
  TitleCommandSelectUI* _commandUI = nullptr;
  SceneObject* _cmUI = nullptr;

 protected:
  void OnStart() override { RenewalTitleButton(); }

 private:
  bool _doesCMExist = false;
};

}  // namespace rw
