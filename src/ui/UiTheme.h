// The UI's default look: font, the rounded and white sprite regions, colours and sizes. The game
// fills it from its own assets and palette at start-up; widgets read it when they are made.
#pragma once

#include "engine/Vector.h"
#include "render/Sprite.h"

namespace rw {

class Font;

struct UiTheme {
  Font* font = nullptr;
  const AtlasRegion* roundRect = nullptr;  // white rounded rectangle, sliced by roundBorder
  float roundBorder = 32;                  // its corner size in design pixels
  const AtlasRegion* circle = nullptr;     // white disc
  const AtlasRegion* ring = nullptr;       // white ring (radial gauges; the disc when unset)

  Color panel = Color::Hex(0xffffff, 0.92f);
  Color ink = Color::Hex(0x2b3a67);
  Color inkSoft = Color::Hex(0x5a6a94);
  Color accent = Color::Hex(0xff7eb3);
  Color primary = Color::Hex(0x35b8f2);
  Color track = Color::Hex(0xdbe4f0);
  Color fill = Color::Hex(0x35d0a5);
  Color disabled = Color::Hex(0xc3cad6);
  Color textOnButton = Color::Hex(0xffffff);

  float textSize = 48;
  float buttonHeight = 140;
  // Smallest touch target side in design pixels: 48 dp on a phone 360 dp wide showing the
  // 1080-wide canvas (3 design pixels per dp). Hit areas of controls grow to at least this.
  static constexpr float kMinTouchTarget = 144;

  static UiTheme& Default();
};

}  // namespace rw
