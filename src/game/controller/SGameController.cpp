// Controller creation, binding and the slow-motion bookkeeping.
#include "game/controller/SGameController.h"
#include "game/controller/GameClock.h"

#include "engine/Time.h"

namespace rw {

void SGameController::TimeManager::StartSlowMotion(float length, float scale) {
  GameClock::SetScale(scale);
  if (!m_IsSlowMotion) m_OriginalFixedDeltaTime = GameClock::FixedStep();
  GameClock::SetFixedStep(m_OriginalFixedDeltaTime * GameClock::Scale());
  m_SlowLength = length;
  m_IsSlowMotion = true;
  m_SlowTimer = 0;
}

void SGameController::TimeManager::Update() {
  if (!m_IsSlowMotion) return;
  m_SlowTimer += Time::unscaledDeltaTime;
  // A little slack so 120 frames of 1/60 s count as the 2 s they are despite float sums.
  constexpr float kSlack = 1e-4f;
  if (m_SlowTimer + kSlack >= m_SlowLength) {
    GameClock::SetScale(1);
    GameClock::SetFixedStep(1 * m_OriginalFixedDeltaTime);
    m_IsSlowMotion = false;
  }
}

void SGameController::OnCreate() {
  if (CheckInstance())
    Object().KeepAcrossScenes();
  else
    Object().Destroy();
  // A duplicate starts up too (its stored volumes stay in force); what it makes goes with it.
  Time::targetFrameRate = 60;
  InitUnique();
}

IUniqueGameController* SGameController::Unique() {
  if (!_unique) InitUnique();
  return _unique;
}

void SGameController::InitUnique() {
  if (_unique) return;
  for (const auto& c : Object().Components()) {
    if (auto* u = dynamic_cast<IUniqueGameController*>(c.get())) {
      _unique = u;
      _unique->Startup();
      return;
    }
  }
}

void SGameController::OnUpdate() {
  m_TimeManager.Update();
  if (_unique) _unique->ManualUpdate();
}

}  // namespace rw
