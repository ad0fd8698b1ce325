// The scene framework's controller: lives across scenes, owns the slow-motion time manager, and drives
// the game-specific controller bound through IUniqueGameController.
#pragma once

#include "game/controller/SceneSingleton.h"

namespace rw {

class IUniqueGameController {
 public:
  virtual ~IUniqueGameController() = default;
  virtual void Startup() = 0;       // once, when bound
  virtual void ManualUpdate() = 0;  // every frame
};

class SGameController : public SceneSingleton<SGameController> {
 public:
  class TimeManager {
   public:
    void StartSlowMotion(float length, float scale);
    void Update();
    bool IsSlowMotion() const { return m_IsSlowMotion; }
    void SetSlowMotion(bool value) { m_IsSlowMotion = value; }

    bool m_IsSlowMotion = false;
    float m_OriginalFixedDeltaTime = 0;
    float m_SlowLength = 0;
    float m_SlowTimer = 0;
  };

  // Bound on first use.
  IUniqueGameController* Unique();
  void InitUnique();

  TimeManager m_TimeManager;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  IUniqueGameController* _unique = nullptr;
};

}  // namespace rw
