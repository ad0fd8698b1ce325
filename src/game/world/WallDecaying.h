// A flush-water target of its own that relays the water's two events to listeners.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "game/world/IFlushWaterTarget.h"

namespace rw {

class WallDecaying : public Component, public IFlushWaterTarget {
 public:
  std::function<void()> _onDieByFlushWater;
  std::function<void()> _onHitFlushWater;

  void Die() override {
    if (_onDieByFlushWater) _onDieByFlushWater();
  }
  void OnHitFlushWater() override {
    if (_onHitFlushWater) _onHitFlushWater();
  }
  Transform& FlushPlacement() override { return GetTransform(); }
};

}  // namespace rw
