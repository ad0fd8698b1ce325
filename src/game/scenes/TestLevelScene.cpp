// Builds the play scene from its scene data: the wall ring and the runner's path, the templates of
// every pooled thing (cells, viruses, bullets, items, effects, labels), the flush water, the score
// displays and the direct start of play.
#include "game/scenes/TestLevelScene.h"

#include "engine/FloatMath.h"
#include "game/controller/SceneHandoff.h"
#include "game/scenes/SceneEssentials.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/Collider2D.h"
#include "engine/ContactWorld.h"
#include "engine/Curve.h"
#include "engine/Log.h"
#include "engine/SceneData.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/effects/GameCamera.h"
#include "game/effects/MetaballCameraEffect2.h"
#include "game/effects/StageBG.h"
#include "game/enemies/FlushWater.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyBlue.h"
#include "game/enemies/PathEnemyBullet.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/enemies/PathEnemyRed.h"
#include "game/enemies/PathEnemyYellow.h"
#include "game/enemies/PathItemFlush.h"
#include "game/player/PathPlayer.h"
#include "game/player/PlayerDash.h"
#include "game/player/PlayerSprite.h"
#include "game/player/StaminaGaugeUI.h"
#include "game/shared/FaderUI.h"
#include "game/controller/Localize.h"
#include "game/level/ChallengeResult.h"
#include "game/level/ContinueUI.h"
#include "game/level/GameOverMessageUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/level/ReadyAndStartUI.h"
#include "game/level/SettingButtonUI.h"
#include "game/level/SettingMenuUI.h"
#include "game/level/TestLevel.h"
#include "game/level/TutorialPages.h"
#include "game/scoring/ChallengeScoreUI.h"
#include "game/scoring/ComboCntrUI.h"
#include "game/scoring/ScoreCircleGaugeUI.h"
#include "game/scoring/ScoreGaugeUI.h"
#include "game/scoring/ScoreGetUI.h"
#include "game/scoring/TextPopAnimation.h"
#include "game/world/Bomb.h"
#include "game/world/EnemyImpactWallEffect.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/HitWallSplash.h"
#include "game/world/OuterWallCell.h"
#include "game/world/PlayFieldArt.h"
#include "game/world/SpriteAnimationEffect.h"
#include "game/world/SpriteFrameAnimator.h"
#include "platform/DataRoot.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiText.h"

namespace rw {

namespace {

// Sorting layers of the play field, back to front. The metaball effect takes the field up to the
// actors as its background, the water and the burst as blob layers, and the rest as its picture.
enum SortLayer : int8_t { kBackground = -1, kGround = 0, kBombs = 1, kActors = 2, kWater = 3, kBurst = 4, kEffects = 5, kHud = 6 };

// A field the scene data may set: its key (the field's own name) and the member it sets. One list
// per component serves reading the data and handing it to each copy of a pooled template; the
// component's constructor keeps the defaults.
template <class Target>
struct Key {
  const char* name;
  // One alternative for each type a tuned field may have. A member of another type, such as a
  // double, does not compile in a key list until its pointer type is added here, and ReadKeys then
  // also needs a SceneData::Read that takes it.
  std::variant<float Target::*, int Target::*, bool Target::*, Color Target::*, Vec3 Target::*, Curve Target::*,
               std::vector<Color> Target::*>
      member;
};
template <class Target>
using Keys = std::vector<Key<Target>>;

// Visits each member pointer with a generic lambda, so the compiler picks the Read that fits the
// field's type. The target has to hold its defaults before the call, since the values are read
// over them.
template <class Target>
void ReadKeys(SceneData& s, const char* section, Target& target, const Keys<Target>& keys) {
  for (const Key<Target>& k : keys) std::visit([&](auto m) { s.Read(section, k.name, target.*m); }, k.member);
}
// Copies the listed fields and nothing else, so object pointers and running state stay each copy's
// own. A tuned field left out of the list keeps its constructor value in every pooled copy,
// whatever the prototype holds.
template <class Target>
void CopyKeys(const Target& from, Target& to, const Keys<Target>& keys) {
  for (const Key<Target>& k : keys) std::visit([&](auto m) { to.*m = from.*m; }, k.member);
}

const Keys<PathPlayer> kPlayerKeys{{"m_touchDownTime", &PathPlayer::m_touchDownTime}, {"_recoveringStaminaSpeed", &PathPlayer::_recoveringStaminaSpeed},
                                   {"_recoveringInfectionSpeed", &PathPlayer::_recoveringInfectionSpeed},
                                   {"_playerDashNums", &PathPlayer::_playerDashNums}, {"_playerDashInterval", &PathPlayer::_playerDashInterval}};
// The text must match the key in the scene data letter for letter, while the member pointer is
// checked by the compiler. Names such as _deadlColor therefore keep their spelling unless the data
// changes with them.
const Keys<OuterWallCell> kWallKeys{{"_normalColor", &OuterWallCell::_normalColor}, {"_warningColor", &OuterWallCell::_warningColor},
                                    {"_dangerColor", &OuterWallCell::_dangerColor}, {"_deadlColor", &OuterWallCell::_deadlColor},
                                    {"_warningTimeRate", &OuterWallCell::_warningTimeRate}, {"_dangerTimeRate", &OuterWallCell::_dangerTimeRate},
                                    {"_addScaleSpeed", &OuterWallCell::_addScaleSpeed}};
const Keys<Bomb> kBombKeys{{"_sinMotionSpeed", &Bomb::_sinMotionSpeed}, {"_sinMotionScale", &Bomb::_sinMotionScale},
                           {"_bombLeadEndY", &Bomb::_bombLeadEndY}, {"_bombFireEndY", &Bomb::_bombFireEndY},
                           {"_rateToMoveLead", &Bomb::_rateToMoveLead}, {"_shakeMagnitude", &Bomb::_shakeMagnitude},
                           {"_scaleBaseMax", &Bomb::_scaleBaseMax}};
const Keys<PathEnemyFactory> kFactoryKeys{{"_reservedEnemyNums", &PathEnemyFactory::_reservedEnemyNums},
                                          {"_quickPathSpeedRate", &PathEnemyFactory::_quickPathSpeedRate},
                                          {"_quickWaitTimeToCreate", &PathEnemyFactory::_quickWaitTimeToCreate},
                                          {"_enemyRandomRadius", &PathEnemyFactory::_enemyRandomRadius}, {"_speedToTime", &PathEnemyFactory::_speedToTime},
                                          {"_enterPathCurve", &PathEnemyFactory::_enterPathCurve}, {"_branchPathCurve", &PathEnemyFactory::_branchPathCurve}};
// Used twice: ReadLevelData fills the prototype through it, and the blue virus template copies the
// same fields onto each virus it makes.
const Keys<PathEnemyBlue> kBlueKeys{{"_wallImpactEffectColor", &PathEnemyBlue::_wallImpactEffectColor},
                                    {"_effectInterval", &PathEnemyBlue::_effectInterval}};
const Keys<PathEnemyBullet> kBulletKeys{{"_blinkColor", &PathEnemyBullet::_blinkColor}, {"_blinkIntervalTime", &PathEnemyBullet::_blinkIntervalTime},
                                        {"_smokePosYOffset", &PathEnemyBullet::_smokePosYOffset}};
const Keys<FlushWater> kWaterKeys{{"_fromScale", &FlushWater::_fromScale}, {"_toScale", &FlushWater::_toScale},
                                  {"_scaleTimeDuration", &FlushWater::_scaleTimeDuration}, {"_alfaDownSpeed", &FlushWater::_alfaDownSpeed},
                                  {"_alfaDownTime", &FlushWater::_alfaDownTime}, {"_addComboTime", &FlushWater::_addComboTime},
                                  {"_scaleCurve", &FlushWater::_scaleCurve}};
// The camera exists once, so Build reads these straight into the component and no prototype is
// kept. The same goes for the player, factory, water, background, gauge, continue and metaball
// lists.
const Keys<GameCamera> kCameraKeys{{"_shakeSpeed", &GameCamera::_shakeSpeed}, {"_shakeStrength", &GameCamera::_shakeStrength},
                                   {"_shakeTRandomStrength", &GameCamera::_shakeTRandomStrength},
                                   {"_shakeDuration", &GameCamera::_shakeDuration}, {"_timeToReduceShaking", &GameCamera::_timeToReduceShaking}};
const Keys<ScoreCircleGaugeUI> kCircleGaugeKeys{{"_gaugeSpeedBase", &ScoreCircleGaugeUI::_gaugeSpeedBase}};
const Keys<ChallengeScoreUI> kChallengeScoreKeys{{"_gaugeSpeedBase", &ChallengeScoreUI::_gaugeSpeedBase},
                                                 {"_maxSpeed", &ChallengeScoreUI::_maxSpeed}};
const Keys<StageBG> kBackgroundKeys{{"_scaleSpeed", &StageBG::_scaleSpeed}, {"_scaleFactor", &StageBG::_scaleFactor}};
const Keys<ContinueUI> kContinueKeys{{"_motionPosDiff", &ContinueUI::_motionPosDiff}, {"_motionSpeed", &ContinueUI::_motionSpeed},
                                     {"_adsProbabiliry", &ContinueUI::_adsProbabiliry},
                                     {"_retryChallengeAdsRatio", &ContinueUI::_retryChallengeAdsRatio}};
// metaballColor is a list in the order of the blob layers, the water first and the burst second,
// and the data replaces the defaults that AddMetaball sets.
const Keys<MetaballCameraEffect2> kMetaballKeys{{"iterations", &MetaballCameraEffect2::iterations}, {"blurSpread", &MetaballCameraEffect2::blurSpread},
                                                {"cutoff", &MetaballCameraEffect2::cutoff}, {"metaballColor", &MetaballCameraEffect2::metaballColor}};

// What the builder reads before it makes anything: the paths and the prototypes whose scene data
// every copy of a pooled template takes.
struct LevelData {
  // Each inner list becomes one path of the wall placer. The path lists start empty, so the ring
  // and the routes come from the scene data alone.
  std::vector<std::vector<Vec3>> wallPaths;
  // The main path is the runner's track; the other three are handed to the enemy factory.
  std::vector<Vec3> mainPath, enterPath, leftPath, rightPath;
  // The prototypes are plain values attached to no scene object. Only their listed fields matter,
  // as the source for CopyKeys.
  OuterWallCell wall;
  Bomb bomb;
  PathEnemyBlue blue;
  PathEnemyBullet bullet;
  // Starts as a copy of the whole palette list. The data may replace it, and Build handles an
  // empty result by tinting the backdrop white.
  std::vector<Color> bgColors{std::begin(Palette::kStageBackgrounds), std::end(Palette::kStageBackgrounds)};
  Vec3 waterPosition{5.6f, -0.6f, 0};
  float waterHeightScale = 3.2f;
  float cleanerRadius = 0.72f;
  int flipNums = 20;
};

std::filesystem::path DataFile() {
  return DataRoot::Data() / "scenes" / "TestLevel.toml";
}

// Fills what the templates need later, so it has to run before the first object is built. The
// remaining sections are read by the builder that makes their component, through the same
// SceneData, and the errors of both are logged together at the end of Build.
void ReadLevelData(SceneData& s, LevelData& d) {
  s.Read("arena", "wall_paths", d.wallPaths);
  s.Read("arena", "main_path", d.mainPath);
  s.Read("arena", "enter_path", d.enterPath);
  s.Read("arena", "left_path", d.leftPath);
  s.Read("arena", "right_path", d.rightPath);
  ReadKeys(s, "wall", d.wall, kWallKeys);
  ReadKeys(s, "bomb", d.bomb, kBombKeys);
  ReadKeys(s, "blue", d.blue, kBlueKeys);
  ReadKeys(s, "bullet", d.bullet, kBulletKeys);
  s.Read("cleaner", "_preservedFlipNums", d.flipNums);
  s.Read("cleaner", "radius", d.cleanerRadius);
  s.Read("water", "position", d.waterPosition);
  s.Read("water", "height_scale", d.waterHeightScale);
  s.Read("background", "_bgColorType", d.bgColors);
}

// The layer is set on top of what PlayFieldArt chooses, and the order counts inside that layer. A
// bomb part at order 0 in kBombs therefore still lies over the decay mark at order 5 in kGround.
SpriteRenderer& AddPlaySprite(World& w, const char* name, Transform* parent, std::string_view region, Vec2 fallback, Color color,
                       int8_t layer, int16_t order, Vec3 at = {}) {
  SpriteRenderer& r = PlayFieldArt::AddSprite(w, name, parent, region, fallback, color, order, at);
  r.sortingLayer = layer;
  return r;
}

// Puts the animator on the sprite's own object and connects the two. No clip starts here: callers
// either chain Play, as the fuse fire does, or leave that to the component that owns the sprite.
SpriteFrameAnimator& Animate(SpriteRenderer& r) {
  auto& a = r.Object().AddComponent<SpriteFrameAnimator>();
  a.renderer = &r;
  return a;
}

// Contacts are filtered by the layer of the object, not by anything set here, so each caller gives
// the object its layer first.
Collider2D& Circle(SceneObject& o, float radius) {
  auto& c = o.AddComponent<Collider2D>();
  c.shape = Collider2D::Shape::Circle;
  c.radius = radius;
  return c;
}

// A pooled one-shot effect playing `clip`.
SpriteAnimationEffect& Effect(World& w, Transform* parent, const char* clip, float frameSeconds, Vec2 fallback, Color fallbackColor,
                              int8_t layer, int16_t order) {
  World::CreationBatch batch(w);
  // The clip name also names the object and its first picture. Drawn art gets plain white, which
  // leaves its colours unchanged; the fallback colour, with its alpha, counts only when the atlas
  // lacks the picture. A missing Virus_Puff, for instance, shows as a white shape at 0.6 alpha.
  const bool drawn = PlayFieldArt::Find(clip) != nullptr;
  SpriteRenderer& r = AddPlaySprite(w, clip, parent, clip, fallback, drawn ? Color{1, 1, 1, 1} : fallbackColor, layer, order);
  Animate(r);
  auto& e = r.Object().AddComponent<SpriteAnimationEffect>();
  e.clip = clip;
  e.frameSeconds = frameSeconds;
  return e;
}

// Makes world-space text rather than canvas text, so the size and position are in play field
// units. Without loaded assets the font pointer keeps its default and the pixel scale counts as 1.
TextRenderer& Text(World& w, const char* name, Transform* parent, Vec3 at, float size, Color color, Font::HAlign align) {
  SceneObject& o = w.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  auto& t = o.AddComponent<TextRenderer>();
  if (GameAssets::IsLoaded()) t.font = &GameAssets::MainFont();
  t.style.size = size;
  // Follows the scale of the loaded art: a pixel scale of 2 gives 200 pixels per unit, so glyphs
  // get the same sharpness as the sprites.
  t.style.pixelsPerUnit = 100 * (GameAssets::IsLoaded() ? GameAssets::PixelScale() : 1.f);
  t.style.color = color;
  t.style.hAlign = align;
  t.style.vAlign = Font::VAlign::Middle;
  // The outline grows with the text, at 9% of its size: a 0.5 label gets 0.045, a 0.8 score 0.072.
  t.style.outlineWidth = size * 0.09f;
  t.style.outlineColor = Palette::kWhite;
  t.style.sortingLayer = kHud;
  // Above the gauge pictures of the same layer, which use orders from -1 to 2. The floating score
  // labels raise theirs to 20.
  t.style.sortingOrder = 10;
  return t;
}

// Shapes meet only where a rule needs their contact.
void ConfigureLayers(ContactWorld& contacts) {
  // Build calls this before it makes any object, so the names are registered by the time the
  // builders pass them to SetLayer. A new layer needs its name here and both array sizes and loop
  // limits raised from 8.
  const char* names[] = {"Default", "Wall", "Player", "Cleaner", "Enemy", "Bullet", "Decay", "Water"};
  int ids[8];
  for (int i = 0; i < 8; ++i) ids[i] = ContactWorld::RegisterLayer(names[i]);
  // Clears every pair first, so that only the list below decides. The inner loop starts at a,
  // which also covers a layer against itself: 8 layers give 36 pairs, and viruses do not collide
  // with each other.
  for (int a = 0; a < 8; ++a)
    for (int b = a; b < 8; ++b) contacts.SetLayersCollide(ids[a], ids[b], false);
  const auto meet = [&](const char* a, const char* b) {
    contacts.SetLayersCollide(ContactWorld::NameToLayer(a), ContactWorld::NameToLayer(b), true);
  };
  // Viruses have no pair with the player: they are caught by the cleaner's wider circle, while
  // bullets meet the player's own body and pass through the cleaner. The flush item is on the
  // Enemy layer too and follows the virus rules.
  meet("Enemy", "Wall");
  meet("Enemy", "Cleaner");
  meet("Enemy", "Water");
  meet("Bullet", "Wall");
  meet("Bullet", "Player");
  meet("Bullet", "Water");
  meet("Cleaner", "Wall");
  // The decay mark has its own layer, so the water front can meet a mark without meeting the wall
  // cell that carries it.
  meet("Decay", "Water");
}

// Builds one cell as a small tree: the box shape on the root, the tile and the decay mark under
// it, and the bomb under the mark. The batch stays open until every part is connected, since the
// cell and the bomb get their pointers only after AddComponent.
OuterWallCell& MakeWallCell(World& w, Transform* parent, const LevelData& d) {
  World::CreationBatch batch(w);
  SceneObject& root = w.CreateObject("WallCell", parent);
  root.SetLayer("Wall");
  auto& box = root.AddComponent<Collider2D>();
  box.shape = Collider2D::Shape::Box;
  // Half sizes, so the shape is 1 by 1. The tile is set to 1.1 and reaches 0.05 past it on each
  // side, which hides seams between neighbouring cells.
  box.halfSize = {0.5f, 0.5f};
  box.isStatic = true;  // cells stay where the wall placer puts them
  SpriteRenderer& tile = AddPlaySprite(w, "Sprite", &root.GetTransform(), "WallCell", {1.04f, 1.04f}, d.wall._normalColor, kGround, 0);
  tile.size = {1.1f, 1.1f};
  SpriteRenderer& mark = AddPlaySprite(w, "Decay", &root.GetTransform(), "Wall_Decay", {0.7f, 0.7f}, Palette::kDecay, kGround, 5);
  // The palette colour is meant for the plain fallback shape; on drawn art it would tint the
  // picture, so it is reset to white.
  if (PlayFieldArt::Find("Wall_Decay")) mark.color = {1, 1, 1, 1};
  mark.Object().SetLayer("Decay");
  Circle(mark.Object(), 0.35f);
  Animate(mark).Play("Wall_Decay", 0.3f, true);
  // A fresh cell shows no decay. The bomb is created under this same object, so its parent starts
  // switched off as well.
  mark.Object().SetActive(false);

  SceneObject& bombObject = w.CreateObject("Bomb", &mark.GetTransform());
  bombObject.GetTransform().SetLocalPosition({0, 0.05f, 0});
  bombObject.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  Transform* b = &bombObject.GetTransform();
  SpriteRenderer& lead = AddPlaySprite(w, "Lead", b, "Bomb_Lead", {0.12f, 0.4f}, Palette::kFuse, kBombs, 0, {0, 0.26f, 0});
  SpriteRenderer& body = AddPlaySprite(w, "Body", b, "Bomb_Body", {0.68f, 0.64f}, Palette::kBombBody, kBombs, 0);
  // Scales multiply down the tree: 0.7 here inside the bomb's 0.8 leaves the body at 0.56 of its
  // own size.
  body.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
  SpriteRenderer& fire = AddPlaySprite(w, "Fire", b, "Bomb_Fire", {0.3f, 0.3f}, Palette::kFire, kBombs, 0, {0, 0.62f, 0});
  Animate(fire).Play("Bomb_Fire", 0.07f, true);
  // One explosion serves two owners: the bomb holds the effect component and the cell holds its
  // scene object. Replacing it means changing both pointers.
  SpriteAnimationEffect& explosion = Effect(w, b, "Explosion", 0.06f, {1.6f, 1.6f}, Palette::kFire, kEffects, 50);
  explosion.SetRealTime(true);
  Bomb& bomb = bombObject.AddComponent<Bomb>();
  // The tuning comes from the shared prototype, so building a pooled cell does not read the scene
  // data again.
  CopyKeys(d.bomb, bomb, kBombKeys);
  bomb._bombLead = &lead.Object();
  bomb._bombFire = &fire.Object();
  bomb._bombBody = &body.Object();
  bomb._bombExplosion = &explosion;

  auto& cell = root.AddComponent<OuterWallCell>();
  CopyKeys(d.wall, cell, kWallKeys);
  cell._explosionSprite = &explosion.Object();
  cell._decaySprite = &mark.Object();
  cell._sprite = &tile.Object();
  cell._spriteRenderer = &tile;
  cell._bomb = &bomb;
  return cell;
}

// Order 5 keeps the splash behind the viruses at 10 and the runner at 20, though all share the
// actors' layer.
HitWallSplash& MakeSplash(World& w, Transform* parent) {
  World::CreationBatch batch(w);
  SpriteRenderer& r = AddPlaySprite(w, "WallSplash", parent, "Wall_Splash", {0.9f, 0.5f}, Palette::kWaterLight, kActors, 5);
  Animate(r);
  return r.Object().AddComponent<HitWallSplash>();
}

// A pooled actor's body: its object on a contact layer with a circle shape, and its sprite among the
// actors (the drawn art, or a soft disc in the fallback colour).
SpriteRenderer& ActorBody(World& w, Transform* parent, const char* name, const char* layer, float radius, const char* region,
                          Vec2 size, Color fallback, int16_t order) {
  SceneObject& o = w.CreateObject(name, parent);
  o.SetLayer(layer);
  Circle(o, radius);
  // Three cases follow. With the region drawn, the art appears in its own colours. With an atlas
  // that lacks the region, a soft disc stands in, tinted with the fallback colour. With no atlas
  // loaded, no region is set by hand and only the tint applies.
  const bool drawn = PlayFieldArt::Find(region) != nullptr;
  auto& r = o.AddComponent<SpriteRenderer>();
  PlayFieldArt::Apply(r, region, size);
  if (!drawn && GameAssets::IsLoaded()) r.SetRegion(PlayFieldArt::Find("SoftCircle"));
  r.color = drawn ? Color{1, 1, 1, 1} : fallback;
  r.sortingLayer = kActors;
  r.sortingOrder = order;
  return r;
}

// The sprite, animator, shape and shared tuning of a virus.
template <class T>
T& MakeVirus(World& w, Transform* parent, const char* name, const char* move, const char* wait, Color fallback) {
  // Works for any type that has the animator, clip and particle members set below. The splash
  // template is assigned under if constexpr, so that branch is dropped for PathEnemyBlue at
  // compile time and the type need not have the member.
  World::CreationBatch batch(w);
  SpriteRenderer& r = ActorBody(w, parent, name, "Enemy", 0.4f, move, {0.8f, 0.8f}, fallback, 10);
  SceneObject& o = r.Object();
  auto& anim = o.AddComponent<SpriteFrameAnimator>();
  anim.renderer = &r;
  T& v = o.AddComponent<T>();
  v._spriteAnimator = &anim;
  v.moveClip = move;
  v.waitClip = wait;
  // Stored, not called: the virus gets a way to make puffs when it needs them. Order 8 puts a puff
  // behind its virus at 10. The lambda captures nothing, so it does not depend on anything local
  // to this call.
  v._startParticlePrefab = [](World& world, Transform* p) -> SpriteAnimationEffect& {
    return Effect(world, p, "Virus_Puff", 0.06f, {0.9f, 0.9f}, Palette::Alpha(Palette::kWhite, 0.6f), kActors, 8);
  };
  // The blue virus settles instead of splashing.
  if constexpr (!std::is_same_v<T, PathEnemyBlue>)
    v._walllImpactSplachPrefab = [](World& world, Transform* p) -> HitWallSplash& { return MakeSplash(world, p); };
  return v;
}

PathEnemyBullet& MakeBullet(World& w, Transform* parent, const PathEnemyBullet& tuned) {
  World::CreationBatch batch(w);
  // The circle of 0.14 is 0.28 across, just inside the 0.3 sprite, so a hit matches what the
  // player sees.
  SpriteRenderer& r = ActorBody(w, parent, "Bullet", "Bullet", 0.14f, "Bullet", {0.3f, 0.3f}, Palette::kBullet, 12);
  SceneObject& o = r.Object();
  auto& b = o.AddComponent<PathEnemyBullet>();
  // Has to come before the blink colour below. The colour from the scene data stays only when the
  // bullet is a plain disc; with drawn art the warm flash replaces it.
  CopyKeys(tuned, b, kBulletKeys);
  b._spriteRenderer = &r;
  if (PlayFieldArt::Find("Bullet")) b._blinkColor = {1, 0.85f, 0.6f, 1};  // a warm flash suits the drawn bullet
  // A child of the bullet, so it travels along, and one order above it at 13.
  b._smokeEffect = &Effect(w, &o.GetTransform(), "Bullet_Smoke", 0.06f, {0.5f, 0.5f}, Palette::kSmoke, kActors, 13);
  return b;
}

// Returned as IPathEnemy because it goes through the same factory slots as the viruses. Being on
// the Enemy layer, it can be caught by the cleaner and can meet the wall and the water.
IPathEnemy& MakeFlushItem(World& w, Transform* parent) {
  World::CreationBatch batch(w);
  SpriteRenderer& r = ActorBody(w, parent, "FlushItem", "Enemy", 0.45f, "FlushItem", {0.9f, 0.9f}, Palette::kWater, 11);
  Animate(r).Play("FlushItem", 0.3f, true);
  return r.Object().AddComponent<PathItemFlush>();
}

// The runner is built once, not pooled, so its own fields are read straight from the scene data.
// Build does not keep the returned reference and later finds the runner by type to give its
// cleaner the score.
PathPlayer& MakePlayer(World& w, SceneData& s, const LevelData& d) {
  World::CreationBatch batch(w);
  SceneObject& o = w.CreateObject("Player");
  o.SetLayer("Player");
  Circle(o, 0.3f);
  auto& p = o.AddComponent<PathPlayer>();
  ReadKeys(s, "player", p, kPlayerKeys);
  p._noJumpPath.SetNodes(d.mainPath);
  // Four afterimages at orders 16 to 19, all under the body at 20 and above the dash picture at
  // 15. They start with alpha 0, so nothing shows until the player raises it.
  for (int i = 0; i < 4; ++i) {
    SpriteRenderer& trail = AddPlaySprite(w, "Trail", &o.GetTransform(), "Player_Move", {0.8f, 0.8f}, {0.8f, 0.8f, 1, 0}, kActors,
                                   static_cast<int16_t>(16 + i));
    p._trailSpriteRenderers.push_back(&trail);
  }
  const bool drawn = PlayFieldArt::Find("Player_Move") != nullptr;
  SpriteRenderer& body = AddPlaySprite(w, "PlayerSprite", &o.GetTransform(), "Player_Move", {0.8f, 0.8f},
                                drawn ? Color{1, 1, 1, 1} : Palette::kPlayerBand, kActors, 20);
  if (!drawn && GameAssets::IsLoaded()) body.SetRegion(PlayFieldArt::Find("SoftCircle"));
  p._playerSpriteRenderer = &body;
  p._spriteAnimator = &Animate(body);
  // Step sounds go through the player's own cue player. The component sits on the body's object,
  // next to the animator that feeds it.
  auto& steps = body.Object().AddComponent<PlayerSprite>();
  steps.cuePlayer = &p.GetCuePlayer();
  // Called for animation frames; the clip is compared at that moment, so PlayerSprite learns
  // whether the frame belongs to the running clip or to another. Both captures refer to components
  // on the body's object, so they last as long as the animator that holds this callback.
  p._spriteAnimator->onFrame = [&steps, anim = p._spriteAnimator](int frame) {
    steps.OnAnimFrame(frame, anim->Clip() == "Player_Move");
  };
  p._playerDashPrefab = [](World& world, Transform* parent) -> PlayerDash& {
    // The dash template can run long after MakePlayer has returned, when the outer batch is
    // closed, so it opens its own.
    World::CreationBatch inner(world);
    SpriteRenderer& r = AddPlaySprite(world, "PlayerDash", parent, "Player_Dash", {0.8f, 0.8f},
                               Palette::Alpha(Palette::kWaterLight, 0.6f), kActors, 15);
    Animate(r);
    return r.Object().AddComponent<PlayerDash>();
  };
  // A child of the runner, so it moves along. Its default radius of 0.72 against the body's 0.3
  // lets viruses be caught before they reach the runner's picture.
  SceneObject& cleanerObject = w.CreateObject("Cleaner", &o.GetTransform());
  cleanerObject.SetLayer("Cleaner");
  Circle(cleanerObject, d.cleanerRadius);
  auto& cleaner = cleanerObject.AddComponent<NicotineCleaner>();
  cleaner._preservedFlipNums = d.flipNums;
  cleaner._flipPrefab = [](World& world, Transform* parent) -> SpriteAnimationEffect& {
    return Effect(world, parent, "Catch_Bubbles", 0.05f, {1.2f, 1.2f}, Palette::Alpha(Palette::kWaterLight, 0.7f), kActors, 30);
  };
  p._cleaner = &cleaner;
  return p;
}

ScoreGetUI& MakeScoreLabel(World& w, Transform* parent) {
  World::CreationBatch batch(w);
  TextRenderer& t = Text(w, "ScoreLabel", parent, {}, 0.5f, Palette::kUiAccent, Font::HAlign::Center);
  t.style.sortingOrder = 20;
  auto& pop = t.Object().AddComponent<TextPopAnimation>();
  pop._text = &t;
  // Readies the glyphs at the largest scale of the pop, so a label does not need them made in the
  // middle of play. Any new character a label may show, such as a plus sign, has to be added to
  // this set.
  t.PrepareGlyphs("-0123456789", pop.LargestScale());
  auto& label = t.Object().AddComponent<ScoreGetUI>();
  label._text = &t;
  label._textAnimator = &pop;
  return label;
}

// The blobs on the play camera. Without support it turns itself off and the layers draw in order.
MetaballCameraEffect2* AddMetaball(SceneObject& cameraObject, SceneData& s) {
  // Counts as on unless the data says otherwise. When off, the component is not added at all and
  // the null result tells Build to skip the opacity hook.
  bool enabled = true;
  s.Read("metaball", "enabled", enabled);
  if (!enabled) return nullptr;
  auto& effect = cameraObject.AddComponent<MetaballCameraEffect2>();
  effect.metaballColor = {Palette::Alpha(Palette::kWater, 0.9f), Palette::kWaterLight};  // the water, the burst
  ReadKeys(s, "metaball", effect, kMetaballKeys);
  // The four ranges cover the sorting layers from -1 to 6 once each: -1 to 2 as background, 3 and
  // 4 as blobs, 5 and 6 on top. A new SortLayer has to keep them free of gaps and overlaps, or its
  // sprites would be missing or drawn twice while the effect runs.
  effect.bgCamera = SpriteBatch::LayerRange(kBackground, kActors);
  effect.metaballCameras = {SpriteBatch::LayerRange(kWater, kWater), SpriteBatch::LayerRange(kBurst, kBurst)};
  effect.mainCamera = SpriteBatch::LayerRange(kEffects, kHud);
  return &effect;
}

// The shared tag lets all play displays be found as one group; the level's canvas carries it too,
// so a new display should be made through here.
SceneObject& GameUI(World& w, const char* name, Vec3 at) {
  SceneObject& o = w.CreateObject(name);
  o.SetTag("GameUI");
  o.GetTransform().SetLocalPosition(at);
  return o;
}

// Builds the displays of both the stage and the challenge without asking which mode is played. It
// opens no batch of its own for them and relies on the one Build holds open around the call.
void MakeHud(World& w, SceneData& s) {
  // Stamina gauge under the ring.
  SceneObject& stamina = GameUI(w, "StaminaGauge", {0, -8.3f, 0});
  AddPlaySprite(w, "Back", &stamina.GetTransform(), "Gauge_StaminaBack", {3.0f, 0.32f}, Palette::kGaugeBack, kHud, 0);
  // The fill starts at -1.45, half of its 2.9 width, which is the left end of the gauge. The plain
  // shape used without art is centred instead, so the line below moves it back to 0.
  SpriteRenderer& fill = AddPlaySprite(w, "Fill", &stamina.GetTransform(), "Gauge_StaminaFill", {2.9f, 0.22f}, Palette::kStamina,
                                kHud, 1, {-1.45f, 0, 0});
  if (!PlayFieldArt::Find("Gauge_StaminaFill")) fill.GetTransform().SetLocalPosition({0, 0, 0});
  AddPlaySprite(w, "Icon", &stamina.GetTransform(), "Gauge_StaminaIcon", {0.5f, 0.5f}, Palette::kStamina, kHud, 2, {-1.85f, 0, 0});
  stamina.AddComponent<StaminaGaugeUI>().fill = &fill;

  // Combo counter, left of the top.
  SceneObject& combo = GameUI(w, "ComboCounter", {-3.4f, 7.9f, 0});
  SpriteRenderer& badge = AddPlaySprite(w, "Badge", &combo.GetTransform(), "UI_ComboBadge", {2.2f, 1.2f}, Palette::kUiPanel, kHud, 0);
  TextRenderer& comboText = Text(w, "Count", &combo.GetTransform(), {0, -0.05f, 0}, 0.7f, Palette::kInk, Font::HAlign::Center);
  auto& comboPop = comboText.Object().AddComponent<TextPopAnimation>();
  comboPop._text = &comboText;
  comboText.PrepareGlyphs("0123456789", comboPop.LargestScale());
  auto& comboUI = combo.AddComponent<ComboCntrUI>();
  comboUI._text = &comboText;
  comboUI._textAnimator = &comboPop;
  comboUI.badge = &badge;

  // Stage: circular gauge with its percentage, and the bar gauge.
  SceneObject& circle = GameUI(w, "ScoreCircleGauge", {3.6f, 7.9f, 0});
  auto& gauge = circle.AddComponent<ScoreCircleGaugeUI>();
  AddPlaySprite(w, "Back", &circle.GetTransform(), "Gauge_CircleBack", {2.4f, 2.4f}, {1, 1, 1, 1}, kHud, -1);
  // 36 beads stand 10 degrees apart. Bead 0 is at 90 degrees, the top, and the angle falls as the
  // index rises, so the ring runs clockwise: bead 9 is at the right, bead 18 at the bottom. The
  // gauge's lists keep this order.
  constexpr int kBeads = 36;
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < kBeads; ++i) {
      const float a = (90 - 360.f * static_cast<float>(i) / kBeads) * kDeg2Rad;
      SpriteRenderer& bead = AddPlaySprite(w, "Bead", &circle.GetTransform(), "SoftCircle", {0.16f, 0.16f}, Palette::kGaugeBack,
                                    kHud, static_cast<int16_t>(ring), {1.0f * FloatMath::Cos(a), 1.0f * FloatMath::Sin(a), 0});
      // Neighbours on the circle of radius 1 are about 0.175 apart, so beads of 0.3 overlap and
      // read as one band.
      bead.size = {0.3f, 0.3f};
      (ring == 0 ? gauge.dstBeads : gauge.currentBeads).push_back(&bead);
      // The second ring lies on the same spots one order higher, so the current score covers the
      // target ring beneath it.
      if (ring == 1) bead.color = Palette::kGaugeFill;
    }
  gauge.dstColor = Palette::Tint(Palette::kGaugeFill, 0.6f);
  gauge.emptyColor = {0, 0, 0, 0};  // the drawn ring shows through
  gauge._blinkColor = Palette::kGaugeBlink;
  // Fixed here: the gauge's key list holds only _gaugeSpeedBase, so the scene data cannot change
  // the blink.
  gauge._blinkSpeed = 6;
  TextRenderer& percent = Text(w, "Percent", &circle.GetTransform(), {}, 0.38f, Palette::Shade(Palette::kGaugeFill, 0.2f),
                               Font::HAlign::Center);
  auto& percentPop = percent.Object().AddComponent<TextPopAnimation>();
  percentPop._text = &percent;
  // Covers a percentage with a decimal, so the point and the percent sign are prepared along with
  // the digits.
  percent.PrepareGlyphs("0123456789.%", percentPop.LargestScale());
  gauge._percentText = &percent;
  gauge._textAnimator = &percentPop;
  ReadKeys(s, "score_gauge", gauge, kCircleGaugeKeys);

  SceneObject& bar = GameUI(w, "ScoreGauge", {-1.0f, 6.75f, 0});
  AddPlaySprite(w, "Back", &bar.GetTransform(), "Gauge_BarBack", {4.8f, 0.4f}, Palette::kGaugeBack, kHud, 0);
  // Here the fill starts at -2.4, the left end of the 4.8 back, not of its own 4.6 width. The
  // plain shape is again centred on the bar.
  SpriteRenderer& barFill = AddPlaySprite(w, "Fill", &bar.GetTransform(), "Gauge_BarFill", {4.6f, 0.26f}, Palette::kGaugeFill, kHud, 1,
                                   {-2.4f, 0, 0});
  if (!PlayFieldArt::Find("Gauge_BarFill")) barFill.GetTransform().SetLocalPosition({});
  bar.AddComponent<ScoreGaugeUI>().fill = &barFill;

  // Challenge: the running score.
  SceneObject& challenge = GameUI(w, "ChallengeScore", {0.9f, 7.9f, 0});
  AddPlaySprite(w, "Panel", &challenge.GetTransform(), "UI_ChallengeScore", {4.4f, 1.2f}, Palette::kUiPanel, kHud, 0);
  TextRenderer& scoreText = Text(w, "Score", &challenge.GetTransform(), {0, -0.05f, 0}, 0.8f, Palette::kInk, Font::HAlign::Center);
  auto& challengeUI = challenge.AddComponent<ChallengeScoreUI>();
  challengeUI._scoreText = &scoreText;
  challengeUI._blinkSpeed = 0.3f;
  ReadKeys(s, "challenge_score", challengeUI, kChallengeScoreKeys);
  // Asks for the full swell, 1 plus the base scale times the curve's peak: a base of 0.5 would
  // need glyphs at 1.5 times the text size.
  scoreText.PrepareGlyphs("0123456789", 1 + challengeUI._scaleAnimiBaseScale);  // its swell curve peaks at 1

  // Score labels.
  SceneObject& labels = GameUI(w, "ScoreGetUIParent", {});
  {
    // Its own batch keeps the new parent component and its template together. No label is made
    // here; MakeScoreLabel is only stored.
    World::CreationBatch batch(w);
    labels.AddComponent<ScoreGetUIParent>()._scoreGetUIPrefab = &MakeScoreLabel;
  }
}

FlushWater& MakeWater(World& w, SceneData& s, const LevelData& d) {
  World::CreationBatch batch(w);
  SceneObject& o = w.CreateObject("FlushWater");
  auto& water = o.AddComponent<FlushWater>();
  // Read first, because the starting scale and the splash's counter scale below are both worked
  // out from _fromScale.
  ReadKeys(s, "water", water, kWaterKeys);
  o.GetTransform().SetLocalPosition(d.waterPosition);
  o.GetTransform().SetLocalScale({water._fromScale, d.waterHeightScale, 1});
  const bool drawn = PlayFieldArt::Find("FlushWater") != nullptr;
  // The water body reaches from -2.56 to 0 in the parent's space. The plain shape is centred, so
  // it is shifted by half its 2.56 width; the drawn art needs no shift.
  SpriteRenderer& body = AddPlaySprite(w, "Water", &o.GetTransform(), "FlushWater", {2.56f, 5.12f}, Palette::Alpha(Palette::kWater, 0.85f),
                                kWater, 0, drawn ? Vec3{} : Vec3{-1.28f, 0, 0});
  if (drawn) body.color = Palette::Alpha(Palette::kWhite, 0.92f);
  SpriteRenderer& splash = AddPlaySprite(w, "Splash", &o.GetTransform(), "FlushWater_Splash", {0.8f, 5.12f}, Palette::kFoam, kEffects, 1,
                                  {-2.56f, 0, 0});
  // Cancels the parent's horizontal scale so that the foam is not squeezed: with _fromScale at 0.5
  // the splash gets 2, and 0.5 times 2 is 1. This needs a _fromScale other than 0.
  splash.GetTransform().SetLocalScale({1 / water._fromScale, 1, 1});
  Animate(splash).Play("FlushWater_Splash", 0.08f, true);
  // Only the leading edge carries a shape, not the whole body, so things are hit when the front
  // passes them.
  splash.Object().SetLayer("Water");
  auto& front = splash.Object().AddComponent<Collider2D>();
  front.shape = Collider2D::Shape::Box;
  // 2.56 is half the sprite's height of 5.12, and the height scale is multiplied in by hand. With
  // the default 3.2 the shape reaches 8.192 up and down.
  front.halfSize = {0.3f, 2.56f * d.waterHeightScale};
  water._watereRenderer = &body;
  water._splashRenderer = &splash;
  water._splashSprite = &splash.GetTransform();
  water.frontShape = &front;
  // Sits on the object that has the shape and points back to the water on the parent, which links
  // the front's contacts to it.
  splash.Object().AddComponent<FlushWaterFront>().water = &water;
  return water;
}

// The level manager with its pools' templates and the play screen's UI: stage caption, continue
// counter, banner, tutorial pages, continue screen, challenge result and the white-out.
TestLevel& MakeLevel(World& w, SceneData& s, const LevelData& d, SpriteRenderer& bg) {
  // The order of creation is also the stacking order on this canvas, so moving a Create call
  // changes what covers what.
  UiCanvas& canvas = UiFactory::Canvas(w, "LevelUI", 2);
  SceneObject& ui = canvas.Object();
  ui.SetTag("GameUI");
  // Clear of the bottom edge (a phone's rounded corners and home bar) and under the stamina gauge.
  UiText& stage = UiFactory::Text(ui, "StageText", "", 46, Palette::kInk, UiRect::Anchor::Bottom, {0, 26}, {900, 70});
  stage.outlineWidth = 4;
  stage.outlineColor = Palette::kWhite;
  // Held to the bottom edge like the pause button (level with it, 38 px in from the edge), so a taller
  // screen moves it down off the ring with its neighbours.
  PlayerContinueNumUI& continues = PlayerContinueNumUI::Create(ui, {-38, 45.5f}, UiRect::Anchor::BottomRight);
  continues.GetTransform().SetLocalScale({0.75f, 0.75f, 1});
  ReadyAndStartUI& readyAndStart = ReadyAndStartUI::Create(ui);
  GameOverMessageUI::Create(ui);
  // The pause button's place comes before the menu, so the menu's dimmed backdrop covers it.
  SceneObject& pauseSlot = UiFactory::Group(ui, "PauseButtonSlot", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  // The button needs the menu at its creation but has to lie beneath it. The empty slot solves
  // this: slot first, menu second, button into the slot last.
  SettingMenuUI& menu = SettingMenuUI::Create(ui);
  SettingButtonUI& pause = SettingButtonUI::Create(pauseSlot, menu);
  pause.Object().GetComponent<UiRect>()->Place(UiRect::Anchor::BottomLeft, {30, 20}, {150, 150});
  // Made after the stage caption, counter and menu but before the tutorial, continue screen,
  // notice and result, so it stacks between those two groups.
  FaderUI::Create(ui);

  SceneObject& levelObject = w.CreateObject("TestLevel");
  auto& level = levelObject.AddComponent<TestLevel>();
  level._bgImage = &bg;
  level._bgColorType = d.bgColors;
  level._stageText = &stage;
  level._playerContinueNumUI = &continues;
  level._readyAndStartUI = &readyAndStart;
  // The pages report back through a reference to the level, so the level component has to exist
  // before they are made.
  level.tutorial = &TutorialPages::Create(ui, [&level] { level.OnFinishTutorial(); });
  ReadKeys(s, "continue", ContinueUI::Create(ui), kContinueKeys);
  // Made before the challenge result, which takes it by reference to show its messages.
  NoticeMessageUI& notice = NoticeMessageUI::Create(ui);
  level.challengeResult = &ChallengeResult::Create(ui, notice);
  level._explosion3Prefab = [](World& world, Transform* parent) -> SpriteAnimationEffect& {
    SpriteAnimationEffect& e = Effect(world, parent, "Explosion", 0.06f, {1.6f, 1.6f}, Palette::kFire, kHud, 40);
    e.SetRealTime(true);
    // Enlarges the same clip that the bombs use, at 2.5 times the size. In kHud at order 40 it
    // also covers the score labels at 20.
    e.GetTransform().SetLocalScale({2.5f, 2.5f, 1});
    return e;
  };
  level._playerDeadEffectPrefab = [](World& world, Transform* parent) -> SceneObject& {
    // Soft discs: through the metaball effect they burst out of one drop and part.
    SpriteRenderer& r = AddPlaySprite(world, "PlayerDeadPiece", parent, "SoftCircle", {0.4f, 0.4f}, Palette::kWaterLight,
                                      kBurst, 5);
    // Kept in kBurst, which the metaball effect reads as its second blob layer. Any other layer
    // would draw the pieces as separate discs.
    r.size = {0.7f, 0.7f};
    return r.Object();
  };
  return level;
}

}  // namespace

// Assembles the play scene in a fixed order: data and contact layers first, then the essentials,
// then the objects, and last the links between them. The water, the cleaner and the level's score
// meet only at the end because each is made by a different builder.
void TestLevelScene::Build(World& world) {
  SceneData s(DataFile());
  // Shared rather than local because the wall, yellow and blue templates keep running after Build
  // returns. Each captures its own copy of the pointer, and the data lives until the last template
  // is gone.
  const auto shared = std::make_shared<LevelData>();
  LevelData& d = *shared;
  ReadLevelData(s, d);
  ConfigureLayers(world.Contacts());

  // Play's busiest moment, a wall death with every bomb going off, runs about a hundred at once.
  world.Sequences().Reserve(256);
  SceneEssentials::Create(world);
  // The controller outlives a scene, so a flush cut short by leaving play would otherwise still be
  // marked as running in the next one.
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_isFlushing = false;

  // Opened after the essentials, since the controller has to be reachable on the line above. It
  // stays open to the end of Build, so the links made last still fall inside it.
  World::CreationBatch batch(world);
  SceneObject& bg = world.CreateObject("StageBackground");
  auto& bgSprite = bg.AddComponent<SpriteRenderer>();
  PlayFieldArt::Apply(bgSprite, "StageBG_Tile", {1, 1});
  bgSprite.size = {12, 21};
  // front() on an empty list is undefined, so a data file with no colours gives white instead.
  bgSprite.color = d.bgColors.empty() ? Color{1, 1, 1, 1} : d.bgColors.front();
  bgSprite.sortingLayer = kBackground;
  bgSprite.sortingOrder = -100;
  ReadKeys(s, "background", bg.AddComponent<StageBG>(), kBackgroundKeys);

  auto& camera = world.CreateObject("GameCamera").AddComponent<GameCamera>();
  ReadKeys(s, "camera", camera, kCameraKeys);
  // May be null when the data turns the effect off; it is used once more below, after the water
  // exists.
  MetaballCameraEffect2* metaball = AddMetaball(camera.Object(), s);

  SceneObject& placerObject = world.CreateObject("WallPlacer");
  auto& placer = placerObject.AddComponent<EntityPlacerBelongPath>();
  for (const auto& nodes : d.wallPaths) placer._path.emplace_back(nodes);
  // Takes the shared data by value; a reference to the local would dangle once the placer builds
  // cells after this function.
  placer._prefab = [shared](World& w, Transform* parent) -> OuterWallCell& { return MakeWallCell(w, parent, *shared); };

  MakePlayer(world, s, d);
  MakeHud(world, s);

  SceneObject& factoryObject = world.CreateObject("EnemyFactory");
  auto& factory = factoryObject.AddComponent<PathEnemyFactory>();
  ReadKeys(s, "factory", factory, kFactoryKeys);
  factory._enterPath.SetNodes(d.enterPath);
  factory._leftPath.SetNodes(d.leftPath);
  factory._rightPath.SetNodes(d.rightPath);
  // The slots are red, yellow, blue and flush item, the order in which FillProbe lists the counts
  // too. Each returns the common IPathEnemy, so the factory needs no concrete type.
  factory.prefabs[0] = [](World& w, Transform* p) -> IPathEnemy& {
    return MakeVirus<PathEnemyRed>(w, p, "RedVirus", "RedVirus_Move", "RedVirus_Wait", Palette::kRedVirus);
  };
  factory.prefabs[1] = [shared](World& w, Transform* p) -> IPathEnemy& {
    auto& v = MakeVirus<PathEnemyYellow>(w, p, "YellowVirus", "YellowVirus_Move", "YellowVirus_Wait", Palette::kYellowVirus);
    // The pointer is captured again by the inner lambda, because bullets are made later than the
    // virus and need the tuned prototype then.
    v._bulletPrefab = [shared](World& world, Transform* parent) -> PathEnemyBullet& {
      return MakeBullet(world, parent, shared->bullet);
    };
    return v;
  };
  factory.prefabs[2] = [shared](World& w, Transform* p) -> IPathEnemy& {
    auto& v = MakeVirus<PathEnemyBlue>(w, p, "BlueVirus", "BlueVirus_Move", "BlueVirus_Wait", Palette::kBlueVirus);
    // Runs inside the template, so each new blue virus gets the tuning, not only the first.
    CopyKeys(shared->blue, v, kBlueKeys);
    v._wallImpactEffectPrefab = [](World& world, Transform* parent) -> EnemyImpactWallEffect& {
      World::CreationBatch inner(world);
      SpriteRenderer& r = AddPlaySprite(world, "ImpactRing", parent, "Impact_Ring", {1.2f, 1.2f}, {1, 1, 1, 1}, kActors, 6);
      return r.Object().AddComponent<EnemyImpactWallEffect>();
    };
    return v;
  };
  factory.prefabs[3] = [](World& w, Transform* p) -> IPathEnemy& { return MakeFlushItem(w, p); };

  // Kept as a reference because the opacity hook reads the alpha of its renderer whenever it is
  // asked, and the score is connected to it after the level exists.
  FlushWater& water = MakeWater(world, s, d);
  // The water fades out as a whole rather than shrinking under the cut-off.
  if (metaball) metaball->metaballOpacity = {[&water] { return water._watereRenderer->color.a; }};
  TestLevel& level = MakeLevel(world, s, d, bgSprite);
  water._scene = &level.Score();
  // Looked up by type since MakePlayer's result is not kept. Both checks let the scene be built
  // even when the runner or its cleaner is absent.
  if (PathPlayer* player = world.FindObjectOfType<PathPlayer>())
    if (player->Cleaner()) player->Cleaner()->_score = &level.Score();
  // Logged last, because the player, HUD, water and level builders were still reading. An error
  // does not stop the build.
  for (const std::string& e : s.Errors()) Log::Error(e);
}

// Writes the state of play into the probe. Without a level nothing is added; after that each group
// depends on its own object, so a reader must expect missing keys rather than null values.
void TestLevelScene::FillProbe(nlohmann::ordered_json& probe) {
  World& world = World::Current();
  TestLevel* level = world.FindObjectOfType<TestLevel>();
  if (!level) return;
  probe["mode"] = SceneHandoff::IsChallenge() ? "challenge" : "stage";
  probe["score"] = level->Score().Score();
  probe["combo"] = level->Score().Combo();
  probe["clearScore"] = level->Score().ClearScore();
  // Cut to a whole number: a shown 12.9 is reported as 12. The gauge score on the next line is
  // passed on uncut.
  if (const auto* shown = world.FindObjectOfType<ChallengeScoreUI>()) probe["shownScore"] = static_cast<int>(shown->ShownScore());
  if (const auto* gauge = world.FindObjectOfType<ScoreCircleGaugeUI>()) probe["gaugeScore"] = gauge->ShownScore();
  probe["_hasGameOverStarted"] = level->HasGameOverStarted();
  probe["_hasGameClearStarted"] = level->HasGameClearStarted();
  probe["started"] = level->HasStarted();
  probe["cycleTimer"] = level->CycleTimer();
  if (const ContinueUI* continueUI = level->GetContinueUI()) probe["continueShown"] = continueUI->IsShown();
  if (const SettingMenuUI* pause = world.FindObjectOfType<SettingMenuUI>()) probe["pauseMenu"] = pause->IsShown();
  if (const TutorialPages* tutorial = world.FindObjectOfType<TutorialPages>()) {
    const SceneObject* page = tutorial->ShowingPage();
    // An empty string means that the tutorial exists but shows no page; a missing key means that
    // there is no tutorial.
    probe["tutorialPage"] = page ? page->Name() : std::string();
  }
  if (const ChallengeResult* result = world.FindObjectOfType<ChallengeResult>()) {
    probe["notice"] = result->NoticeText();
    // The same state twice, as a number and as its name, so the two cannot disagree.
    probe["submissionState"] = static_cast<int>(result->CurrentState());
    probe["challengeScoreProcessState"] = ChallengeScoreProcess::StateName(result->CurrentState());
    probe["submitted"] = result->SubmittedCount();
    probe["rankingShown"] = result->IsBoardShown();
  }
  // The runner's own fields only while it is on the field: a burst takes it off until the retry.
  if (const PathPlayer* player = world.FindObjectOfType<PathPlayer>()) {
    probe["state"] = static_cast<int>(player->GetState());
    probe["stamina"] = player->Stamina();
    probe["isSpeedUp"] = player->IsSpeedUp();
    probe["isReverse"] = player->IsReverse();
    probe["isDead"] = player->IsDead();
    probe["loopFraction"] = player->LoopFraction();
  }
  if (const PathEnemyFactory* factory = world.FindObjectOfType<PathEnemyFactory>()) {
    using Enemy = SUniqueGameController::Enemy;
    // The library turns a list of pairs that begin with strings into an object, here with one
    // count per kind.
    probe["active"] = {{"red", factory->ActiveCount(Enemy::Red)},
                       {"yellow", factory->ActiveCount(Enemy::Yellow)},
                       {"blue", factory->ActiveCount(Enemy::Blue)},
                       {"flush", factory->ActiveCount(Enemy::Item_Flush)}};
  }
  if (const EntityPlacerBelongPath* walls = world.FindObjectOfType<EntityPlacerBelongPath>()) {
    // Created as an array on purpose: a default value would be null, so a placer without cells
    // would report null instead of an empty list.
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (const OuterWallCell* cell : walls->AllWalls()) states.push_back(static_cast<int>(cell->GetState()));
    probe["walls"] = std::move(states);
  }
}

}  // namespace rw
