// The stage select's list: nine world rows, opened by the player's progress.
#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"

namespace rw {

class OneWorldSelectUI;
class SceneObject;

class WorldSelectListUI : public Component {
 public:
  static constexpr int kWorldNums = 9;

  void Init(int openedStageIdx, std::function<void(int world, int stage)> onClickStageButton);
  const std::array<OneWorldSelectUI*, kWorldNums>& Rows() const { return _oneWorldSelectUIs; }

  // Scene data: makes one row under the parent.
  std::function<OneWorldSelectUI&(SceneObject& parent, int world)> _oneWorldSelectUIPrefab;
  SceneObject* rowParent = nullptr;

 protected:
  void OnCreate() override;

 private:
  std::array<OneWorldSelectUI*, kWorldNums> _oneWorldSelectUIs{};
};

}  // namespace rw
