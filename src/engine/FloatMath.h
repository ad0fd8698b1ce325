// The game's own sine, cosine, tangent, arc tangents, hypot, exp2 and pow. libm's differ between
// platforms (glibc natively, musl in the web build) by an ulp on some inputs, and one contact decided
// at a boundary forks a run; these use only + - * / and sqrt in double, so every build gets the same
// bits. Float results are correctly rounded but for rare cases and never off by more than one ulp.
#pragma once

namespace rw {

class FloatMath {
 public:
  static float Sin(float x);
  static float Cos(float x);
  static void SinCos(float x, float& s, float& c);
  static float Tan(float x);
  static float Atan(float x);
  // The angle of (x, y), in -pi..pi, with C's rules for zeros and infinities.
  static float Atan2(float y, float x);
  static float Hypot(float x, float y);
  static float Exp2(float x);
  // With C's rules for zeros, infinities, NaN and negative bases.
  static float Pow(float x, float y);

  // Double forms for the drawing and synthesis code that works in double: within three ulps.
  static double Sin(double x);
  static double Cos(double x);
  static double Atan2(double y, double x);
  static double Hypot(double x, double y);
};

}  // namespace rw
