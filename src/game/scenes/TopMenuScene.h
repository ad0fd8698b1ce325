// The top menu scene "TopMenu": its menu, options panel, name dialog and message box.
#pragma once

namespace rw {

class World;

class TopMenuScene {
 public:
  static void Build(World& world);
};

}  // namespace rw
