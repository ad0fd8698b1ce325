// One bot's run: the play scene loaded straight into the stage or challenge, each frame the bot
// looks at the field and moves its finger, and the frame is stepped in the headless runner's order.
#include "BotRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "PlayBots.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/SaveSystem.h"
#include "game/enemies/PathEnemyBullet.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/enemies/PathEnemyYellow.h"
#include "game/enemies/PathVirus.h"
#include "game/level/TestLevel.h"
#include "game/level/TutorialPages.h"
#include "game/player/PathPlayer.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "platform/Window.h"
#include "render/MainCamera.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "render/ScreenEffects.h"
#include "ui/UiCanvas.h"
#include "ui/UiInput.h"

namespace rw::balance {

namespace {

// Screen, viewport and touch positions share this size; fingers are given as fractions of it.
constexpr int kWidth = 1080, kHeight = 1920;
// Touches land in the upper middle of the screen, away from the pause button.
constexpr float kFingerY = 0.45f * kHeight;

// Play is judged in the x-y plane; depth is dropped.
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Velocities from last frame's positions; a thing not seen last frame stands still.
class Motion {
 public:
  // Call once per thing per frame, after NextFrame. The stamp must be exactly one frame old, so a
  // thing that was hidden for a while does not show one huge jump when it returns. A step of 0.05
  // units gives 0.05 * 60 = 3 units per second.
  Vec2 Velocity(const void* thing, Vec2 position) {
    auto [it, fresh] = _last.try_emplace(thing, Last{position, _frame});
    const Vec2 v = fresh || it->second.frame != _frame - 1 ? Vec2{} : (position - it->second.position) * 60.f;
    it->second = {position, _frame};
    return v;
  }
  void NextFrame() { ++_frame; }

 private:
  struct Last {
    Vec2 position;
    long frame;
  };
  std::unordered_map<const void*, Last> _last;
  long _frame = 0;
};

// Whatever is not red, yellow or blue counts as a flush item.
Seen::Kind KindOf(IPathEnemy::Enemy e) {
  switch (e) {
    case IPathEnemy::Enemy::Red: return Seen::Kind::Red;
    case IPathEnemy::Enemy::Yellow: return Seen::Kind::Yellow;
    case IPathEnemy::Enemy::Blue: return Seen::Kind::Blue;
    default: return Seen::Kind::Flush;
  }
}

// The two warning stages are still decay: the cell can be saved and its timer still counts.
bool Decaying(OuterWallCell::State s) {
  return s == OuterWallCell::State::Decaying || s == OuterWallCell::State::Decaying_Warning ||
         s == OuterWallCell::State::Decaying_Danger;
}

// Turns the live scene into the View a bot decides on. The ring is measured once from the player's
// path, so a Field belongs to one loaded scene and must not outlive its world or player.
class Field {
 public:
  Field(World& world, PathPlayer& player) : _world(world), _player(player), _ring(RingNodes(player)) {}

  const RingPath& Ring() const { return _ring; }

  // Call once per played frame: it advances the motion clock, and the factor of 60 in the
  // velocities assumes one frame between calls. On the first call everything appears to stand
  // still.
  void Look(View& view, float seconds) {
    _motion.NextFrame();
    const SUniqueGameController& game = *SUniqueGameController::Instance();
    view.seconds = seconds;
    view.player = Flat(_player.GetTransform().Position());
    view.playerArc = _ring.ArcOf(view.player);
    view.reverse = _player.IsReverse();
    view.dashing = _player.IsSpeedUp();
    view.infected = _player.GetState() == PathPlayer::State::Infection;
    // The loop speeds are in laps per second; times the ring's length they become units per
    // second, like the velocities below.
    view.runSpeed = _ring.Length() * game._playerParam._newLoopSpeed;
    view.dashSpeed = _ring.Length() * game._playerParam._newLoopSpeedFast;
    // The same View is reused each frame, so its lists are emptied before refilling.
    view.viruses.clear();
    view.bullets.clear();
    if (PathEnemyFactory* factory = _world.FindObjectOfType<PathEnemyFactory>()) {
      for (IPathEnemy* e : factory->AllEnemies()) {
        // Inactive enemies are passed over, and with them any bullets listed by an inactive yellow
        // one.
        if (!e->SceneObject().ActiveInHierarchy()) continue;
        if (auto* yellow = dynamic_cast<PathEnemyYellow*>(e))
          for (PathEnemyBullet* b : yellow->Bullets())
            if (b->Object().ActiveInHierarchy() && b->HasLaunched()) {
              const Vec2 p = Flat(b->GetTransform().Position());
              view.bullets.push_back({Seen::Kind::Yellow, p, _motion.Velocity(b, p)});
            }
        const auto* virus = dynamic_cast<PathVirus*>(e);
        if (virus && virus->GetState() == PathVirus::State::IsAbsorbed) continue;  // caught, flying off
        const Vec2 p = Flat(e->Placement().Position());
        view.viruses.push_back({KindOf(e->EnemyType()), p, _motion.Velocity(e, p)});
      }
    }
    view.cells.clear();
    if (EntityPlacerBelongPath* walls = _world.FindObjectOfType<EntityPlacerBelongPath>()) {
      const float decayTime = game._enemyParam._decayTime;
      for (const OuterWallCell* cell : walls->AllWalls()) {
        const Vec2 p = Flat(cell->SpritePos());
        // A cell's arc is worked out on first sight and then kept, which spares a walk over all
        // ring segments per cell per frame. It relies on cells staying where they are.
        auto [it, fresh] = _cellArcs.try_emplace(cell, 0.f);
        if (fresh) it->second = _ring.ArcOf(p);
        const bool decaying = Decaying(cell->GetState());
        // Time left is the full decay time less the time already run: 10 s with the timer at 4
        // leaves 6. A cell that is not decaying gets 0, so check the flag first.
        view.cells.push_back({p, it->second, decaying, decaying ? decayTime - cell->DecayingTimer() : 0});
      }
    }
  }

 private:
  static RingPath RingNodes(const PathPlayer& player) {
    std::vector<Vec2> nodes;
    for (Vec3 n : player._noJumpPath.Nodes()) nodes.push_back(Flat(n));
    return RingPath(std::move(nodes));
  }

  World& _world;
  PathPlayer& _player;
  RingPath _ring;
  Motion _motion;
  std::unordered_map<const OuterWallCell*, float> _cellArcs;
};

// Feeds the bot's finger to the input as touches (one finger, as a script's touches are); a move
// to the other side lifts first. Taps on a control (the tutorial's button) come as a script's taps
// do: a finger of their own, down now and up two frames later. Each is also written as a script line.
class FingerFeed {
 public:
  void Feed(Input& input, Finger want) {
    input.BeginFrame();
    if (_tapUpFrame == Time::frameCount + 1) {
      input.OnFingerUp(kTapFinger, _tapAt.x, _tapAt.y);
      _tapUpFrame = -1;
    }
    if (_down && (!want.down || want.x != _x)) {
      input.OnFingerUp(0, _x * kWidth, kFingerY);
      Note("ended");
      _down = false;
    } else if (!_down && want.down) {
      _x = want.x;
      input.OnFingerDown(0, _x * kWidth, kFingerY);
      Note("began");
      _down = true;
    }
    input.EndFrame();
  }
  // Taps the control with this name or label in the coming frame; false if it is not on screen or
  // the last tap is still down.
  bool Tap(Input& input, const char* target) {
    Vec2 at;
    if (_tapUpFrame >= 0 || !UiInput::FindTapTarget(target, at)) return false;
    // The UI answers in screen pixels with y up; fingers arrive top-down.
    _tapAt = {at.x, kHeight - at.y};
    input.BeginFrame();
    input.OnFingerDown(kTapFinger, _tapAt.x, _tapAt.y);
    input.EndFrame();
    _tapUpFrame = Time::frameCount + 3;
    char line[160];
    std::snprintf(line, sizeof line, "[[tap]]\nframe = %ld\ntarget = \"%s\"\n", Time::frameCount + 1, target);
    _script += line;
    return true;
  }
  const std::string& Script() const { return _script; }

 private:
  // The headless runner's finger for scripted taps.
  static constexpr std::int64_t kTapFinger = 1000;

  void Note(const char* phase) {
    // The headless runner feeds a script's touches in the frame after the one counted now.
    char line[160];
    std::snprintf(line, sizeof line, "[[touch]]\nframe = %ld\nphase = \"%s\"\nx = %.2f\ny = %.2f\n", Time::frameCount + 1,
                  phase, _x, kFingerY / kHeight);
    _script += line;
  }
  bool _down = false;
  float _x = 0.5f;
  std::string _script;
  Vec2 _tapAt;
  long _tapUpFrame = -1;
};

// An offscreen GL context: the art is drawn into it, and a photographed frame.
class Camera {
 public:
  // The window comes first because the renderer and the art need its GL context. On failure the
  // Camera must not be used.
  bool Open() {
    Window::Config config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    if (!_window.Open(config) || !_renderer.Init() || !GameAssets::Load(1)) return false;
    GameSetup::ConfigureUi();
    _renderer.Camera().SetViewport(kWidth, kHeight);
    MainCamera::Set(&_renderer.Camera());
    return true;
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the renderer's
  // camera still exists.
  ~Camera() { MainCamera::Set(nullptr); }
  // Draws the current state without stepping the game. Overlays come after EndFrame so that they
  // lie over the finished world picture.
  bool Shoot(const std::string& path) {
    _renderer.BeginFrame(kWidth, kHeight, Color::Hex(0x1d2a3a));
    RenderScene::Submit(_renderer);
    ScreenEffects::RenderWorld(_renderer);
    _renderer.EndFrame();
    ScreenEffects::RenderOverlays(_renderer);
    return _renderer.Screenshot(path);
  }

 private:
  Window _window;
  Renderer _renderer;
};

}  // namespace

bool RunOne(const RunSetup& setup, RunResult& result) {
  std::unique_ptr<Bot> bot = MakeBot(setup.bot, setup.seed);
  if (!bot) {
    Log::Error("Unknown bot: " + setup.bot);
    return false;
  }
  const auto saveDir = std::filesystem::temp_directory_path() /
                       ("ringwash-balance-" + std::to_string(::getpid()));
  std::filesystem::create_directories(saveDir);
  {
    SaveSystem save(saveDir);
    save.CurrentSaveData()._language = setup.language;
    if (!save.SaveCurrentData()) {
      std::error_code ec;
      std::filesystem::remove_all(saveDir, ec);
      return false;
    }
  }
  GameSettings settings;
  settings.saveDir = saveDir.string();
  settings.headless = true;
  settings.mode = setup.stage < 0 ? "challenge" : "stage";
  settings.stage = std::max(setup.stage, 0);
  settings.seed = setup.seed;  // the challenge's seed, as `ringwash --seed` gives it
  LaunchSettings::Configure(settings);
  if (!LaunchSettings::LoadTables()) return false;
  GameSetup::RegisterScenes();
  // The game as the headless runner plays it: with its art drawn (some of play, such as when
  // animations end, follows the drawn clips), so a GL context is needed, offscreen will do.
  Camera camera;
  if (!camera.Open()) {
    Log::Error("No GL context (set SDL_VIDEODRIVER=offscreen without a display)");
    return false;
  }

  Time::Reset();
  Random::Seed(setup.seed);
  UiCanvas::SetScreenSize(kWidth, kHeight);
  bool ok = true;
  {
    World world;
    world.GetInput().SetScreenSize(kWidth, kHeight);
    world.LoadSceneNow("TestLevel");
    TestLevel* level = world.FindObjectOfType<TestLevel>();
    PathPlayer* player = world.FindObjectOfType<PathPlayer>();
    if (!level || !player) {
      Log::Error("The play scene has no level or player");
      ok = false;
    } else {
      Field field(world, *player);
      FingerFeed finger;
      View view;
      long playFrames = 0, endFrame = -1, lastInfectedFrame = -1000;
      const long maxFrames = static_cast<long>(setup.maxSeconds * 60);
      const long shotFrame = setup.screenshotSeconds >= 0 ? static_cast<long>(setup.screenshotSeconds * 60) : -1;
      while (playFrames < maxFrames) {
        if (!level->HasStarted()) {
          // The tutorial pages' button, tapped as a script taps it, soon after each page shows.
          const TutorialPages* pages = world.FindObjectOfType<TutorialPages>();
          if (!(pages && pages->IsShowing() && Time::frameCount % 10 == 5 && finger.Tap(world.GetInput(), "TutorialNext")))
            finger.Feed(world.GetInput(), {});
        } else if (endFrame < 0) {
          field.Look(view, static_cast<float>(playFrames) / 60);
          finger.Feed(world.GetInput(), bot->Decide(view, field.Ring()));
          if (view.infected) lastInfectedFrame = playFrames;
          ++playFrames;
        } else {
          finger.Feed(world.GetInput(), {});
        }
        world.Step();
        if (shotFrame >= 0 && playFrames == shotFrame && endFrame < 0 && !camera.Shoot(setup.screenshot)) ok = false;
        const bool over = level->HasGameOverStarted() || player->IsDead();
        if (endFrame < 0 && (over || level->HasGameClearStarted())) {
          result.cleared = level->HasGameClearStarted();
          result.died = over;
          result.infectedBeforeDeath = over && playFrames - lastInfectedFrame <= 4 * 60;
          endFrame = Time::frameCount;
          if (setup.screenshot.empty() || shotFrame >= 0) break;
        }
        // The clear moment, a while after the clear starts (its banner comes in).
        if (endFrame >= 0 && Time::frameCount >= endFrame + static_cast<long>(-setup.screenshotSeconds * 60)) {
          if (!camera.Shoot(setup.screenshot)) ok = false;
          break;
        }
      }
      if (!setup.scriptOut.empty()) {
        std::ofstream out(setup.scriptOut);
        out << "# " << setup.bot << " bot, " << (setup.stage < 0 ? std::string("challenge") : "stage " + std::to_string(setup.stage))
            << ", seed " << setup.seed << "\n"
            << finger.Script();
        if (!out) {
          Log::Error("Cannot write " + setup.scriptOut);
          ok = false;
        }
      }
      result.seconds = static_cast<float>(playFrames) / 60;
      result.score = level->Score().Score();
      result.cycle = SUniqueGameController::Instance()->_challengeCycle;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(saveDir, ec);
  return ok;
}

}  // namespace rw::balance
