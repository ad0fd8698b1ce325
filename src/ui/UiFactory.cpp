// Widget trees. Sizes are design pixels; every control is at least the minimum touch target high.
#include "ui/UiFactory.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiScrollList.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiToggle.h"

namespace rw {

namespace {

// Builds each widget as a small tree of scene objects: an outer object placed by its anchor, child
// pieces that draw, and a control component holding pointers to those pieces. Group makes and
// places most of the rectangles, while Rounded and Disc dress them with the theme's sliced sprite.
// Pieces meant to lie beneath others are created first, because the canvas draws children in list
// order. Decorations switch raycastTarget off, so a touch falls through to a graphic that leads to
// the control.
SceneObject& Child(SceneObject& parent, std::string name) {
  return parent.GetWorld().CreateObject(std::move(name), &parent.GetTransform());
}

// The border is measured in region pixels, and cornerScale changes just the drawn corner: a border
// of 20 at 1.5 gives corners of 30 units.
UiImage& Rounded(SceneObject& object, Color color, float cornerScale = 1) {
  const UiTheme& theme = UiTheme::Default();
  auto& image = object.AddComponent<UiImage>();
  image.region = theme.roundRect;
  image.type = UiImage::Type::Sliced;
  image.sliceBorder = theme.roundBorder;
  image.sliceScale = cornerScale;
  image.color = color;
  return image;
}

// Keeps a decoration (a knob's shadow) under the piece it belongs to.
class FollowX : public Component {
 public:
  UiRect* from = nullptr;
  UiRect* to = nullptr;

 protected:
  // Copies x alone, so the follower keeps its own vertical offset. Neither pointer is checked, so
  // both must be set before the first late update.
  void OnLateUpdate() override { to->anchoredPosition.x = from->anchoredPosition.x; }
};

// A disc from the rounded sprite: corners as large as half the side.
UiImage& Disc(SceneObject& object, Color color, float diameter) {
  // The border cancels out: border x diameter / (2 x border) is half the diameter. A diameter of
  // 84 gives corners of 42, which meet in the middle and leave no straight edge.
  return Rounded(object, color, diameter / (2 * UiTheme::Default().roundBorder));
}

}  // namespace

UiCanvas& UiFactory::Canvas(World& world, std::string name, int sortOrder) {
  SceneObject& object = world.CreateObject(std::move(name));
  object.AddComponent<UiRect>();
  auto& canvas = object.AddComponent<UiCanvas>();
  canvas.sortOrder = sortOrder;
  return canvas;
}

UiRect& UiFactory::Group(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, Vec2 size) {
  return Child(parent, std::move(name)).AddComponent<UiRect>().Place(anchor, position, size);
}

UiImage& UiFactory::Image(SceneObject& parent, std::string name, const AtlasRegion* region, Color color, Anchor anchor,
                          Vec2 position, Vec2 size) {
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  auto& image = object.AddComponent<UiImage>();
  image.region = region;
  image.color = color;
  return image;
}

UiImage& UiFactory::Panel(SceneObject& parent, std::string name, Color color, Anchor anchor, Vec2 position, Vec2 size) {
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  return Rounded(object, color, 1.5f);
}

UiText& UiFactory::Text(SceneObject& parent, std::string name, std::string_view text, float size, Color color,
                        Anchor anchor, Vec2 position, Vec2 boxSize) {
  SceneObject& object = Group(parent, std::move(name), anchor, position, boxSize).Object();
  auto& label = object.AddComponent<UiText>();
  label.size = size;
  label.color = color;
  label.SetText(text);
  return label;
}

UiButton& UiFactory::Button(SceneObject& parent, std::string name, std::string_view label, Color color, Anchor anchor,
                            Vec2 position, Vec2 size) {
  const UiTheme& theme = UiTheme::Default();
  // The height alone is raised here. A narrow button keeps its drawn width, and touch routing
  // widens its hit area instead.
  size.y = std::max(size.y, UiTheme::kMinTouchTarget);
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  // As large as the button but 12 units lower, since y grows upwards, so a strip of it shows below
  // the face.
  UiRect& shadowRect = Child(object, "Shadow").AddComponent<UiRect>().Place(Anchor::Stretch, {0, -12}, {0, 0});
  Rounded(shadowRect.Object(), {color.r * 0.62f, color.g * 0.62f, color.b * 0.7f, color.a}, 1.5f).raycastTarget = false;
  UiRect& faceRect = Child(object, "Face").AddComponent<UiRect>().Place(Anchor::Stretch, {0, 0}, {0, 0});
  // The face stays a raycast target. The button's own object has no graphic, so a press that lands
  // on the face reaches the button by climbing to the parent.
  UiImage& face = Rounded(faceRect.Object(), color, 1.5f);
  // A soft highlight across the upper half.
  UiRect& shineRect = Child(faceRect.Object(), "Shine").AddComponent<UiRect>();
  // The anchors span the upper half and the negative size trims it: on a face of 400 x 200 the
  // highlight is 376 x 86.
  shineRect.anchorMin = {0, 0.5f};
  shineRect.anchorMax = {1, 1};
  shineRect.sizeDelta = {-24, -14};
  shineRect.anchoredPosition = {0, -4};
  Rounded(shineRect.Object(), {1, 1, 1, 0.16f}, 1.1f).raycastTarget = false;
  // The text size is capped at 42% of the height so that it fits low buttons; at a height of 200
  // the cap is 84.
  UiText& text = Text(faceRect.Object(), "Label", label, std::min(theme.textSize * 1.05f, size.y * 0.42f),
                      theme.textOnButton, Anchor::Stretch, {0, 4}, {-24, 0});
  text.outlineWidth = 3;
  text.outlineColor = {color.r * 0.55f, color.g * 0.55f, color.b * 0.62f, 0.9f};
  text.wrap = false;
  auto& button = object.AddComponent<UiButton>();
  // The graphic sits on a child, not on the button's own object, so it is handed over here.
  button.targetGraphic = &face;
  button.label = &text;
  return button;
}

UiSlider& UiFactory::Slider(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, float width) {
  const UiTheme& theme = UiTheme::Default();
  const float knob = 84, track = 36;
  SceneObject& object = Group(parent, std::move(name), anchor, position, {width, UiTheme::kMinTouchTarget}).Object();
  // The slider's own rectangle takes the touches; the pieces only draw.
  auto& hit = object.AddComponent<UiImage>();
  // With zero alpha DrawUi returns at once and nothing is drawn, but raycasting does not look at
  // alpha, so the rectangle still takes touches.
  hit.color = {0, 0, 0, 0};
  UiRect& trackRect = Group(object, "Track", Anchor::Center, {0, 0}, {0, track});
  // These anchors replace the centred ones, so the track stretches over the slider's full width
  // and its height stays at 36.
  trackRect.anchorMin = {0, 0.5f};
  trackRect.anchorMax = {1, 0.5f};
  Rounded(trackRect.Object(), theme.track, track / (2 * theme.roundBorder)).raycastTarget = false;
  UiRect& fillRect = Group(object, "Fill", Anchor::Center, {0, 0}, {0, track});
  fillRect.anchorMin = {0, 0.5f};
  fillRect.anchorMax = {1, 0.5f};
  UiImage& fill = Rounded(fillRect.Object(), theme.fill, track / (2 * theme.roundBorder));
  // The image stays Sliced, so a lower fillAmount shortens the bar before it is sliced and its
  // ends stay round. A Filled image would be cut instead.
  fill.fillMethod = UiImage::FillMethod::Horizontal;
  fill.fillOrigin = FillGeometry::Origin::Left;
  fill.raycastTarget = false;
  UiRect& shadow = Group(object, "KnobShadow", Anchor::Left, {0, -6}, {knob, knob});
  // The shadow and the knob need the same horizontal pivot, because FollowX copies the raw x from
  // one to the other.
  shadow.pivot = {0.5f, 0.5f};
  Disc(shadow.Object(), {0.17f, 0.23f, 0.4f, 0.25f}, knob).raycastTarget = false;
  UiRect& knobRect = Group(object, "Knob", Anchor::Left, {0, 0}, {knob, knob});
  knobRect.pivot = {0.5f, 0.5f};
  Disc(knobRect.Object(), {1, 1, 1, 1}, knob).raycastTarget = false;
  UiRect& dot = Group(knobRect.Object(), "Dot", Anchor::Center, {0, 0}, {34, 34});
  Disc(dot.Object(), theme.fill, 34).raycastTarget = false;
  auto& slider = object.AddComponent<UiSlider>();
  slider.fillImage = &fill;
  slider.knob = &knobRect;
  auto& follow = shadow.Object().AddComponent<FollowX>();
  follow.from = &knobRect;
  follow.to = &shadow;
  slider.SetValueWithoutNotify(0);
  return slider;
}

UiToggle& UiFactory::Toggle(SceneObject& parent, std::string name, Anchor anchor, Vec2 position) {
  const UiTheme& theme = UiTheme::Default();
  const Vec2 size{176, 96};
  const float knob = 76;
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  // The track sits on the toggle's own object and keeps raycastTarget on, so it is the surface
  // that takes the touch. Its corners are half the height, 48, which makes the ends round.
  UiImage& track = Rounded(object, theme.disabled, size.y / (2 * theme.roundBorder));
  // (96 - 76) / 2 leaves 10 units on the left, the same gap as above and below the knob. The
  // toggle gets this value as knobPadding below, so the two must agree.
  UiRect& knobRect = Group(object, "Knob", Anchor::Left, {(size.y - knob) * 0.5f, 0}, {knob, knob});
  // With the pivot on the left edge, x is the gap to the knob's edge and not to its centre.
  knobRect.pivot = {0, 0.5f};
  Disc(knobRect.Object(), {1, 1, 1, 1}, knob).raycastTarget = false;
  auto& toggle = object.AddComponent<UiToggle>();
  toggle.track = &track;
  toggle.onColor = theme.fill;
  toggle.offColor = theme.disabled;
  toggle.knobPadding = (size.y - knob) * 0.5f;
  toggle.knob = &knobRect;
  return toggle;
}

UiInputField& UiFactory::InputField(SceneObject& parent, std::string name, std::string_view placeholder,
                                    int characterLimit, Anchor anchor, Vec2 position, Vec2 size) {
  const UiTheme& theme = UiTheme::Default();
  size.y = std::max(size.y, UiTheme::kMinTouchTarget);
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  Rounded(object, {1, 1, 1, 1}, 1.2f);
  // Eight units smaller in both directions, so a white rim of 4 units of the outer panel shows
  // around it.
  UiRect& border = Group(object, "Border", Anchor::Stretch, {0, 0}, {-8, -8});
  Rounded(border.Object(), Color::Hex(0xf3f6fb), 1.1f).raycastTarget = false;
  // One size serves the text and the hint, and the caret and underline are derived from it, so
  // they stay in proportion when the field's height changes.
  const float textSize = std::min(theme.textSize * 1.1f, size.y * 0.45f);
  // The 64 units are split into 32 on each side, which is where the caret and the underline start
  // too. Change these together.
  UiText& text = Text(object, "Text", "", textSize, theme.ink, Anchor::Stretch, {0, 0}, {-64, 0});
  text.hAlign = Font::HAlign::Left;
  text.wrap = false;
  text.richText = false;  // typed names are shown as typed
  UiText& hint = Text(object, "Placeholder", placeholder, textSize, theme.disabled, Anchor::Stretch, {0, 0}, {-64, 0});
  hint.hAlign = Font::HAlign::Left;
  hint.wrap = false;
  UiRect& caretRect = Group(object, "Caret", Anchor::Left, {32, 0}, {5, textSize * 1.1f});
  caretRect.pivot = {0, 0.5f};
  auto& caret = caretRect.Object().AddComponent<UiImage>();
  caret.color = theme.primary;
  caret.raycastTarget = false;
  // The width starts at zero, and DrawUi skips an empty rectangle, so the line is invisible until
  // it is given a width.
  UiRect& lineRect = Group(object, "Underline", Anchor::Left, {32, -textSize * 0.62f}, {0, 5});
  lineRect.pivot = {0, 0.5f};
  auto& underline = lineRect.Object().AddComponent<UiImage>();
  underline.color = theme.ink;
  underline.raycastTarget = false;
  auto& field = object.AddComponent<UiInputField>();
  field.characterLimit = characterLimit;
  field.textComponent = &text;
  field.placeholder = &hint;
  field.caret = &caret;
  field.compositionUnderline = &underline;
  return field;
}

UiScrollList& UiFactory::ScrollList(SceneObject& parent, std::string name, Anchor anchor, Vec2 position, Vec2 size) {
  SceneObject& object = Group(parent, std::move(name), anchor, position, size).Object();
  // Touches anywhere in the viewport scroll it.
  auto& hit = object.AddComponent<UiImage>();
  hit.color = {0, 0, 0, 0};
  UiRect& content = Group(object, "Content", Anchor::Top, {0, 0}, {0, 0});
  // Pinned to the top edge at full width with the pivot on top, so a growing height extends the
  // content downwards and the first row stays in place.
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  auto& list = object.AddComponent<UiScrollList>();
  list.content = &content;
  return list;
}

UiImage& UiFactory::RadialGauge(SceneObject& parent, std::string name, float amount, Anchor anchor, Vec2 position,
                                float diameter) {
  const UiTheme& theme = UiTheme::Default();
  SceneObject& object = Group(parent, std::move(name), anchor, position, {diameter, diameter}).Object();
  auto& back = object.AddComponent<UiImage>();
  // Falls back to the full circle when the theme has no ring; the fill reuses whichever was
  // chosen, so the two shapes match.
  back.region = theme.ring ? theme.ring : theme.circle;
  back.color = theme.track;
  back.raycastTarget = false;
  UiRect& fillRect = Group(object, "Fill", Anchor::Stretch, {0, 0}, {0, 0});
  auto& fill = fillRect.Object().AddComponent<UiImage>();
  fill.region = back.region;
  fill.type = UiImage::Type::Filled;
  fill.fillMethod = UiImage::FillMethod::Radial360;
  fill.fillOrigin = FillGeometry::Origin::Top;
  fill.fillClockwise = true;
  fill.fillAmount = amount;
  fill.color = theme.fill;
  fill.raycastTarget = false;
  // This is the child, not the gauge's root. To move or hide the whole gauge, go through its
  // parent object.
  return fill;
}

}  // namespace rw
