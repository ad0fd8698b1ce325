// Body lifetime follows the component: made when enabled, disabled when not, gone when destroyed.
#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace rw {

// Keeps one contact body in step with a component. The first enable creates the body and its shape
// from the transform, and later enables reuse them. Scale, radius, half size and offset are read
// only at creation, so changing them afterwards does not reshape the body.
void Collider2D::OnEnable() {
  ContactWorld& contacts = GetWorld().Contacts();
  if (_body == ContactWorld::kNoBody || !contacts.IsAlive(_body)) {
    const Transform& t = GetTransform();
    _syncedPosition = t.Position().xy();
    _syncedAngle = t.RotationZ();
    _body = contacts.CreateBody(_syncedPosition, _syncedAngle, isStatic);
    const int layer = ContactWorld::RegisterLayer(Object().Layer());
    const auto key = reinterpret_cast<ContactWorld::Key>(this);
    const Vec3 s = t.LossyScale();
    // A circle cannot stretch, so the larger scale wins: scale (2, -3) with radius 0.5 gives 1.5.
    const float k = std::max(std::fabs(s.x), std::fabs(s.y));
    if (shape == Shape::Circle)
      contacts.AddCircle(_body, key, layer, radius * k, offset);
    else
      contacts.AddBox(_body, key, layer, {halfSize.x * std::fabs(s.x), halfSize.y * std::fabs(s.y)}, offset);
  } else {
    // The object may have moved while disabled, so the body is placed before it can touch anything
    // again.
    SyncTransform();
    contacts.SetEnabled(_body, true);
  }
  GetWorld().AddCollider(this);
}

void Collider2D::OnDisable() {
  GetWorld().RemoveCollider(this);
  GetWorld().Contacts().SetEnabled(_body, false);
}

void Collider2D::OnDestroy() {
  GetWorld().Contacts().DestroyBody(_body);
  _body = ContactWorld::kNoBody;
}

void Collider2D::SyncTransform() {
  const Transform& t = GetTransform();
  const Vec2 position = t.Position().xy();
  const float angle = t.RotationZ();
  // Exact comparison is enough, as an unmoved transform gives the same values.
  if (position == _syncedPosition && angle == _syncedAngle) return;
  _syncedPosition = position;
  _syncedAngle = angle;
  GetWorld().Contacts().SetTransform(_body, position, angle);
}

}  // namespace rw
