// Transform hierarchy arithmetic.
#include "engine/Transform.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace rw {

// Each ancestor's matrix goes on the left, so a point passes through this transform first and the
// root last. Only the local matrices are cached; the chain is walked on every call.
Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::Position() const {
  return _parent ? _parent->LocalToWorld().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(_parent ? _parent->WorldToLocal().MultiplyPoint(world) : world);
}

// Plain sum of the z angles up the chain, not wrapped: 270 under 180 gives 450.
float Transform::RotationZ() const {
  float z = _localEuler.z;
  for (const Transform* p = _parent; p; p = p->_parent) z += p->_localEuler.z;
  return z;
}

// Stores the difference to the parent's heading: 90 wanted under a parent at 30 becomes a local
// 60.
void Transform::SetRotationZ(float degrees) {
  const float parentZ = _parent ? _parent->RotationZ() : 0.f;
  _localEuler.z = degrees - parentZ;
  _localMatrixStale = true;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = _localScale;
  for (const Transform* p = _parent; p; p = p->_parent)
    s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent || parent == this) return;
  // World values must be read while the old parent is still linked; afterwards they would come out
  // relative to the new one.
  const Vec3 worldPos = Position();
  const float worldRot = RotationZ();
  const Vec3 worldScale = LossyScale();
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  _owner.GetWorld().HierarchyChanged();
  _owner.RefreshActive();  // under an inactive parent the object is inactive too
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    const Vec3 ps = _parent ? _parent->LossyScale() : Vec3{1, 1, 1};
    // A world scale of 3 under a parent scale of 2 becomes 1.5; a parent scale near 0 keeps the
    // world value instead of dividing.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

}  // namespace rw
