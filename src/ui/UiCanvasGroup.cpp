// Group rules are inherited down the tree.
#include "ui/UiCanvasGroup.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace rw {

namespace {
// The first group of the object and of each of its parents, innermost first.
template <class F>
void VisitGroups(const SceneObject& object, F visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (auto* group = t->Object().GetComponent<UiCanvasGroup>()) visit(*group);
}

// A disabled group has no say.
bool LetsInteract(const UiCanvasGroup& g) { return !g.Enabled() || g.interactable; }
bool LetsRaycast(const UiCanvasGroup& g) { return !g.Enabled() || g.blocksRaycasts; }

template <class F>
bool AllGroups(const SceneObject& object, F test) {
  bool all = true;
  VisitGroups(object, [&](const UiCanvasGroup& g) { all = all && test(g); });
  return all;
}
}  // namespace

bool UiCanvasGroup::AllowsInteraction(const SceneObject& object) { return AllGroups(object, LetsInteract); }

bool UiCanvasGroup::AllowsRaycasts(const SceneObject& object) { return AllGroups(object, LetsRaycast); }

bool UiCanvasGroup::Chain::AllowsInteraction(const SceneObject& object) {
  const uint64_t version = object.GetWorld().HierarchyVersion();
  if (&object != _object || version != _version) {
    _object = &object;
    _version = version;
    _groups.clear();
    VisitGroups(object, [this](const UiCanvasGroup& g) { _groups.push_back(&g); });
  }
  return std::all_of(_groups.begin(), _groups.end(), [](const UiCanvasGroup* g) { return LetsInteract(*g); });
}

}  // namespace rw
