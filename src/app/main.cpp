// The ringwash executable: the game in a window, or headless.
#include "engine/Log.h"

int main() {
  rw::Log::Info("Ringwash");
  return 0;
}
