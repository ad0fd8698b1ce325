// Scene object activation, survival across scene loads and component attachment.
#include "engine/SceneObject.h"

#include "engine/World.h"

namespace rw {

SceneObject::SceneObject(World& world, std::string name) : _world(world), _name(std::move(name)) {
  // The destructor releases this slot, so the registration lasts exactly as long as the object.
  _slot = HandleRegistry::Register(this);
}

SceneObject::~SceneObject() { HandleRegistry::Release(_slot); }

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  if (UpdateActiveFlags()) NotifyActivationChanged();
}

// An object is active only if its own flag and its parent's cached flag are both set, so the
// parent's flag must be written before the children are visited.
bool SceneObject::UpdateActiveFlags() {
  const Transform* parent = _transform.Parent();
  const bool now = _activeSelf && (!parent || parent->Object()._activeInHierarchy);
  if (now == _activeInHierarchy) return false;
  _activeInHierarchy = now;
  _activationPending = true;
  // Only the children of a changed object can change.
  for (Transform* child : _transform.Children()) child->Object().UpdateActiveFlags();
  return true;
}

void SceneObject::NotifyActivationChanged() {
  if (!_activationPending) return;
  // Cleared before the call, so a SetActive made during it sets a new mark and is reported by its
  // own nested pass.
  _activationPending = false;
  _world.ActivationChanged(*this, !_activeInHierarchy);
  // Indexed with the size reread each turn, because the list may change while the world is being
  // told.
  for (size_t i = 0; i < _transform.Children().size(); ++i) _transform.Children()[i]->Object().NotifyActivationChanged();
}

// The mark goes on the current root and is looked up on the current root, so an object moved to
// another tree follows that tree's mark.
void SceneObject::KeepAcrossScenes() { _transform.Root()->Object()._survives = true; }

bool SceneObject::SurvivesSceneLoads() const {
  const Transform* t = &_transform;
  while (t->Parent()) t = t->Parent();
  return t->Object()._survives;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._object = this;
  c._slot = HandleRegistry::Register(&c);
  // Ownership moves but the component stays at its address, so c remains valid for the world.
  _components.push_back(std::move(component));
  _world.Register(c);
}

void SceneObject::Destroy() {
  if (_destroyed) return;
  _world.QueueDestroy(*this);
}

}  // namespace rw
