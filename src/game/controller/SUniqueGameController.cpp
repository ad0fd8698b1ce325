// Controller start-up and the shared random helpers.
#include "game/controller/SUniqueGameController.h"

#include "engine/Random.h"

namespace rw {

SUniqueGameController* SUniqueGameController::Instance() {
  SGameController* controller = SGameController::Instance();
  if (!controller) return nullptr;
  return dynamic_cast<SUniqueGameController*>(controller->Unique());
}

int SUniqueGameController::RandomRange(int min, int max) { return Random::Range(min, max); }
float SUniqueGameController::RandomRange(float min, float max) { return Random::Range(min, max); }

void SUniqueGameController::Startup() {}

}  // namespace rw
