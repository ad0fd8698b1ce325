// Particle stepping and drawing.
#include "render/ParticleEmitter.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/Renderer.h"

namespace rw {

// Hands the object's position to the system before stepping it, so particles born in this step
// start where the object now is.
void ParticleEmitter::OnLateUpdate() {
  system.SetPosition(GetTransform().Position().xy());
  system.Step(useRealTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleEmitter::Draw(Renderer& renderer) { system.Draw(renderer.Batch()); }

}  // namespace rw
