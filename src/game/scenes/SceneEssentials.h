// What every scene carries, so any of them can open the game (`--scene` starts there): the game
// controller object, the touch effect, the fade canvas, the advert panel and the developer panels.
// Copies that arrive with a later scene remove themselves.
#pragma once

namespace rw {

class SceneObject;
class World;

class SceneEssentials {
 public:
  // Returns the controller's scene object.
  static SceneObject& Create(World& world);
};

}  // namespace rw
