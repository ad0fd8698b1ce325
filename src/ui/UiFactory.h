// Ready-made widget trees in the theme's look: canvases, panels, texts, buttons with a soft drop
// shadow, sliders, switches, input fields, scrolling lists and radial gauges. Screens build from these
// and then adjust fields; everything returned is an ordinary component on an ordinary scene object.
#pragma once

#include <string>
#include <string_view>

#include "render/Sprite.h"
#include "ui/UiRect.h"

namespace rw {

class SceneObject;
class UiButton;
class UiCanvas;
class UiImage;
class UiInputField;
class UiScrollList;
class UiSlider;
class UiText;
class UiToggle;
class World;

class UiFactory {
 public:
  using Anchor = UiRect::Anchor;

  static UiCanvas& Canvas(World& world, std::string name, int sortOrder = 0);
  // A bare rectangle to group widgets under.
  static UiRect& Group(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, Vec2 size);
  static UiImage& Image(SceneObject& parent, std::string name, const AtlasRegion* region, Color color, Anchor anchor,
                        Vec2 position, Vec2 size);
  // Rounded, sliced panel.
  static UiImage& Panel(SceneObject& parent, std::string name, Color color, Anchor anchor, Vec2 position, Vec2 size);
  static UiText& Text(SceneObject& parent, std::string name, std::string_view text, float size, Color color,
                      Anchor anchor, Vec2 position, Vec2 boxSize);
  // Children: "Shadow", "Face" (the target graphic), "Label".
  static UiButton& Button(SceneObject& parent, std::string name, std::string_view label, Color color, Anchor anchor,
                          Vec2 position, Vec2 size);
  // Children: "Track", "Fill", "Knob". Value 0..1.
  static UiSlider& Slider(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, float width);
  static UiToggle& Toggle(SceneObject& parent, std::string name, Anchor anchor, Vec2 position);
  // Children: "Text", "Placeholder", "Caret", "Underline".
  static UiInputField& InputField(SceneObject& parent, std::string name, std::string_view placeholder,
                                  int characterLimit, Anchor anchor, Vec2 position, Vec2 size);
  // Child "Content" holds the rows.
  static UiScrollList& ScrollList(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, Vec2 size);
  // Back ring, then "Fill" (radial, clockwise from the top) under it; returns the fill.
  static UiImage& RadialGauge(SceneObject& parent, std::string name, float amount, Anchor anchor, Vec2 position,
                              float diameter);
};

}  // namespace rw
