// The pooled particle system.
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "render/SpriteBatch.h"

namespace rw {

// Keeps a fixed pool whose live particles fill the front: spawning takes the next slot, expiry
// moves the last live one into the gap, and drawing walks the same range. A step emits before it
// ages, so new particles also move in the step that made them. A zero seed becomes 1, because
// xorshift never leaves zero.
ParticleSystem::ParticleSystem(const ParticleParams& params, uint32_t seed) : _rng(seed ? seed : 1) { SetParams(params); }

// Live particles keep their motion and age, but take on the new sizes, colours, gravity and drag
// at once, as those are read from the parameters while stepping and drawing.
void ParticleSystem::SetParams(const ParticleParams& params) {
  _params = params;
  _params.maxParticles = std::max(0, params.maxParticles);
  _particles.resize(size_t(_params.maxParticles));
  _alive = std::min(_alive, _params.maxParticles);
}

float ParticleSystem::Random01() {
  // xorshift32: the system's own stream, so effects never shift the game's random sequence.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits fit a float exactly, so the result can reach 0 but never 1.
  return float(_rng >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::Play() {
  _emitting = _params.rate > 0 || _params.duration > 0;
  _elapsed = 0;
  _emitDebt = 0;
  Emit(_params.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) _alive = 0;
}

// Particles that find the pool full are dropped, not postponed.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && _alive < _params.maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  const ParticleParams& p = _params;
  Particle& particle = _particles[size_t(_alive++)];
  // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to 120
  // degrees.
  float angle = (p.direction + (Random01() - 0.5f) * p.spread) * kDeg2Rad;
  float speed = RandomRange(p.speedMin, p.speedMax);
  Vec2 dir{FloatMath::Cos(angle), FloatMath::Sin(angle)};
  // The square root spreads starts evenly over the disc instead of crowding the centre: a draw of
  // 0.25 lands at half the radius.
  Vec2 start = p.spawnRadius > 0 ? dir * (p.spawnRadius * std::sqrt(Random01())) : Vec2{};
  particle.position = p.worldSpace ? _position + start : start;
  particle.velocity = dir * speed;
  particle.age = 0;
  // The minimum keeps Draw from dividing by a zero lifetime.
  particle.lifetime = std::max(1e-3f, RandomRange(p.lifetimeMin, p.lifetimeMax));
  particle.rotation = Random01() * 360.f;
  particle.spin = RandomRange(p.spinMin, p.spinMax);
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  if (_emitting) {
    float emitTime = dt;
    if (_params.duration > 0 && _elapsed + dt >= _params.duration) {
      // The last step emits only for the time left: duration 1, elapsed 0.9 and dt 0.25 count as
      // 0.1 seconds.
      emitTime = std::max(0.f, _params.duration - _elapsed);
      _emitting = false;
    }
    _elapsed += dt;
    // Fractions carry over between steps: rate 10 and dt 0.25 owe 2.5, so two are emitted and 0.5
    // waits.
    _emitDebt += _params.rate * emitTime;
    int count = int(_emitDebt + 1e-4f);  // float steps must not lose a whole particle
    _emitDebt = std::max(0.f, _emitDebt - float(count));
    Emit(count);
  }
  // Clamped so that a long step stops a particle rather than reversing it: drag 5 and dt 0.3 would
  // give -0.5.
  float keep = std::max(0.f, 1.f - _params.drag * dt);
  for (int i = 0; i < _alive;) {
    Particle& particle = _particles[size_t(i)];
    particle.age += dt;
    if (particle.age >= particle.lifetime) {
      particle = _particles[size_t(--_alive)];  // swap-remove keeps the live ones packed
      // The index stays put, so the particle just moved here gets its own step.
      continue;
    }
    particle.velocity = (particle.velocity + _params.gravity * dt) * keep;
    particle.position += particle.velocity * dt;
    particle.rotation += particle.spin * dt;
    ++i;
  }
}

void ParticleSystem::Draw(SpriteBatch& batch) const {
  const ParticleParams& p = _params;
  Sprite s;
  s.region = p.region;
  if (p.region) s.pivot = p.region->pivot;
  s.blend = p.blend;
  s.sortingLayer = p.sortingLayer;
  s.sortingOrder = p.sortingOrder;
  s.view = p.view;
  for (int i = 0; i < _alive; ++i) {
    const Particle& particle = _particles[size_t(i)];
    float t = particle.age / particle.lifetime;
    float size = p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
    s.position = p.worldSpace ? particle.position : _position + particle.position;
    s.size = {size, size};
    s.rotation = particle.rotation;
    s.color = Color::Lerp(p.colorStart, p.colorEnd, t);
    batch.Draw(s);
  }
}

}  // namespace rw
