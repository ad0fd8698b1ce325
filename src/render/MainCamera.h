// The camera that screen points map through: the renderer's, or a design-sized stand-in when the
// world runs without one (logic tests).
#pragma once

#include "render/Camera2D.h"

namespace rw {

class MainCamera {
 public:
  static Camera2D& Get();
  static void Set(Camera2D* camera);
};

}  // namespace rw
