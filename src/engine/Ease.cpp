// Penner's easing equations on a normalised 0..1 time.
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/FloatMath.h"

namespace rw {
namespace {

// Computes eased progress from a small set of "in" curves. Evaluate picks one by type and derives
// the "out" form by mirroring it and the in-out form by joining two half-size copies; bounce alone
// starts from its "out" curve. Names are looked up in a table indexed by the enum's value, in both
// directions.
constexpr float kPi = 3.14159265358979f;
// Makes InBack dip to about -0.1, near t = 0.42.
constexpr float kBack = 1.70158f;
// InOut halves its curve, so the larger constant is needed to keep the dip at about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Must stay in the order of Ease::Type, since FromName and Name convert between index and enum by
// a plain cast.
constexpr std::array<std::string_view, Ease::kTypeCount> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1/d; the second
// bottoms out at 0.75 and is back at 1 at 2/d.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InElastic(float t) {
  // The formula alone would give about -0.0005 at 0, so the ends are pinned.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
  return -FloatMath::Exp2(10 * t - 10) * FloatMath::Sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

// Penner's in-out elastic has a longer period than the in and out forms.
float InElasticInOut(float t) {
  // Only the start needs pinning: InOut passes at most 1, where the sine is -1 and the result 1.
  if (t <= 0) return 0.f;
  return -FloatMath::Exp2(10 * t - 10) * FloatMath::Sin((t * 10 - 11.125f) * (2 * kPi / 4.5f));
}

// The in-out form of an "in" ease: the first half speeds up, the second mirrors it.
template <typename In>
float InOut(float t, In in) {
  // Both halves reach 0.5 in the middle because in(1) is 1. With a square, t = 0.25 gives 0.125
  // and t = 0.75 gives 0.875.
  return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

// Expects a power of at least 1; anything lower returns t itself.
float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}

// 2^-10 is not 0, so the start is set explicitly; this also lets OutExpo end at exactly 1.
float InExpo(float t) { return t <= 0 ? 0.f : FloatMath::Exp2(10 * t - 10); }
// The max keeps a t slightly above 1 from giving the square root of a negative number.
float InCirc(float t) { return 1 - std::sqrt(std::max(0.f, 1 - t * t)); }
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float InBackInOut(float t) { return t * t * ((kBackInOut + 1) * t - kBackInOut); }
float InSine(float t) { return 1 - FloatMath::Cos(t * kPi / 2); }
float InBounce(float t) { return 1 - OutBounce(1 - t); }

}  // namespace

// t is not clamped: Linear and the power eases extrapolate outside 0..1, while InElastic holds its
// end values.
float Ease::Evaluate(Type type, float t) {
  // Runs the ease backwards from the end: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375.
  const auto out = [t](auto in) { return 1 - in(1 - t); };
  // The inner lambda copies p, which is gone once the outer one returns.
  const auto power = [](int p) { return [p](float x) { return InPower(x, p); }; };
  switch (type) {
    case Type::Linear: return t;
    case Type::InQuad: return InPower(t, 2);
    case Type::OutQuad: return out(power(2));
    case Type::InOutQuad: return InOut(t, power(2));
    case Type::InCubic: return InPower(t, 3);
    case Type::OutCubic: return out(power(3));
    case Type::InOutCubic: return InOut(t, power(3));
    case Type::InQuart: return InPower(t, 4);
    case Type::OutQuart: return out(power(4));
    case Type::InOutQuart: return InOut(t, power(4));
    case Type::InQuint: return InPower(t, 5);
    case Type::OutQuint: return out(power(5));
    case Type::InOutQuint: return InOut(t, power(5));
    case Type::InSine: return InSine(t);
    case Type::OutSine: return out(InSine);
    case Type::InOutSine: return InOut(t, InSine);
    case Type::InExpo: return InExpo(t);
    case Type::OutExpo: return out(InExpo);
    case Type::InOutExpo: return InOut(t, InExpo);
    case Type::InCirc: return InCirc(t);
    case Type::OutCirc: return out(InCirc);
    case Type::InOutCirc: return InOut(t, InCirc);
    case Type::InBack: return InBack(t);
    case Type::OutBack: return out(InBack);
    case Type::InOutBack: return InOut(t, InBackInOut);
    case Type::InElastic: return InElastic(t);
    case Type::OutElastic: return out(InElastic);
    case Type::InOutElastic: return InOut(t, InElasticInOut);
    case Type::InBounce: return InBounce(t);
    case Type::OutBounce: return OutBounce(t);
    case Type::InOutBounce: return InOut(t, InBounce);
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

std::optional<Ease::Type> Ease::FromName(std::string_view name) {
  // Only these two spellings of the prefix are dropped, and a bare "ease" stays whole and matches
  // nothing.
  if (name.size() > 4 && (name.substr(0, 4) == "ease" || name.substr(0, 4) == "Ease")) name.remove_prefix(4);
  const auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // tolower is undefined for negative values, which a plain char can hold, hence the casts.
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
  };
  for (int i = 0; i < kTypeCount; ++i) {
    if (sameIgnoringCase(name, kNames[i])) return static_cast<Type>(i);
  }
  return std::nullopt;
}

// Unchecked index: the type must be one of the enumerators.
std::string_view Ease::Name(Type type) { return kNames[static_cast<int>(type)]; }

}  // namespace rw
