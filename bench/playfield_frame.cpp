// The heaviest play frame: every pooled virus and item out, 240 bullets flying, 20 catch effects
// and 20 score labels showing, with and without the flush water running; and the idle field before
// it, every pool member waiting in its pool. Prints the simulation step (updates, tweens, sequences,
// contacts; no rendering) as median and 99th percentile over 6000 frames, and the draw calls of one
// rendered busy frame. Figures only, no pass or fail.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyBullet.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/enemies/PathEnemyYellow.h"
#include "game/enemies/PathVirus.h"
#include "game/player/PathPlayer.h"
#include "game/scoring/ScoreGetUI.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/SpriteAnimationEffect.h"
#include "platform/Window.h"
#include "render/MainCamera.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"

namespace {

using rw::Vec3;
using Enemy = rw::SUniqueGameController::Enemy;

Vec3 RandomInside() { return {rw::Random::Range(-3.f, 3.f), rw::Random::Range(-5.f, 4.f), 0}; }
// A unit vector at a random angle, so callers set the speed by scaling it: TopUp's bullets, times
// 2, get a velocity of length 2.
Vec3 RandomDirection() {
  const float a = rw::Random::Range(0.f, 6.2831853f);
  return {std::cos(a), std::sin(a), 0};
}

// Puts everything back out that left play: outside the timed step.
void TopUp(rw::World& world) {
  auto* factory = world.FindObjectOfType<rw::PathEnemyFactory>();
  // Each kind is asked for until GetEnemy returns null. The loop relies on a launched member no
  // longer being handed out; members already in play are not moved.
  for (int kind = 0; kind < 4; ++kind)
    while (rw::IPathEnemy* e = factory->GetEnemy(static_cast<Enemy>(kind))) {
      e->Placement().SetPosition(RandomInside());
      e->SetLaunchVelocity(RandomDirection());
      e->LaunchFromPath();
    }
  // Bullets hang on the yellow enemies, hence the cast. Those still active fly on, and only the
  // inactive ones are launched again.
  for (rw::IPathEnemy* e : factory->AllEnemies())
    if (auto* y = dynamic_cast<rw::PathEnemyYellow*>(e))
      for (rw::PathEnemyBullet* b : y->Bullets())
        if (!b->Object().ActiveSelf()) b->Launch(RandomInside(), RandomDirection() * 2.f);
  auto* player = world.FindObjectOfType<rw::PathPlayer>();
  // Ends when no inactive effect is left, so PlayAnim has to make the effect count as active, or
  // the same one would come back for ever.
  while (rw::SpriteAnimationEffect* fx = player->Cleaner()->SearchNotActiveEffect()) {
    fx->PlayAnim(0);
    fx->GetTransform().SetPosition(RandomInside());
  }
  auto* labels = world.FindObjectOfType<rw::ScoreGetUIParent>();
  while (labels->InUseCount() < 20) labels->Show(RandomInside(), 100);
}

// Times world.Step() alone: the refresh, the top-up and the input frame all come before the clock
// starts. The world carries over from one call to the next, so the order of the calls matters.
void Measure(rw::World& world, bool busy, bool flushing, const char* label) {
  rw::SUniqueGameController* game = rw::SUniqueGameController::Instance();
  std::vector<double> ms;
  ms.reserve(6000);
  for (int i = 0; i < 6000; ++i) {
    if (i % 600 == 0) world.FindObjectOfType<rw::EntityPlacerBelongPath>()->Reflesh();
    // Set again before each step, so a step that ends the flush cannot leave the remaining frames
    // without it. Nothing here sets it back to false, so the flushing run comes after the others.
    if (flushing) game->_isFlushing = true;
    if (busy) TopUp(world);
    rw::Input& in = world.GetInput();
    in.BeginFrame();
    in.EndFrame();
    const auto t0 = std::chrono::steady_clock::now();
    world.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // With 6000 sorted samples the median is index 3000 and the p99 index 5940, which leaves 59
  // samples above it.
  std::printf("%-34s median %.3f ms  p99 %.3f ms  (6000 frames)\n", label, ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
}

}  // namespace

int main() {
  rw::Log::SetStderrEnabled(false);
  const auto dir = std::filesystem::temp_directory_path() / "ringwash-bench-playfield";
  std::filesystem::create_directories(dir);
  rw::GameSettings settings;
  settings.saveDir = dir.string();
  settings.mode = "challenge";
  settings.headless = true;
  rw::LaunchSettings::Configure(settings);
  rw::GameSetup::RegisterScenes();

  rw::Window window;
  rw::Window::Config config;
  config.headless = true;
  config.width = rw::Window::kHeadlessWidth;
  config.height = 1920;
  rw::Renderer renderer;
  // Stops at the first failure. Without a GL context or art the simulation is still measured, and
  // only the draw call count is left out.
  const bool canRender = window.Open(config) && renderer.Init() && rw::GameAssets::Load(1);
  if (canRender) {
    renderer.Camera().SetViewport(1080, 1920);
    rw::MainCamera::Set(&renderer.Camera());
  }
  rw::Time::Reset();
  rw::Random::Seed(9);
  rw::World world;
  world.GetInput().SetScreenSize(1080, 1920);
  world.LoadSceneNow("TestLevel");
  world.Step();
  // Keeps the player from dying during the three runs of 6000 frames, which would end the play
  // being measured.
  rw::SUniqueGameController::Instance()->_isPlayerInvincible = true;
  // With the factory's own generation stopped, the idle run stays idle and TopUp alone decides
  // what is out.
  world.FindObjectOfType<rw::PathEnemyFactory>()->StopGenerate();
  Measure(world, false, false, "idle field, simulation step:");
  TopUp(world);
  for (int i = 0; i < 120; ++i) world.Step();  // warm pools

  Measure(world, true, false, "busy play, simulation step:");
  Measure(world, true, true, "busy play + flush, simulation step:");

  if (canRender) {
    // The last timed step may have sent members back to their pools, so the field is filled again
    // before the frame that is counted.
    TopUp(world);
    world.Step();
    renderer.BeginFrame(1080, 1920, rw::Color::Hex(0x1d2a3a));
    rw::RenderScene::Submit(renderer);
    renderer.EndFrame();
    std::printf("busy frame draw calls: %d (%zu sprites)\n", renderer.DrawCalls(), rw::RenderScene::SpriteCount());
  } else {
    std::printf("busy frame draw calls: no GL context here\n");
  }
  // The camera belongs to the local renderer, so the global pointer is cleared before that goes
  // away.
  rw::MainCamera::Set(nullptr);
  return 0;
}
