// The game's one palette: every colour the drawn art and the default scene colours use.
#pragma once

#include "engine/Vector.h"

namespace rw {

class Palette {
 public:
  // Mixing helpers: towards black, towards white, and a new alpha.
  static constexpr Color Shade(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }
  static constexpr Color Tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
  }
  static constexpr Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
  // The soft outline of a filled shape: a deep shade of its own colour, never pure black.
  static constexpr Color OutlineOf(Color c) { return Shade(c, 0.55f); }

  // Neutrals.
  static constexpr Color kWhite = Color::Hex(0xffffff);
  static constexpr Color kInk = Color::Hex(0x2b3a67);        // eyes, text outlines, deepest shade
  static constexpr Color kInkSoft = Color::Hex(0x5a6a94);
  static constexpr Color kCheek = Color::Hex(0xff8fa3, 0.75f);
  static constexpr Color kShadow = Color::Hex(0x2b3a67, 0.22f);
  static constexpr Color kGreyMid = Color::Hex(0xc3cad6);

  // Water, the game's signature colour family (logo, flush, bubbles, cleaner).
  static constexpr Color kWaterDeep = Color::Hex(0x1f7ae0);
  static constexpr Color kWater = Color::Hex(0x35b8f2);
  static constexpr Color kWaterLight = Color::Hex(0x9be7ff);
  static constexpr Color kFoam = Color::Hex(0xeafcff);
  static constexpr Color kSparkle = Color::Hex(0xfff6b0);

  // Characters: saturated and cute.
  static constexpr Color kRedVirus = Color::Hex(0xff5a6e);
  static constexpr Color kYellowVirus = Color::Hex(0xffc928);
  static constexpr Color kBlueVirus = Color::Hex(0x5b7cff);
  static constexpr Color kPlayerBody = Color::Hex(0xf4fbff);
  static constexpr Color kPlayerBand = Color::Hex(0x21c7c0);
  static constexpr Color kBullet = Color::Hex(0xffb020);
  static constexpr Color kBulletBlink = Color::Hex(0xfff3c4);

  // Wall health, the colours the renderer tints the white wall tile with.
  static constexpr Color kWallNormal = Color::Hex(0x9fe3d6);
  static constexpr Color kWallWarning = Color::Hex(0xffe06b);
  static constexpr Color kWallDanger = Color::Hex(0xff8a5b);
  static constexpr Color kWallDead = Color::Hex(0x6b5b7b);
  static constexpr Color kDecay = Color::Hex(0x8e5fb8);      // the grime of the decay mark

  // Bomb and explosion.
  static constexpr Color kBombBody = Color::Hex(0x3d4a7a);
  static constexpr Color kFuse = Color::Hex(0xc89b6a);
  static constexpr Color kFire = Color::Hex(0xff9a2e);
  static constexpr Color kFireCore = Color::Hex(0xfff1a8);
  static constexpr Color kSmoke = Color::Hex(0xcfc6e0);

  // UI.
  static constexpr Color kUiPanel = Color::Hex(0xffffff, 0.92f);
  static constexpr Color kUiAccent = Color::Hex(0xff7eb3);
  static constexpr Color kGaugeBack = Color::Hex(0xdbe4f0);
  static constexpr Color kGaugeFill = Color::Hex(0x35d0a5);
  static constexpr Color kGaugeBlink = Color::Hex(0xfff36b);
  static constexpr Color kStamina = Color::Hex(0x4fd1ff);

  // Pale, calm stage backgrounds: one per stage background type, then the challenge cycle's.
  static constexpr Color kStageBackgrounds[] = {
      Color::Hex(0xe3f6fb),  // lagoon
      Color::Hex(0xe6f8ea),  // mint
      Color::Hex(0xfdf0e2),  // peach
      Color::Hex(0xefe9fb),  // lavender
  };
  static constexpr Color kChallengeBackgrounds[] = {
      Color::Hex(0xe0f0ff),  // sky
      Color::Hex(0xfff5d9),  // lemon
      Color::Hex(0xfde7ef),  // blossom
      Color::Hex(0xe4f7f3),  // seafoam
      Color::Hex(0xece8ff),  // dusk
  };
};

}  // namespace rw
