// What the flush water needs from the things it touches.
#pragma once

namespace rw {

class Transform;

class IFlushWaterTarget {
 public:
  virtual ~IFlushWaterTarget() = default;
  // Leave play (pooled things return to their pools; a wall cell recovers).
  virtual void Die() = 0;
  // The water touched it: stop own motion and tweens.
  virtual void OnHitFlushWater() = 0;
  // What the water drags along.
  virtual Transform& FlushPlacement() = 0;
};

}  // namespace rw
