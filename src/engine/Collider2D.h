// A sensor shape (circle or box) on a scene object: follows its transform, reports contact begins
// to the components of both objects. The layer is its object's layer name.
#pragma once

#include "engine/Component.h"
#include "engine/ContactWorld.h"
#include "engine/Vector.h"

namespace rw {

class Collider2D : public Component {
 public:
  enum class Shape { Circle, Box };

  Shape shape = Shape::Circle;
  float radius = 0.5f;     // circle, world units
  Vec2 halfSize{0.5f, 0.5f};  // box, world units
  Vec2 offset{0, 0};
  // Set before creation for shapes that stay where they were placed; two of them never meet.
  bool isStatic = false;

  // Moves the body to the transform (the world does this for every collider before each step).
  void SyncTransform();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class World;
  ContactWorld::BodyId _body = ContactWorld::kNoBody;
  // Its place in the world's list of enabled colliders (-1 when not listed): removal is O(1).
  int _listIndex = -1;
  // Where the body was last put, so a collider at rest costs the broad phase nothing.
  Vec2 _syncedPosition;
  float _syncedAngle = 0;
};

}  // namespace rw
