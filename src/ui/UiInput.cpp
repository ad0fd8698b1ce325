// Touch routing: press, drag hand-over, release and click, and the per-frame consumed flag.
#include "ui/UiInput.h"

#include <vector>

#include "ui/RichText.h"
#include "ui/UiText.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiGraphic.h"
#include "ui/UiInputField.h"
#include "ui/UiPointerHandler.h"
#include "ui/UiRect.h"
#include "ui/UiScrollList.h"
#include "ui/UiTheme.h"

namespace rw {

namespace {

// The one record behind the static UiInput functions. touchIsUi and target are separate: a touch
// on a plain panel or a switched-off control belongs to the UI yet has no target.
struct State {
  long frame = -1;
  World* world = nullptr;
  bool touchIsUi = false;  // the current (or just ended) first touch belongs to the UI
  int64_t touchId = 0;
  bool touchDown = false;
  bool dragging = false;
  Vec2 pressPosition;
  Vec2 lastPosition;
  Handle<Component> target;
  Handle<UiInputField> focus;
};

State& S() {
  static State s;
  return s;
}

UiPointerHandler* HandlerOf(Component* c) { return c ? dynamic_cast<UiPointerHandler*>(c) : nullptr; }

// The first pointer handler on the object or above it.
Component* FindHandler(SceneObject& object, bool wantsDrag) {
  // Disabled and destroyed handlers are passed over and the climb goes on, so a press can reach an
  // enabled control further up.
  for (Transform* t = &object.GetTransform(); t; t = t->Parent())
    for (const auto& c : t->Object().Components())
      if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && !c->IsDestroyed() && c->Enabled())
        if (!wantsDrag || h->WantsDrag()) return c.get();
  return nullptr;
}

// A control's rectangle grown to at least the minimum touch target.
bool ControlContains(const UiRect& rect, Vec2 p) {
  // Grows evenly about the centre: a control 100 wide at x = 50 is tested as 144 wide from x = 28.
  Rect r = rect.CanvasRect();
  const float grow = UiTheme::kMinTouchTarget;
  if (r.width < grow) { r.x -= (grow - r.width) * 0.5f; r.width = grow; }
  if (r.height < grow) { r.y -= (grow - r.height) * 0.5f; r.height = grow; }
  return r.Contains(p);
}

bool Hits(UiGraphic& graphic, Vec2 p) {
  UiRect* rect = graphic.GetRect();
  if (!rect) return false;
  // Only graphics with a handler on or above them get the grown area; plain graphics are tested at
  // their exact rectangle.
  return HandlerOf(FindHandler(graphic.Object(), false)) ? ControlContains(*rect, p) : rect->Contains(p);
}

bool InsideControl(Component& control, Vec2 p) {
  if (auto* r = control.Object().GetComponent<UiRect>()) return ControlContains(*r, p);
  return false;
}

// Visits an object before its children and lets later hits overwrite earlier ones, so hit ends as
// the last match in drawing order, the one on top.
void RaycastTree(SceneObject& object, Vec2 p, UiGraphic*& hit) {
  if (!object.ActiveSelf()) return;
  if (auto* group = object.GetComponent<UiCanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) return;
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->Enabled() && !c->IsDestroyed() && g->raycastTarget && Hits(*g, p))
      hit = g;
  // Tested after the list's own graphics but before its children, so rows scrolled out of the
  // viewport can't take touches.
  if (auto* list = object.GetComponent<UiScrollList>(); list && !list->ViewportContains(p)) return;
  for (Transform* child : object.GetTransform().Children()) RaycastTree(child->Object(), p, hit);
}

bool Matches(Component& control, std::string_view textOrName) {
  if (control.Object().Name() == textOrName) return true;
  std::vector<UiText*> labels;
  control.Object().GetComponentsInChildren<UiText>(labels);
  for (UiText* label : labels)
    if (RichText::Plain(label->Text()) == textOrName) return true;
  return false;
}

// Depth first in drawing order, the innermost control first: a list holding a button with that label
// is not the button. Visible means active with some alpha left.
Component* FindControl(SceneObject& object, std::string_view textOrName, float alpha) {
  if (!object.ActiveSelf()) return nullptr;
  // Alpha multiplies down the tree: a 0.5 group inside a 0.5 group leaves 0.25, and a zero
  // anywhere hides everything below it.
  if (auto* group = object.GetComponent<UiCanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
  if (alpha <= 0) return nullptr;
  for (Transform* child : object.GetTransform().Children())
    if (Component* found = FindControl(child->Object(), textOrName, alpha)) return found;
  for (const auto& c : object.Components())
    if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && c->Enabled() && h->IsInteractable() &&
                                                            UiCanvasGroup::AllowsInteraction(object) &&
                                                            UiCanvasGroup::AllowsRaycasts(object) &&
                                                            Matches(*c, textOrName))
      return c.get();
  return nullptr;
}

void Release(State& s, Vec2 position, bool click) {
  Component* c = s.target.Get();
  // Cleared before the callbacks run, so a nested Release finds no target and the control can't
  // hear a second OnPointerUp for this press.
  s.target = Handle<Component>();
  UiPointerHandler* h = HandlerOf(c);
  if (!h) return;
  UiPointer p{position, position - s.lastPosition, s.pressPosition, InsideControl(*c, position)};
  h->OnPointerUp(p);
  // Interactability is checked again because it may have changed since the press, even in
  // OnPointerUp just above.
  if (click && p.inside && h->IsInteractable() && UiCanvasGroup::AllowsInteraction(c->Object())) h->OnPointerClick(p);
}

}  // namespace

// The first canvas with a hit wins, so this relies on UiCanvas::Active() listing the front canvas
// first.
UiGraphic* UiInput::Raycast(Vec2 canvasPoint) {
  for (UiCanvas* canvas : UiCanvas::Active()) {
    UiGraphic* hit = nullptr;
    RaycastTree(canvas->Object(), canvasPoint, hit);
    if (hit) return hit;
  }
  return nullptr;
}

void UiInput::Update(World& world) {
  State& s = S();
  // The frame is recorded before any handler is called, so a handler that asks
  // IsPointerOverBlockingUi() returns here instead of routing the touch twice.
  if (s.frame == Time::frameCount && s.world == &world) return;
  s.frame = Time::frameCount;
  s.world = &world;
  const Input& input = world.GetInput();
  // Ending a touch clears touchDown but leaves touchIsUi, so the game still sees the release as
  // the UI's for that frame; the next frame's update drops it here.
  if (s.touchDown == false) s.touchIsUi = false;
  if (input.TouchCount() == 0) {
    if (s.touchDown) Release(s, s.lastPosition, false);  // lost without an end: no click
    s.touchDown = false;
    s.touchIsUi = false;
    return;
  }
  const Input::Touch& touch = input.GetTouch(0);
  const Vec2 p = UiCanvas::Screen().ScreenToCanvas(touch.position);
  // A changed id means another finger took the first slot without its Began being seen; the old
  // press is released without a click and a new one starts.
  if (touch.phase == Input::Phase::Began || (s.touchDown && touch.id != s.touchId)) {
    if (s.touchDown) Release(s, s.lastPosition, false);
    s.touchId = touch.id;
    s.touchDown = true;
    s.dragging = false;
    s.pressPosition = s.lastPosition = p;
    s.target = Handle<Component>();
    UiGraphic* hit = Raycast(p);
    s.touchIsUi = hit != nullptr;
    if (hit) {
      Component* c = FindHandler(hit->Object(), false);
      UiPointerHandler* h = HandlerOf(c);
      if (h && h->IsInteractable() && UiCanvasGroup::AllowsInteraction(c->Object())) {
        s.target = Handle<Component>(c);
        h->OnPointerDown({p, {0, 0}, p, true});
      }
      // Pressing the focused field itself keeps its focus, and with it any composition in
      // progress; a press anywhere else ends editing.
      if (auto* field = s.focus.Get(); field && c != field) SetFocus(nullptr);
    } else {
      SetFocus(nullptr);
    }
    // A press found through a changed id carries on, since its phase may already be Ended and must
    // still release below.
    if (touch.phase == Input::Phase::Began) return;
  }
  // Skips a touch whose press isn't being tracked, such as one still held after Reset(), until a
  // new Began.
  if (!s.touchDown) return;
  const bool ended = touch.phase == Input::Phase::Ended || touch.phase == Input::Phase::Canceled;
  if (Component* c = s.target.Get(); c && p != s.lastPosition) {
    UiPointerHandler* h = HandlerOf(c);
    // Measured straight from the press point, not along the path. Drags below the threshold still
    // reach the target; crossing it only decides the hand-over, once per press.
    if (!s.dragging && (p - s.pressPosition).Length() >= kDragThreshold) {
      s.dragging = true;
      if (!h->WantsDrag()) {
        // Hand the touch to the dragging control above (a list scrolled from one of its buttons).
        Transform* parent = c->Object().GetTransform().Parent();
        Component* dragger = parent ? FindHandler(parent->Object(), true) : nullptr;
        // Must come before the new target is set, since Release empties s.target. The pressed
        // control hears an up but no click.
        Release(s, p, false);
        if (HandlerOf(dragger) && HandlerOf(dragger)->IsInteractable()) {
          s.target = Handle<Component>(dragger);
          // The new control is told the original press point, then gets this frame's movement from
          // the drag call below.
          HandlerOf(dragger)->OnPointerDown({s.pressPosition, {0, 0}, s.pressPosition, true});
        }
        // Read again because the target is now the dragging control or nothing; with nothing, the
        // rest of the touch stays the UI's but reaches no control.
        c = s.target.Get();
        h = HandlerOf(c);
      }
    }
    if (h) {
      h->OnPointerDrag({p, p - s.lastPosition, s.pressPosition, InsideControl(*c, p)});
    }
  }
  if (ended) {
    Release(s, p, touch.phase == Input::Phase::Ended);
    s.touchDown = false;
  }
  // Updated last, because the drag and release deltas above are measured from the previous
  // position.
  s.lastPosition = p;
}

bool UiInput::IsPointerOverBlockingUi() {
  // Updating first makes the answer current even when the game asks before any canvas has updated
  // this frame.
  if (World* world = World::CurrentOrNull()) Update(*world);
  return S().touchIsUi;
}

void UiInput::OnTextInput(std::string_view text) {
  if (UiInputField* field = S().focus.Get()) field->InsertText(text);
}

void UiInput::OnTextEditing(std::string_view composition, int cursor) {
  if (UiInputField* field = S().focus.Get()) field->SetComposition(composition, cursor);
}

void UiInput::OnBackspace() {
  if (UiInputField* field = S().focus.Get()) field->Backspace();
}

void UiInput::OnSubmit() {
  if (UiInputField* field = S().focus.Get()) field->Submit();
}

void UiInput::SetFocus(UiInputField* field) {
  UiInputField* old = S().focus.Get();
  if (old == field) return;
  // Stored before the callbacks so Focused() already gives the new field inside them. The old
  // field goes first because its OnFocusLost stops platform text input, which would otherwise
  // close what the new field just started.
  S().focus = Handle<UiInputField>(field);
  if (old) old->OnFocusLost();
  if (field) field->OnFocusGained();
}

UiInputField* UiInput::Focused() { return S().focus.Get(); }

bool UiInput::FindTapTarget(std::string_view textOrName, Vec2& screenPosition) {
  for (UiCanvas* canvas : UiCanvas::Active())
    if (Component* c = FindControl(canvas->Object(), textOrName, 1))
      if (auto* rect = c->Object().GetComponent<UiRect>()) {
        screenPosition = UiCanvas::Screen().CanvasToScreen(rect->CanvasRect().Center());
        return true;
      }
  return false;
}

void UiInput::Reset() {
  UiInputField* old = S().focus.Get();
  // Wiped before OnFocusLost, so end-of-edit handlers see no focused field; the frame returns to
  // -1, letting Update run again in the same frame.
  S() = State{};
  if (old) old->OnFocusLost();
}

}  // namespace rw
