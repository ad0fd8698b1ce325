// Group rules are inherited down the tree.
#include "ui/UiCanvasGroup.h"

#include "engine/SceneObject.h"

namespace rw {

namespace {
// Answers both permission questions with one walk from the object up to the root, stopping at the
// first enabled group that fails the test. Disabled groups do not count, and with no groups at all
// the answer is yes.
template <class F>
bool AllGroups(const SceneObject& object, F test) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (auto* group = t->Object().GetComponent<UiCanvasGroup>(); group && group->Enabled() && !test(*group)) return false;
  return true;
}
}  // namespace

bool UiCanvasGroup::AllowsInteraction(const SceneObject& object) {
  return AllGroups(object, [](const UiCanvasGroup& g) { return g.interactable; });
}

bool UiCanvasGroup::AllowsRaycasts(const SceneObject& object) {
  return AllGroups(object, [](const UiCanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace rw
