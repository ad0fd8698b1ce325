// A pooled particle system: bursts, continuous rate, lifetime, speed and direction spread, size and
// colour over life, gravity, world or local space; stepped with an explicit dt, drawn as sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vector.h"
#include "render/Sprite.h"

namespace rw {

class SpriteBatch;

struct ParticleParams {
  int maxParticles = 128;
  int burstCount = 0;        // emitted at once by Play
  float rate = 0;            // particles per second while emitting
  float duration = 0;        // seconds of emission after Play; 0 emits until Stop
  float lifetimeMin = 0.5f, lifetimeMax = 1.f;
  float speedMin = 1.f, speedMax = 2.f;  // units per second
  float direction = 90;      // degrees, counter-clockwise from +x
  float spread = 360;        // full cone width in degrees
  float spawnRadius = 0;     // particles start within this distance of the emitter
  float sizeStart = 0.2f, sizeEnd = 0.f;
  Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  float spinMin = 0, spinMax = 0;  // degrees per second
  Vec2 gravity{0, 0};        // units per second squared
  float drag = 0;            // fraction of speed lost per second
  bool worldSpace = true;    // false: particles move with the emitter
  const AtlasRegion* region = nullptr;  // null: solid squares
  Sprite::Blend blend = Sprite::Blend::Premultiplied;
  int8_t sortingLayer = 0;
  int16_t sortingOrder = 0;
  uint8_t view = 0;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(const ParticleParams& params = {}, uint32_t seed = 0x9e3779b9u);

  // Resizes the pool (not a per-frame call); live particles beyond the new size are dropped.
  void SetParams(const ParticleParams& params);
  const ParticleParams& Params() const { return _params; }
  void SetPosition(Vec2 position) { _position = position; }
  Vec2 Position() const { return _position; }

  void Play();                 // restarts emission and fires the burst
  void Stop(bool clear = false);  // stops emitting; clear also removes live particles
  void Emit(int count);        // extra particles now, playing or not
  bool IsEmitting() const { return _emitting; }
  bool IsPlaying() const { return _emitting || _alive > 0; }
  int AliveCount() const { return _alive; }

  void Step(float dt);
  void Draw(SpriteBatch& batch) const;

 private:
  struct Particle {
    Vec2 position;  // world, or relative to the emitter in local space
    Vec2 velocity;
    float age, lifetime;
    float rotation, spin;
  };

  float Random01();
  float RandomRange(float a, float b) { return a + (b - a) * Random01(); }
  void Spawn();

  ParticleParams _params;
  std::vector<Particle> _particles;  // the first _alive are live
  int _alive = 0;
  Vec2 _position{0, 0};
  bool _emitting = false;
  float _elapsed = 0;
  float _emitDebt = 0;
  uint32_t _rng;
};

}  // namespace rw
