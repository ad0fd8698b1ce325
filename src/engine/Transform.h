// A scene object's place: local position, Euler rotation in degrees, scale, parent and children.
#pragma once

#include <vector>

#include "engine/Matrix.h"
#include "engine/Vector.h"

namespace rw {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return _owner; }

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) {
    _localPosition = p;
    _localMatrixStale = true;
  }
  Vec3 LocalEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) {
    _localEuler = e;
    _localMatrixStale = true;
  }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) {
    _localScale = s;
    _localMatrixStale = true;
  }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // Rotation about z in world space, degrees (the 2D heading).
  float RotationZ() const;
  void SetRotationZ(float degrees);
  Vec3 LossyScale() const;
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }

  // Kept from one change of the local values to the next: parents that stay put cost their
  // children no trigonometry.
  const Mat4& LocalMatrix() const {
    if (_localMatrixStale) {
      _localMatrix = Mat4::TRS(_localPosition, _localEuler, _localScale);
      _localMatrixStale = false;
    }
    return _localMatrix;
  }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }

  Transform* Parent() const { return _parent; }
  // Keeps the world position when asked (the default), as a re-parented object should.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* Child(int i) const { return _children[i]; }
  Transform* Root();

 private:
  SceneObject& _owner;
  Vec3 _localPosition;
  Vec3 _localEuler;
  Vec3 _localScale{1, 1, 1};
  mutable Mat4 _localMatrix;
  mutable bool _localMatrixStale = true;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

}  // namespace rw
