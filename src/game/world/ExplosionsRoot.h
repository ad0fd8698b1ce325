// A big explosion with a ring of small ones flying outwards along a curve (real time).
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vector.h"

namespace rw {

// Holds the settings and the effect pool of the explosion storm. The pool is filled once at
// creation from the template, and Play reuses the same effects on each run.
class SpriteAnimationEffect;

class ExplosionsRoot : public Component {
 public:
  using Template = std::function<SpriteAnimationEffect&(World&, Transform* parent)>;
  Template _explosionPrefab;
  // Includes the big explosion, so 10 gives a ring of 9. Read only when the pool is created.
  int _explosionPreservedNums = 10;
  float _mainExplosionScale = 1;
  float _smallExplosionScale = 0.5f;
  Curve _smallExplosionSpeedCurve{{0, 0}, {1, 1}};
  // Seconds that map to 1 on the speed curve. With the defaults the ring is 10 units out after 0.5
  // seconds.
  float _smallExplosionAnimTime = 0.5f;
  float _smallExplosionMoveLength = 10;
  float _startSmallExplosion = 0.3f;
  float _smallExplosionRandomScale = 0.1f;
  float _smallExplosionRandomStart = 0.1f;
  Color _smallExplosionColor{1, 1, 1, 1};

  void Play();
  const std::vector<SpriteAnimationEffect*>& Explosions() const { return _explosions; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Sequence PlaySequence();
  std::vector<SpriteAnimationEffect*> _explosions;
};

}  // namespace rw
