// The world: every live scene object and component, their lifecycle, scenes by name, deferred
// destruction, and the engine-side steps of a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ContactWorld.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/TweenService.h"
#include "engine/UpdateList.h"

namespace rw {

class Collider2D;

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;
  using SceneListener = std::function<void(const std::string&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the running game (or test) uses; set while a World exists.
  static World& Current();
  static World* CurrentOrNull();

  // Objects created inside a batch get OnCreate only when the outermost batch ends, so a template
  // or scene builder can set every field first.
  class CreationBatch {
   public:
    explicit CreationBatch(World& world) : _world(world) { ++_world._batchDepth; }
    ~CreationBatch() { _world.EndBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    World& _world;
  };

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Scenes are builder functions registered by name (shared by every world).
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  // Loads at the end of the current frame; an unknown name logs an error and changes nothing.
  void LoadScene(const std::string& name);
  // Loads at once (start-up, tests).
  void LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return _activeScene; }
  bool IsSceneLoadPending() const { return !_pendingScene.empty(); }
  void AddSceneLoadedListener(SceneListener listener) { _sceneListeners.push_back(std::move(listener)); }

  // Frame steps, in the order the loop calls them.
  void StartPendingComponents();
  void UpdateComponents();
  // Tweens, then timed sequences.
  void AdvanceTweensAndSequences(float gameDt, float realDt) {
    _tweens.Advance(gameDt, realDt);
    _sequences.Advance(gameDt, realDt);
  }
  // Moves every collider to its transform, steps contacts and dispatches their begins. Contacts
  // hold still while game time does.
  void StepPhysics(float dt);
  void LateUpdateComponents();
  // Deferred destroys, then a pending scene change.
  void EndFrame();
  // One whole frame without platform, physics or render (tests, the empty-frame figure).
  void Step();

  void BroadcastFocus(bool focused);
  void BroadcastPause(bool paused);
  // Contact begin: both objects' components hear of the other.
  void DispatchContact(SceneObject& a, SceneObject& b);

  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : _objects)
      if (!o->_destroyed && o->ActiveInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Visits active objects with the tag, in creation order, until the visitor returns true.
  template <class F>
  void VisitObjectsWithTag(const std::string& tag, F visitor) const {
    for (const auto& o : _objects)
      if (!o->_destroyed && o->_tag == tag && o->ActiveInHierarchy())
        if (visitor(*o)) return;
  }
  // Visits every active object, in creation order.
  template <class F>
  void VisitActiveObjects(F visitor) const {
    for (const auto& o : _objects)
      if (!o->_destroyed && o->ActiveInHierarchy()) visitor(static_cast<const SceneObject&>(*o));
  }
  SceneObject* FindObject(const std::string& name) const;

  SequenceScheduler& Sequences() { return _sequences; }
  TweenService& Tweens() { return _tweens; }
  Input& GetInput() { return _input; }
  ContactWorld& Contacts() { return _contacts; }
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  size_t ObjectCount() const { return _objects.size(); }
  // Changes whenever an object changes parent or a component is added or destroyed: what a walk up
  // the tree found holds while this stays the same.
  uint64_t HierarchyVersion() const { return _hierarchyVersion; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  void HierarchyChanged() { ++_hierarchyVersion; }
  void EndBatch();
  void Register(Component& c);
  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  // A started component that can run: it joins the update hooks' lists.
  void JoinUpdates(Component& c);
  void ActivationChanged(SceneObject& object, bool wasActive);
  void QueueDestroy(SceneObject& object);
  void QueueDestroy(Component& component);
  void DestroyNow(Component& c);
  void DestroyTreeNow(SceneObject& root);
  void FlushDestroys();
  void UnloadScene();
  void BuildScene(const std::string& name);

  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<Component*> _components;  // creation order: the update order
  uint64_t _createdComponents = 0;
  // The components whose OnUpdate / OnLateUpdate may do something: one that turns out not to
  // override the hook leaves its list.
  UpdateList _updates{&Component::_hasUpdate};
  UpdateList _lateUpdates{&Component::_hasLateUpdate};
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _batchQueue;
  std::vector<SceneObject*> _destroyObjects;
  std::vector<Component*> _destroyComponents;
  std::vector<SceneListener> _sceneListeners;
  SequenceScheduler _sequences;
  TweenService _tweens{512};
  ContactWorld _contacts;
  std::vector<Collider2D*> _colliders;
  Input _input;
  std::string _activeScene;
  std::string _pendingScene;
  int _batchDepth = 0;
  uint64_t _hierarchyVersion = 1;
};

}  // namespace rw
