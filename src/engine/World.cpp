// Lifecycle of objects and components, scene loading and destruction.
#include "engine/World.h"

#include <algorithm>
#include <map>

#include "engine/Collider2D.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace rw {
namespace {
World* s_current = nullptr;

// A function-local static is built on first use, so scenes can be registered even during static
// initialization.
std::map<std::string, World::SceneBuilder>& SceneRegistry() {
  static std::map<std::string, World::SceneBuilder> registry;
  return registry;
}
}  // namespace

World::World() {
  _colliders.reserve(1024);
  _objects.reserve(1024);
  _components.reserve(4096);
  _updates.Reserve(4096);
  _lateUpdates.Reserve(4096);
  _pendingStart.reserve(1024);
  _batchQueue.reserve(1024);
  _destroyObjects.reserve(256);
  _destroyComponents.reserve(256);
  s_current = this;
}

World::~World() {
  _sequences.StopAll();
  // Objects queued for destruction still sit in the render and contact lists until they hear
  // OnDisable: flush them first, or those lists would keep pointers into freed memory.
  FlushDestroys();
  // Only roots are started from, since DestroyTreeNow takes their children along. The objects are
  // freed after this loop, so callbacks can still reach one another's memory.
  for (auto& o : _objects)
    if (!o->_transform.Parent() && !o->_destroyed) DestroyTreeNow(*o);
  _objects.clear();
  if (s_current == this) s_current = nullptr;
}

World& World::Current() { return *s_current; }
World* World::CurrentOrNull() { return s_current; }

// Objects are held by pointer, so the returned reference stays valid while _objects grows. The new
// object keeps its local values under the parent.
SceneObject& World::CreateObject(std::string name, Transform* parent) {
  _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *_objects.back();
  if (parent) o._transform.SetParent(parent, false);
  return o;
}

void World::Register(Component& c) {
  // The growing number is the key UpdateList sorts by, which makes hooks run in creation order.
  c._order = ++_createdComponents;
  _components.push_back(&c);
  HierarchyChanged();
  if (!c._object->ActiveInHierarchy()) return;  // wakes when its object is activated
  if (_batchDepth > 0)
    _batchQueue.push_back(&c);
  else
    Awaken(c);
}

void World::EndBatch() {
  // Batches nest, and only the outermost one drains the queue. The depth is already 0 while
  // draining, so components created by an OnCreate wake at once instead of joining the queue.
  if (--_batchDepth > 0) return;
  // Index loop: OnCreate may create more objects.
  for (size_t i = 0; i < _batchQueue.size(); ++i) {
    Component& c = *_batchQueue[i];
    // Checked again because an earlier OnCreate may have destroyed or deactivated this one, and
    // switching an object off and on within a batch queues its components twice.
    if (!c._created && !c._destroyed && c._object->ActiveInHierarchy()) Awaken(c);
  }
  _batchQueue.clear();
}

void World::Awaken(Component& c) {
  // Set before OnCreate, so an activation change made inside it does not create the component a
  // second time. OnCreate may also disable or destroy its own component, hence the checks that
  // follow.
  c._created = true;
  c.OnCreate();
  if (c._enabled && !c._destroyed && c._object->ActiveInHierarchy()) Enable(c);
}

// _enabledCalled pairs each OnEnable with one OnDisable. A component enabled for the first time is
// queued for OnStart and joins the update lists only then; one that has already started rejoins
// them right here.
void World::Enable(Component& c) {
  if (c._enabledCalled) return;
  c._enabledCalled = true;
  if (c._started) JoinUpdates(c);
  c.OnEnable();
  if (!c._started && !c._startQueued) {
    c._startQueued = true;
    _pendingStart.push_back(&c);
  }
}

// Leaves the update lists before OnDisable. Sequences are not stopped here; ActivationChanged and
// DestroyNow do that themselves.
void World::Disable(Component& c) {
  if (!c._enabledCalled) return;
  c._enabledCalled = false;
  _updates.Remove(c);
  _lateUpdates.Remove(c);
  c.OnDisable();
}

void World::ActivationChanged(SceneObject& object, bool wasActive) {
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (c._destroyed) continue;
    if (!wasActive) {
      if (!c._created) {
        if (_batchDepth > 0)
          _batchQueue.push_back(&c);
        else
          Awaken(c);
      } else if (c._enabled) {
        Enable(c);
      }
    } else {
      // A deactivated object's sequences end, as its behaviour does.
      _sequences.StopOwner(&c);
      Disable(c);
    }
  }
}

// The size is read again on each turn, so components queued by an OnStart are started in the same
// pass.
void World::StartPendingComponents() {
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Component& c = *_pendingStart[i];
    // Cleared even when the component is skipped as inactive, so that a later Enable can queue it
    // again.
    c._startQueued = false;
    if (c._started || !c.IsActiveAndEnabled()) continue;
    c._started = true;
    JoinUpdates(c);
    c.OnStart();
  }
  _pendingStart.clear();
}

void World::JoinUpdates(Component& c) {
  _updates.Add(c);
  _lateUpdates.Add(c);
}

void World::UpdateComponents() { _updates.Run(&Component::OnUpdate); }

void World::LateUpdateComponents() { _lateUpdates.Run(&Component::OnLateUpdate); }

void World::AddCollider(Collider2D* collider) {
  if (collider->_listIndex >= 0) return;
  collider->_listIndex = static_cast<int>(_colliders.size());
  _colliders.push_back(collider);
}

void World::RemoveCollider(Collider2D* collider) {
  const int index = collider->_listIndex;
  // An index below 0 means the collider is not listed, so a second removal does nothing.
  if (index < 0) return;
  // Swap-removal, as before: the last one takes the freed place.
  Collider2D* last = _colliders.back();
  _colliders[static_cast<size_t>(index)] = last;
  // With five colliders and index 1 removed, the last moves from 4 to 1. When the collider is
  // itself the last, this writes its old index back, so the -1 has to come after.
  last->_listIndex = index;
  _colliders.pop_back();
  collider->_listIndex = -1;
}

void World::StepPhysics(float dt) {
  if (dt <= 0) return;
  // Colliders take over their transforms before the step, so contacts are found at this frame's
  // positions. The contact keys are the collider pointers themselves, cast back below.
  for (Collider2D* c : _colliders) c->SyncTransform();
  _contacts.Step(dt);
  _contacts.ForEachBegin([this](ContactWorld::Key a, ContactWorld::Key b) {
    auto* ca = reinterpret_cast<Collider2D*>(a);
    auto* cb = reinterpret_cast<Collider2D*>(b);
    DispatchContact(ca->Object(), cb->Object());
  });
}

void World::BroadcastFocus(bool focused) {
  for (size_t i = 0; i < _components.size(); ++i)
    if (_components[i]->IsActiveAndEnabled()) _components[i]->OnFocusChanged(focused);
}

void World::BroadcastPause(bool paused) {
  for (size_t i = 0; i < _components.size(); ++i)
    if (_components[i]->IsActiveAndEnabled()) _components[i]->OnPauseChanged(paused);
}

// Tells both sides. A handler that queues a destruction only sets a flag, so both references stay
// valid here, and components that became inactive meanwhile are passed over.
void World::DispatchContact(SceneObject& a, SceneObject& b) {
  if (a._destroyed || b._destroyed) return;
  for (size_t i = 0; i < a._components.size(); ++i)
    if (a._components[i]->IsActiveAndEnabled()) a._components[i]->OnContactBegin(b);
  for (size_t i = 0; i < b._components.size(); ++i)
    if (b._components[i]->IsActiveAndEnabled()) b._components[i]->OnContactBegin(a);
}

SceneObject* World::FindObject(const std::string& name) const {
  for (const auto& o : _objects)
    if (!o->_destroyed && o->_name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

// Only marks and queues; the memory stays until FlushDestroys, so code running this frame may
// still hold the object. A second request is ignored.
void World::QueueDestroy(SceneObject& object) {
  if (object._destroyed) return;
  object._destroyed = true;
  _destroyObjects.push_back(&object);
}

void World::QueueDestroy(Component& component) {
  if (component._destroyed) return;
  _destroyComponents.push_back(&component);
  component._destroyed = true;
  HierarchyChanged();
}

void World::DestroyNow(Component& c) {
  c._destroyed = true;
  HierarchyChanged();
  // Sequences and tweens end before the callbacks, so neither runs on a component that has been
  // told OnDisable or OnDestroy.
  _sequences.StopOwner(&c);
  _tweens.CancelOwner(&c);
  if (c._enabledCalled) {
    c._enabledCalled = false;
    c.OnDisable();
  }
  if (c._created) {
    c._created = false;  // a tree destroyed twice in one flush hears OnDestroy once
    c.OnDestroy();
  }
}

void World::DestroyTreeNow(SceneObject& root) {
  // Children first, like the hierarchy tears down.
  while (!root._transform.Children().empty()) {
    SceneObject& child = root._transform.Children().back()->Object();
    DestroyTreeNow(child);
  }
  root._destroyed = true;
  _tweens.CancelOwner(&root);
  for (auto& c : root._components) DestroyNow(*c);
  // Unlinking takes this object out of its parent's children, which is what lets the parent's loop
  // above come to an end.
  root._transform.SetParent(nullptr, false);
}

void World::FlushDestroys() {
  if (_destroyObjects.empty() && _destroyComponents.empty()) return;
  // Lone components: remove them from their objects.
  for (size_t i = 0; i < _destroyComponents.size(); ++i) {
    Component* c = _destroyComponents[i];
    if (c->_object->_destroyed) continue;  // goes with its object
    DestroyNow(*c);
  }
  // An object queued along with its parent is visited twice; the flags in DestroyNow keep its
  // callbacks from repeating. Index loops allow callbacks to queue more while the flush runs.
  for (size_t i = 0; i < _destroyObjects.size(); ++i) DestroyTreeNow(*_destroyObjects[i]);
  _destroyObjects.clear();
  _destroyComponents.clear();

  auto isGone = [](Component* c) { return c->_destroyed; };
  // The lists of plain pointers are purged first, because the test reads _destroyed through the
  // pointer. The components are freed only below, with their object's list or with the whole
  // object.
  _components.erase(std::remove_if(_components.begin(), _components.end(), isGone), _components.end());
  _updates.EraseDestroyed();
  _lateUpdates.EraseDestroyed();
  _pendingStart.erase(std::remove_if(_pendingStart.begin(), _pendingStart.end(), isGone), _pendingStart.end());
  _batchQueue.erase(std::remove_if(_batchQueue.begin(), _batchQueue.end(), isGone), _batchQueue.end());
  for (auto& o : _objects) {
    if (o->_destroyed) continue;
    auto& list = o->_components;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->_destroyed; }), list.end());
  }
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](const auto& o) { return o->_destroyed; }),
                 _objects.end());
}

void World::EndFrame() {
  FlushDestroys();
  if (_pendingScene.empty()) return;
  std::string next;
  // Emptied before building, so a LoadScene called by the new scene's set-up is kept for the end
  // of the next frame.
  next.swap(_pendingScene);
  UnloadScene();
  BuildScene(next);
}

// The order matters: components start before their first update, tweens and sequences move things
// before physics reads them, and late updates see the result. Destruction and scene changes wait
// until no hook is running.
void World::Step() {
  Time::BeginFrame();
  StartPendingComponents();
  UpdateComponents();
  AdvanceTweensAndSequences(Time::deltaTime, Time::unscaledDeltaTime);
  StepPhysics(Time::deltaTime);
  LateUpdateComponents();
  EndFrame();
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  SceneRegistry()[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) { return SceneRegistry().count(name) > 0; }

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene not found: " + name);
    return;
  }
  // Takes effect in EndFrame; with several requests in one frame the last one wins.
  _pendingScene = name;
}

// Unloads and builds before returning, so references to objects that do not survive are invalid
// afterwards.
void World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene not found: " + name);
    return;
  }
  FlushDestroys();
  UnloadScene();
  BuildScene(name);
}

void World::UnloadScene() {
  for (auto& o : _objects)
    if (!o->_destroyed && !o->_transform.Parent() && !o->_survives) QueueDestroy(*o);
  FlushDestroys();
}

// The name must be registered, since looking up an unknown one would insert an empty builder; both
// ways of loading check HasScene first. Listeners are told after the batch's block has closed.
void World::BuildScene(const std::string& name) {
  _activeScene = name;
  {
    CreationBatch batch(*this);
    SceneRegistry()[name](*this);
  }
  for (auto& l : _sceneListeners) l(name);
}

}  // namespace rw
