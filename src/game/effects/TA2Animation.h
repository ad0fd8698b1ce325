// Animation templates for tagged texts: complete sets of per-character animation settings, chosen by
// index from the markup, and the built-in set the game uses.
#pragma once

#include <vector>

#include "engine/Curve.h"
#include "engine/Vector.h"

namespace rw {

struct TA2Animation {
  // One complete set of settings: which properties animate, and for each its from and to values,
  // pivot, curve (0..1 of a character's own animation to 0..1 of the way) and separation (stagger).
  struct Misc {
    static Curve Linear() { return Curve{{0, 0}, {1, 1}}; }

    bool usePosition = false, useRotation = false, useScale = false, useAlpha = false, useColor = false;

    Vec3 positionFrom{0, 0, 0}, positionTo{0, 0, 0};
    Curve positionAnimationCurve = Linear();
    float positionSeparation = 0.5f;

    float rotationFrom = 0, rotationTo = 0;  // degrees
    Vec2 rotationPivot{0.5f, 0.5f};
    Curve rotationAnimationCurve = Linear();
    float rotationSeparation = 0.5f;

    bool scaleSyncXY = true;
    float scaleFrom = 0, scaleTo = 1;
    Vec2 scalePivot{0.5f, 0.5f};
    Curve scaleAnimationCurve = Linear();
    float scaleFromY = 0, scaleToY = 1;
    Vec2 scalePivotY{0.5f, 0.5f};
    Curve scaleAnimationCurveY = Linear();
    float scaleSeparation = 0.5f;

    float alphaFrom = 0, alphaTo = 1;
    Curve alphaAnimationCurve = Linear();
    float alphaSeparation = 0.5f;

    Color colorFrom{1, 1, 1, 1}, colorTo{1, 1, 1, 1};
    Curve colorAnimationCurve = Linear();
    float colorSeparation = 0.5f;
  };

  std::vector<Misc> _values;

  // FadeIn (all characters together), FadeInSepareteMoveFromR (one after another, sliding in from the
  // right), FadeInSeparete (one after another, popping up from small).
  static const TA2Animation& BuiltIn();
};

}  // namespace rw
