// Animation templates for tagged texts.
#include "game/effects/TA2Animation.h"

namespace rw {

// Builds three animation templates once, on the first call, and returns that same set from then
// on. Fields not set here keep the defaults of Misc.
const TA2Animation& TA2Animation::BuiltIn() {
  static const TA2Animation s_builtIn = [] {
    TA2Animation set;
    Misc fadeIn;
    fadeIn.useAlpha = true;
    fadeIn.alphaSeparation = 0;

    Misc moveFromRight;
    moveFromRight.useAlpha = true;
    moveFromRight.alphaSeparation = 0.8f;
    moveFromRight.usePosition = true;
    moveFromRight.positionFrom = {40, 0, 0};  // canvas units
    moveFromRight.positionSeparation = 0.8f;
    moveFromRight.positionAnimationCurve = Curve{{0, 0, 0, 2}, {1, 1, 0, 0}};  // eases out

    Misc separate;
    separate.useAlpha = true;
    separate.alphaSeparation = 0.8f;
    separate.useScale = true;
    separate.scaleFrom = 0.4f;
    separate.scaleSeparation = 0.8f;
    separate.scalePivot = {0.5f, 0};
    separate.scaleAnimationCurve = Curve{{0, 0}, {0.7f, 1.15f}, {1, 1}};  // a little overshoot

    // The place in this list is the number ta2_anim picks. The animator also ties 0 to Time mode
    // and 1 and 2 to Speed, so keep the order.
    set._values = {fadeIn, moveFromRight, separate};
    return set;
  }();
  return s_builtIn;
}

}  // namespace rw
