// Touch routing for the UI: once per frame the first touch (the mouse makes one on desktop) is
// hit-tested against the active canvases, topmost widget first. A touch that begins on a widget
// that takes touches (a control, or any graphic under a blocking canvas group) is the UI's: the
// game asks IsPointerOverBlockingUi() and ignores it. Text typed and IME composition go to the
// focused input field.
#pragma once

#include <string_view>

#include "engine/Handle.h"
#include "engine/Vector.h"

namespace rw {

class Component;
class UiGraphic;
class UiInputField;
class World;

class UiInput {
 public:
  // A touch that moves this far (canvas units) from where it began counts as a drag.
  static constexpr float kDragThreshold = 24;

  // Idempotent within a frame; canvases call it, and so does the query below.
  static void Update(World& world);
  // The first touch is the UI's this frame (it began on UI and is still down, or ended this frame).
  static bool IsPointerOverBlockingUi();
  // The topmost graphic that takes touches at a canvas point, or null.
  static UiGraphic* Raycast(Vec2 canvasPoint);

  // Text from the platform (UTF-8): committed input and the IME's composition in progress.
  static void OnTextInput(std::string_view text);
  static void OnTextEditing(std::string_view composition, int cursor);
  static void OnBackspace();
  static void OnSubmit();
  static void SetFocus(UiInputField* field);
  static UiInputField* Focused();

  // Scripted taps: the centre, in screen pixels (y up), of the first visible, interactable control
  // whose object name or shown label text (tags removed) equals textOrName. False when none does.
  static bool FindTapTarget(std::string_view textOrName, Vec2& screenPosition);

  // Forgets the touch and the focus (scene changes, tests).
  static void Reset();
};

}  // namespace rw
