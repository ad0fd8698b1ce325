// Behaviour attached to a scene object; the engine calls its hooks. Owns its timed sequences.
#pragma once

#include <cstdint>

#include "engine/Handle.h"
#include "engine/Sequence.h"

namespace rw {

class SceneObject;
class Transform;
class World;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *_object; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, created, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyed; }
  SlotRef Slot() const { return _slot; }

  // Runs the sequence at once up to its first wait.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  bool IsSequenceRunning(SequenceId id) const;

  // Deferred to the end of the frame.
  void Destroy();

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The base versions tell the world the hook is not overridden, so it stops calling it.
  virtual void OnUpdate() { _hasUpdate = false; }
  virtual void OnLateUpdate() { _hasLateUpdate = false; }
  virtual void OnDestroy() {}
  virtual void OnContactBegin(SceneObject& /*other*/) {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual void OnPauseChanged(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class UpdateList;

  SceneObject* _object = nullptr;
  uint64_t _order = 0;  // creation number: the update order
  SlotRef _slot;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _startQueued = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool _destroyed = false;
  bool _hasUpdate = true;
  bool _hasLateUpdate = true;
};

}  // namespace rw
