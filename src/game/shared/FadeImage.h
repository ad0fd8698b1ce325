// The screen fade: a full-screen image drawn over everything with its own shader, shaped by a wipe
// mask; its coverage runs from 0 (clear) to 1 (covered), and PlayFade animates it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "render/ScreenEffects.h"
#include "render/Texture.h"

namespace rw {

class FullscreenPass;

class FadeImage : public Component, public ScreenEffect {
 public:
  // What the fade's shader receives.
  struct Material {
    const Texture* maskTex = nullptr;  // "_MaskTex"
    Color color{0, 0, 0, 1};           // "_Color"
    float range = 1;                   // "_Range": 1 - coverage
  };

  FadeImage();
  ~FadeImage() override;

  // Scene data. A null mask uses the built-in wipe, drawn on first use.
  const Texture* maskTexture = nullptr;
  float cutoutRange = 0;
  Color color = Color::Hex(0x1d2a3a);

  float Range() const { return cutoutRange; }
  void SetRange(float range);
  void UpdateMaskCutout(float range);
  void UpdateMaskTexture(const Texture* texture);

  // Coverage from org to dst over duration seconds (game or real time), then onCompleted one frame
  // after the last step. Run it with StartSequence on any component.
  Sequence PlayFade(float duration, float org, float dst, bool isScaledTime, std::function<void()> onCompleted);

  bool IsImageEnabled() const { return _imageEnabled; }
  // Held off, the fade draws nothing whatever its coverage, which it keeps (an advert is shown).
  void SetHeldOff(bool heldOff) { _heldOff = heldOff; }
  const Material& GetMaterial() const { return _material; }

  // The built-in wipe: soap bubbles swelling in a diagonal sweep; one coverage byte per pixel, rows top
  // to bottom, values rising towards the bottom-right so that corner covers first.
  static std::vector<uint8_t> DrawWipeMask(int width, int height);

  Stage EffectStage() const override { return Stage::Overlay; }
  void RenderImage(Renderer& renderer, const RenderTarget* picture) override;

 protected:
  void OnStart() override { UpdateMaskTexture(maskTexture); }
  void OnEnable() override { ScreenEffects::Add(this); }
  void OnDisable() override { ScreenEffects::Remove(this); }
  void OnDestroy() override;

 private:
  bool EnsurePass();

  Material _material;
  bool _imageEnabled = false;
  bool _heldOff = false;
  std::unique_ptr<FullscreenPass> _pass;
  bool _passFailed = false;
  Texture _builtInMask;
};

}  // namespace rw
