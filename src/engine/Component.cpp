// Component state changes routed through the world's lifecycle.
#include "engine/Component.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace rw {

// Passes a component's state changes on to its world, which runs the hooks, the sequences and the
// destruction. The world and the transform are reached through the owning object, so the component
// must be attached before they are used.
Component::Component() = default;

Component::~Component() {
  // Generation 0 means there is no registry slot to give back.
  if (_slot.generation) HandleRegistry::Release(_slot);
}

Transform& Component::GetTransform() const { return _object->GetTransform(); }
World& Component::GetWorld() const { return _object->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && _created && !_destroyed && _object && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is stored even when the world is not told, so IsActiveAndEnabled sees it once the
  // component is created and its object active.
  if (!_created || _destroyed || !_object->ActiveInHierarchy()) return;
  if (enabled)
    GetWorld().Enable(*this);
  else
    GetWorld().Disable(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  return GetWorld().Sequences().Start(this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) { GetWorld().Sequences().Stop(id); }
void Component::StopAllSequences() { GetWorld().Sequences().StopOwner(this); }
bool Component::IsSequenceRunning(SequenceId id) const { return GetWorld().Sequences().IsRunning(id); }

void Component::Destroy() {
  // A component without an object has no world to queue it in.
  if (_destroyed || !_object) return;
  GetWorld().QueueDestroy(*this);
}

}  // namespace rw
