// The heaviest screen of the play scene: the game-over explosion storm after a wall death, with a
// bomb on every other wall cell, the metaball effect on the play camera and the white-out running.
// A frame is the whole of one: the simulation step, the scene and UI drawn through the effect,
// and the wait for the GPU (glFinish), offscreen at 1080x1920. Prints median and p99 in ms over
// the storm's frames of a few runs. Figures only, no pass or fail.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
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
#include "game/effects/MetaballCameraEffect2.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/level/TestLevel.h"
#include "game/player/PathPlayer.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "platform/Window.h"
#include "render/MainCamera.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "render/ScreenEffects.h"
#include "ui/UiCanvas.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kRuns = 3;
// From the wall's death: 2 s of shaking, the two bomb waves (0.8 s), then the 2 s storm.
constexpr int kStormFirstFrame = 168, kStormFrames = 120;

double Frame(rw::World& world, rw::Renderer& renderer) {
  const auto t0 = std::chrono::steady_clock::now();
  rw::Time::BeginFrame();
  rw::Input& in = world.GetInput();
  in.BeginFrame();
  in.EndFrame();
  world.StartPendingComponents();
  world.UpdateComponents();
  world.AdvanceTweensAndSequences(rw::Time::deltaTime, rw::Time::unscaledDeltaTime);
  world.StepPhysics(rw::Time::deltaTime);
  world.LateUpdateComponents();
  renderer.BeginFrame(kWidth, kHeight, rw::Color::Hex(0x1d2a3a));
  rw::RenderScene::Submit(renderer);
  rw::ScreenEffects::RenderWorld(renderer);
  renderer.EndFrame();
  rw::ScreenEffects::RenderOverlays(renderer);
  glFinish();
  world.EndFrame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  rw::Log::SetStderrEnabled(false);
  const auto dir = std::filesystem::temp_directory_path() / "ringwash-bench-storm";
  std::filesystem::create_directories(dir);
  rw::GameSettings settings;
  settings.saveDir = dir.string();
  settings.headless = true;
  rw::GameSetup::RegisterScenes();

  rw::Window window;
  rw::Window::Config config;
  config.headless = true;
  config.width = kWidth;
  config.height = kHeight;
  rw::Renderer renderer;
  if (!window.Open(config) || !renderer.Init() || !rw::GameAssets::Load(1)) {
    std::fprintf(stderr, "no GL context or art here\n");
    return 1;
  }
  renderer.Camera().SetViewport(kWidth, kHeight);
  rw::MainCamera::Set(&renderer.Camera());
  rw::UiCanvas::SetScreenSize(kWidth, kHeight);

  std::vector<double> ms;
  bool metaballOn = false;
  for (int run = 0; run < kRuns; ++run) {
    settings.mode = "stage";
    settings.stage = 2;  // no tutorial: play starts after the fade and the captions
    rw::LaunchSettings::Configure(settings);
    rw::Time::Reset();
    rw::Random::Seed(static_cast<uint32_t>(7 + run));
    rw::World world;
    world.GetInput().SetScreenSize(kWidth, kHeight);
    world.LoadSceneNow("TestLevel");
    auto* level = world.FindObjectOfType<rw::TestLevel>();
    for (int i = 0; i < 600 && !level->HasStarted(); ++i) Frame(world, renderer);
    world.FindObjectOfType<rw::PathEnemyFactory>()->StopGenerate();
    // A bomb on every other cell, grown for a second, so the chain and the storm are at their worst.
    const auto& walls = world.FindObjectOfType<rw::EntityPlacerBelongPath>()->AllWalls();
    for (size_t i = 0; i < walls.size(); i += 2) walls[i]->StartDecay(60);
    for (int i = 0; i < 60; ++i) Frame(world, renderer);
    world.FindObjectOfType<rw::PathPlayer>()->_onDeadByWallDecayed(walls.front());
    for (int i = 0; i < kStormFirstFrame + kStormFrames; ++i) {
      const double t = Frame(world, renderer);
      if (i >= kStormFirstFrame) ms.push_back(t);
    }
    if (auto* metaball = world.FindObjectOfType<rw::MetaballCameraEffect2>()) metaballOn = metaball->IsSupported();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("game-over storm, 1080x1920, metaball %s: median %.2f ms  p99 %.2f ms  (%zu frames)\n",
              metaballOn ? "on" : "OFF (not supported here)", ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.size());
  rw::MainCamera::Set(nullptr);
  return 0;
}
