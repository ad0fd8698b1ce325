// Scene object activation, survival across scene loads and component attachment.
#include "engine/SceneObject.h"

#include "engine/World.h"

namespace rw {

SceneObject::SceneObject(World& world, std::string name) : _world(world), _name(std::move(name)) {
  _slot = HandleRegistry::Register(this);
}

SceneObject::~SceneObject() { HandleRegistry::Release(_slot); }

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->Object()._activeSelf) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  const bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  RefreshActive(wasActive);
}

void SceneObject::RefreshActive(bool wasActive) {
  // Children whose own flag is off keep their state; the rest follow this object.
  if (wasActive == ActiveInHierarchy()) return;
  _world.ActivationChanged(*this, wasActive);
  for (Transform* child : _transform.Children()) {
    SceneObject& c = child->Object();
    if (c._activeSelf) c.RefreshActive(wasActive);
  }
}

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
  _components.push_back(std::move(component));
  _world.Register(c);
}

void SceneObject::Destroy() {
  if (_destroyed) return;
  _world.QueueDestroy(*this);
}

}  // namespace rw
