// The front end's shared look: the UI theme filled from the game's art and font, the pale screen
// backdrop with drifting bubbles, the header ribbon and the big rounded buttons every screen uses.
#pragma once

#include <string>
#include <string_view>

#include "engine/Vector.h"
#include "ui/UiRect.h"

namespace rw {

class SceneObject;
class UiButton;
class UiCanvas;
class UiImage;
class UiText;
class World;

class FrontendKit {
 public:
  using Anchor = UiRect::Anchor;

  // Button colours of the menus, in the order the screens hand them out.
  static constexpr Color kButtonColors[] = {Color::Hex(0x35b8f2), Color::Hex(0xff7eb3), Color::Hex(0x35d0a5),
                                            Color::Hex(0xffb84d)};
  static constexpr Color kBackColor = Color::Hex(0x8a97b8);
  static constexpr Color kBackdropColor = Color::Hex(0xdff3f7);

  // Theme font and sprites from the game's assets (once; harmless without art).
  static void PrepareTheme();
  static UiCanvas& Canvas(World& world, std::string name, int sortOrder = 0);
  // Full-window pale backdrop with soft bubbles and the faint ring, under everything else.
  static void Backdrop(SceneObject& canvas, Color color = kBackdropColor);
  // The game's logo at the top of a menu screen (nothing without the art).
  static void Logo(SceneObject& canvas);
  // The ribbon across the top with the screen's title; returns the title text.
  static UiText& Header(SceneObject& canvas, std::string_view text);
  static UiButton& BigButton(SceneObject& parent, std::string name, std::string_view label, Color color,
                             Anchor anchor, Vec2 position, Vec2 size = {720, 180});
  // A label that carries a text key (re-read on language changes).
  static UiText& KeyedText(SceneObject& parent, std::string name, const std::string& key, float size, Color color,
                           Anchor anchor, Vec2 position, Vec2 box);
  static void SetButtonLabel(UiButton& button, std::string_view text);
  // Shows which of the language buttons (Japanese, English) is the saved choice: the other one fades
  // (it stays tappable). A language outside the two fades neither.
  static void ShowChosenLanguage(UiButton& japanese, UiButton& english);
};

}  // namespace rw
