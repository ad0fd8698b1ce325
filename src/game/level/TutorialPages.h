// The tutorial pages of the first, second and fourth stages: what to tap, what a decaying cell
// looks like, and what each virus does, drawn with the game's own art. One button on every page
// hands the press to the level manager, which turns the page or starts the game.
#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"

namespace rw {

class TutorialPages : public Component {
 public:
  // Scene data: the six pages.
  SceneObject* _tutorialFirst00 = nullptr;
  SceneObject* _tutorialFirst01 = nullptr;
  SceneObject* _tutorialFirst02 = nullptr;
  SceneObject* _tutorialYellow00 = nullptr;
  SceneObject* _tutorialYellow01 = nullptr;
  SceneObject* _tutorialBlue = nullptr;

  // The pages under a UI canvas, all hidden; each page's button calls onNext.
  static TutorialPages& Create(SceneObject& canvas, std::function<void()> onNext);

  // Shows the stage's first page (stage indexes 0, 1 and 3 have pages); false when it has none.
  bool ShowFirstPage(int stageIdx);
  // Turns to the next page of the stage; false (every page hidden) when the last one was showing.
  bool Advance();
  bool IsShowing() const;
  // The page showing now, or null.
  SceneObject* ShowingPage() const;

 private:
  std::array<SceneObject*, 6> Pages() const {
    return {_tutorialFirst00, _tutorialFirst01, _tutorialFirst02, _tutorialYellow00, _tutorialYellow01, _tutorialBlue};
  }
};

}  // namespace rw
