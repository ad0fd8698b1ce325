// The touch effect: read the first touch in real time, place and fire the two particle systems.
#include "game/player/STapEffectEmitter.h"

#include "engine/Time.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "render/MainCamera.h"

namespace rw {
namespace {

// Above everything else on the screen.
constexpr int8_t kTouchLayer = 100;

// Builds two particle systems under one root and drives them with a touch reader of its own.
// Create makes the root and its children, and OnCreate settles which instance stays and makes the
// reader. An update steps the reader, converts its screen position to world space, fires one tap
// particle when a touch begins, and starts, moves or stops the stream for as long as the touch
// lasts.
Vec2 ScreenToWorld(Vec2 screen) { return MainCamera::Get().ScreenToWorld(screen); }

ParticleParams TapParams() {
  ParticleParams p;
  p.maxParticles = 8;
  p.lifetimeMin = p.lifetimeMax = 0.35f;
  // With no speed the ring stays where the touch began and just grows and fades.
  p.speedMin = p.speedMax = 0;
  p.sizeStart = 0.45f;
  p.sizeEnd = 1.5f;
  p.colorStart = Palette::Alpha(Palette::kWaterLight, 0.95f);
  p.colorEnd = Palette::Alpha(Palette::kWhite, 0);
  // Looked up once, when the system is built; assets loaded later do not change it.
  p.region = GameAssets::IsLoaded() ? GameAssets::Region("TapEffect_Ring") : nullptr;
  p.sortingLayer = kTouchLayer;
  return p;
}

ParticleParams StreamParams() {
  ParticleParams p;
  // Ample room: 40 particles a second living at most 0.45 s make about 18 at a time.
  p.maxParticles = 48;
  p.rate = 40;
  p.lifetimeMin = 0.25f;
  p.lifetimeMax = 0.45f;
  p.speedMin = 0.3f;
  p.speedMax = 1.2f;
  p.spawnRadius = 0.15f;
  p.sizeStart = 0.42f;
  p.sizeEnd = 0.05f;
  p.colorStart = Palette::Alpha(Palette::kWater, 1);
  p.colorEnd = Palette::Alpha(Palette::kWaterLight, 0);
  p.region = GameAssets::IsLoaded() ? GameAssets::Region("TapEffect_Stream") : nullptr;
  p.sortingLayer = kTouchLayer;
  return p;
}

ParticleEmitter& AddSystem(World& world, Transform& parent, const char* name, const ParticleParams& params) {
  SceneObject& o = world.CreateObject(name, &parent);
  auto& emitter = o.AddComponent<ParticleEmitter>();
  emitter.system.SetParams(params);
  // Matches the unscaled time that steps the touch reader.
  emitter.useRealTime = true;
  return emitter;
}

}  // namespace

SceneObject& STapEffectEmitter::Create(World& world) {
  SceneObject& root = world.CreateObject("TapEffectEmitter");
  auto& emitter = root.AddComponent<STapEffectEmitter>();
  emitter._tapParticle = &AddSystem(world, root.GetTransform(), "TapParticle", TapParams());
  emitter._touchParticle = &AddSystem(world, root.GetTransform(), "TouchParticle", StreamParams());
  return root;
}

void STapEffectEmitter::OnCreate() {
  if (CheckInstance())
    Object().KeepAcrossScenes();
  else
    Object().Destroy();
  // Made on both branches, so OnUpdate finds a reader even on a copy that is being removed.
  _inputTouch = std::make_unique<InputTouch>(GetWorld().GetInput());
}

void STapEffectEmitter::OnUpdate() {
  // Real time: the effect answers the finger while play is frozen too.
  _inputTouch->ManualUpdate(Time::unscaledDeltaTime);
  const Vec2 at = ScreenToWorld(_inputTouch->TouchPos());
  if (_inputTouch->IsJustTouch() && _tapParticle) {
    _tapParticle->GetTransform().SetPosition(Vec3(at));
    _tapParticle->system.SetPosition(at);
    _tapParticle->system.Emit(1);
  }
  if (!_touchParticle) return;
  ParticleSystem& stream = _touchParticle->system;
  if (_inputTouch->IsTouch()) {
    // Started once per touch, not again on every update of it.
    if (!stream.IsEmitting()) stream.Play();
    _touchParticle->GetTransform().SetPosition(Vec3(at));
  } else if (stream.IsEmitting()) {
    stream.Stop();
  }
}

}  // namespace rw
