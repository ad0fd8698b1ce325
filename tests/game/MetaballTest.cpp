// The metaball effects on real GL targets: nearby blobs merge into one tinted shape between the
// background and the main picture, the UI stays on top, and without support the blobs draw plain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/effects/MetaballCameraEffect2.h"
#include "game/effects/MetaballCameraEffect3.h"
#include "render/OffscreenGl.h"
#include "render/Renderer.h"
#include "support/ReviewShots.h"

namespace rw {
namespace {

constexpr int kW = 1080, kH = 1920;
constexpr int8_t kBgLayer = -50, kMainLayer = 0, kBlobLayerA = 10, kBlobLayerB = 11, kUiLayer = 50;
const Color kBg = Color::Hex(0xe8f4f8), kBlobA = Color::Hex(0x3aa0e0), kBlobB = Color::Hex(0xf0a030);
const Color kMain = Color::Hex(0x202020), kUi = Color::Hex(0xff00ff);

// Blob sprites fade out over their whole radius; what passes the cut-off is a disc of about 85 px,
// so the two at 230 px show a 60 px gap that their summed fringes fill. One more stands far away.
constexpr float kRadius = 160;
const Vec2 kLeft{425, 1200}, kRight{655, 1200}, kLone{540, 500};
const Vec2 kGap{540, 1200};

class MetaballTest : public test::OffscreenGl {
 protected:
  void SetUp() override {
    Time::Reset();
    ASSERT_TRUE(_renderer.Init());
    // A soft disc, as blob art is drawn: opaque centre, fading to nothing at the rim.
    const int size = 128;
    std::vector<uint8_t> disc(size * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f) / (size / 2.f);
        disc[size_t(y * size + x)] = uint8_t(std::clamp(1 - d, 0.f, 1.f) * 255);
      }
    _disc.Create(size, size, Texture::Format::Coverage8, disc.data());
    _discRegion.texture = _disc.Id();
    _discRegion.size = {float(size), float(size)};
  }

  template <class Effect>
  Effect& AddEffect(std::vector<int8_t> blobLayers) {
    Effect& effect = _world.CreateObject("camera").AddComponent<Effect>();
    effect.bgCamera = SpriteBatch::LayerRange(kBgLayer, kBgLayer);
    effect.mainCamera = SpriteBatch::LayerRange(kMainLayer, kMainLayer);
    for (int8_t layer : blobLayers) effect.metaballCameras.push_back(SpriteBatch::LayerRange(layer, layer));
    return effect;
  }

  void Quad(Vec2 at, Vec2 size, Color color, int8_t layer, const AtlasRegion* region = nullptr) {
    Sprite s;
    s.region = region;
    s.position = at;
    s.size = size;
    s.color = color;
    s.sortingLayer = layer;
    s.view = Renderer::kScreenView;
    _renderer.Batch().Draw(s);
  }

  // One frame as the game draws it: scene queued, world effect, the rest, overlays.
  std::vector<uint8_t> Frame(const char* shot = nullptr) {
    _world.Step();
    _renderer.BeginFrame(kW, kH, Color(0, 0, 0, 1));
    Quad({kW / 2.f, kH / 2.f}, {float(kW), float(kH)}, kBg, kBgLayer);
    const Color blobA(kBlobA.r, kBlobA.g, kBlobA.b, _blobAlpha);
    Quad(kLeft, {2 * kRadius, 2 * kRadius}, blobA, kBlobLayerA, &_discRegion);
    Quad(kRight, {2 * kRadius, 2 * kRadius}, blobA, kBlobLayerA, &_discRegion);
    Quad(kLone, {2 * kRadius, 2 * kRadius}, kBlobB, kBlobLayerB, &_discRegion);
    Quad(kLone, {60, 60}, kMain, kMainLayer);        // the main picture in front of the blob
    Quad({540, 1700}, {200, 100}, kUi, kUiLayer);    // UI, drawn after the effect
    ScreenEffects::RenderWorld(_renderer);
    _renderer.EndFrame();
    ScreenEffects::RenderOverlays(_renderer);
    if (shot) test::KeepShot(shot, [this](const std::string& path) { return _renderer.Screenshot(path); });
    return Screenshot::ReadPixels(kW, kH);
  }

  static bool Is(const std::vector<uint8_t>& px, Vec2 at, Color c, int tolerance) {
    return Near(At(px, kW, kH, int(at.x), int(at.y)), int(c.r * 255), int(c.g * 255), int(c.b * 255), tolerance);
  }

  float _blobAlpha = 1;  // of the sprites on blob layer A
  World _world;
  Renderer _renderer;
  Texture _disc;
  AtlasRegion _discRegion;
};

TEST_F(MetaballTest, TintedLayersMergeBetweenBackgroundAndPicture) {
  auto& effect = AddEffect<MetaballCameraEffect2>({kBlobLayerA, kBlobLayerB});
  effect.metaballColor = {Color::Hex(0x40c0a0), Color::Hex(0xc04080)};
  auto px = Frame("metaball2.png");
  ASSERT_TRUE(effect.IsSupported());
  EXPECT_TRUE(Is(px, kGap, effect.metaballColor[0], 40)) << "the two near blobs join";
  EXPECT_TRUE(Is(px, kLeft, effect.metaballColor[0], 40));
  EXPECT_TRUE(Is(px, {kLeft.x - 125, kLeft.y}, kBg, 3)) << "the faint fringe outside is cut away";
  EXPECT_TRUE(Is(px, {kLone.x + 50, kLone.y}, effect.metaballColor[1], 40));
  EXPECT_TRUE(Is(px, kLone, kMain, 3)) << "the main picture is in front";
  EXPECT_TRUE(Is(px, {100, 100}, kBg, 3)) << "background behind";
  EXPECT_TRUE(Is(px, {540, 1700}, kUi, 3)) << "UI on top";
  // A steady frame reuses the pooled targets.
  const size_t pooled = ScreenEffects::Targets().Size();
  Frame();
  EXPECT_EQ(ScreenEffects::Targets().Size(), pooled);

  // Disabling drops the shared blur material; enabled again, the next frame makes a new one.
  EXPECT_TRUE(MetaballCameraEffect::HasBlurMaterial());
  effect.SetEnabled(false);
  EXPECT_FALSE(MetaballCameraEffect::HasBlurMaterial());
  EXPECT_FALSE(ScreenEffects::HasWorldEffect());
  effect.SetEnabled(true);
  px = Frame();
  EXPECT_TRUE(MetaballCameraEffect::HasBlurMaterial());
  EXPECT_TRUE(Is(px, kGap, effect.metaballColor[0], 40));
}

TEST_F(MetaballTest, AFadingLayerKeepsItsShapeAndFadesItsTint) {
  auto& effect = AddEffect<MetaballCameraEffect2>({kBlobLayerA});
  effect.metaballColor = {kBlobA};
  effect.metaballOpacity = {[this] { return _blobAlpha; }};
  const auto mix = [](Color a, Color b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k);
  };
  for (float alpha : {1.f, 0.4f, 0.f}) {
    SCOPED_TRACE(alpha);
    _blobAlpha = alpha;
    const auto px = Frame();
    ASSERT_TRUE(effect.IsSupported());
    EXPECT_TRUE(Is(px, kGap, mix(kBg, kBlobA, alpha), 12)) << "still joined, at the sprites' opacity";
    EXPECT_TRUE(Is(px, kLeft, mix(kBg, kBlobA, alpha), 12));
    EXPECT_TRUE(Is(px, {kLeft.x - 125, kLeft.y}, kBg, 3));
  }
}

TEST_F(MetaballTest, SingleLayerKeepsTheSpriteColours) {
  AddEffect<MetaballCameraEffect3>({kBlobLayerA});
  auto px = Frame("metaball3.png");
  EXPECT_TRUE(Is(px, kGap, kBlobA, 30));
  EXPECT_TRUE(Is(px, kLeft, kBlobA, 30));
  EXPECT_TRUE(Is(px, {kLeft.x - 125, kLeft.y}, kBg, 3));
  // A layer no camera takes draws plain: the soft sprite over the background.
  const float a = 1 - 50 / kRadius;
  const Color plain(kBg.r * (1 - a) + kBlobB.r * a, kBg.g * (1 - a) + kBlobB.g * a, kBg.b * (1 - a) + kBlobB.b * a);
  EXPECT_TRUE(Is(px, {kLone.x + 50, kLone.y}, plain, 8));
  EXPECT_TRUE(Is(px, {100, 100}, kBg, 3));
}

TEST_F(MetaballTest, WithoutSupportTheEffectTurnsOffAndBlobsDrawPlain) {
  auto& effect = AddEffect<MetaballCameraEffect2>({kBlobLayerA});
  effect.cutOutBlendMaterial = "no-such-shader.frag";
  test::ErrorCapture quiet;
  auto px = Frame();
  EXPECT_FALSE(effect.IsSupported());
  EXPECT_FALSE(effect.Enabled());
  EXPECT_FALSE(ScreenEffects::HasWorldEffect());
  EXPECT_FALSE(Is(px, kGap, kBlobA, 30)) << "no merging: only faint fringes meet";
  EXPECT_TRUE(Is(px, {kLeft.x + 2, kLeft.y}, kBlobA, 6)) << "the blob sprite itself";
}

TEST(MetaballPassTest, ConeOffsetsGrowBySpread) {
  const float expected[] = {0.5f, 1.1f, 1.7f};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(MetaballCameraEffect::FourTapOffset(k, 0.6f), expected[k], 1e-6f);
}

}  // namespace
}  // namespace rw
