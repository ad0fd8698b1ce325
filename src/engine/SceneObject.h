// A scene object: name, tag, layer, active flag, transform, owned components.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace rw {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  const std::string& Layer() const { return _layer; }
  void SetLayer(std::string layer) { _layer = std::move(layer); }

  bool ActiveSelf() const { return _activeSelf; }
  // Cached: kept current by SetActive and re-parenting, read by every update.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  World& GetWorld() const { return _world; }
  SlotRef Slot() const { return _slot; }
  bool IsDestroyed() const { return _destroyed; }

  // Survives scene loads (applies to the root of this object's tree).
  void KeepAcrossScenes();
  bool SurvivesSceneLoads() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || ActiveInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (includeInactive || ActiveInHierarchy())
      for (const auto& c : _components)
        if (!c->_destroyed)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : _transform.Children())
      child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Deferred to the end of the frame, children included.
  void Destroy();

 private:
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  friend class Transform;
  // Re-derives the hierarchy flag of this subtree, then tells the world of every object that changed
  // (flags first, so hooks see a consistent tree).
  void RefreshActive();
  bool UpdateActiveFlags();
  void NotifyActivationChanged();

  World& _world;
  std::string _name;
  std::string _tag = "Untagged";
  std::string _layer = "Default";
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  SlotRef _slot;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _activationPending = false;
  bool _survives = false;
  bool _destroyed = false;
};

}  // namespace rw
