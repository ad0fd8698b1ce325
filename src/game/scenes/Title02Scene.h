// The title scene "Title02": the game controller's home, the game's name and "tap to start".
#pragma once

namespace rw {

class World;

class Title02Scene {
 public:
  static void Build(World& world);
};

}  // namespace rw
