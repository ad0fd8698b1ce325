// Alpha over a subtree, and whether its widgets take touches (blocksRaycasts) and react to them
// (interactable). A group that blocks stops touches reaching the game and the widgets under it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace rw {

class UiCanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Shorthand for the show/hide pairs the screens use.
  void SetVisible(bool visible, bool interactive, bool blocking) {
    alpha = visible ? 1.f : 0.f;
    interactable = interactive;
    blocksRaycasts = blocking;
  }

  // Walks the object and its parents: every group must allow it.
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);

  // The groups over one object, found again only when the world's hierarchy changes; their flags
  // are read at each question. For a widget that asks every frame.
  class Chain {
   public:
    bool AllowsInteraction(const SceneObject& object);

   private:
    const SceneObject* _object = nullptr;
    uint64_t _version = 0;
    std::vector<const UiCanvasGroup*> _groups;
  };
};

}  // namespace rw
