// 4x4 affine matrices (column-major) for transforms; rotations from Euler degrees, Z then X then Y.
#pragma once

#include "engine/Vector.h"

namespace rw {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  // Inverse of an affine matrix (non-singular scale assumed; zero scale gives zeros).
  Mat4 InverseAffine() const;
  Vec3 Translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace rw
