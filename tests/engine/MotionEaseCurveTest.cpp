// Eases (endpoints, overshoot, names) and key-point curves (evaluation and TOML loading).
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include "engine/Curve.h"
#include "engine/Ease.h"

namespace rw {
namespace {

// Checks eases and curves against values that can be worked out by hand. An ease is picked by enum
// value or by name and evaluated from 0 to 1; a curve is built from keys in code or in TOML and
// evaluated at any time. Name lookup and loading report bad input through an empty result, and
// loading also fills in an error text. The loop here relies on the ease types being numbered from
// 0 without gaps.
TEST(MotionEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < Ease::kTypeCount; ++i) {
    const auto type = static_cast<Ease::Type>(i);
    SCOPED_TRACE(std::string(Ease::Name(type)));
    EXPECT_NEAR(Ease::Evaluate(type, 0.f), 0.f, 1e-5f);
    EXPECT_NEAR(Ease::Evaluate(type, 1.f), 1.f, 1e-5f);
    EXPECT_EQ(Ease::FromName(Ease::Name(type)), type);
  }
}

TEST(MotionEase, BackEasesOvershootAndOthersKeepTheirShape) {
  float outBackMax = 0, inBackMin = 0;
  // Samples only the inside of the range, where the overshoot lies; both ends are fixed at 0 and
  // 1.
  for (int i = 1; i < 100; ++i) {
    outBackMax = std::max(outBackMax, Ease::Evaluate(Ease::Type::OutBack, i / 100.f));
    inBackMin = std::min(inBackMin, Ease::Evaluate(Ease::Type::InBack, i / 100.f));
  }
  EXPECT_NEAR(outBackMax, 1.1f, 0.01f);  // Penner's 1.70158 overshoots by about 10 %
  EXPECT_NEAR(inBackMin, -0.1f, 0.01f);
}

TEST(MotionEase, ValuesMatchPennersEquations) {
  const struct {
    Ease::Type type;
    float t, expected;
  } cases[] = {
      {Ease::Type::InQuad, 0.5f, 0.25f},          {Ease::Type::OutQuad, 0.5f, 0.75f},
      {Ease::Type::InOutQuad, 0.25f, 0.125f},     {Ease::Type::OutCubic, 0.5f, 0.875f},
      {Ease::Type::InOutCubic, 0.25f, 0.0625f},   {Ease::Type::InOutQuint, 0.75f, 0.984375f},
      {Ease::Type::OutSine, 0.5f, 0.7071068f},    {Ease::Type::InOutSine, 0.5f, 0.5f},
      {Ease::Type::InExpo, 0.5f, 0.03125f},       {Ease::Type::InCirc, 0.5f, 0.1339746f},
      {Ease::Type::InBack, 0.5f, -0.0876975f},    {Ease::Type::OutBack, 0.5f, 1.0876975f},
      {Ease::Type::InOutBack, 0.25f, -0.0996818f}, {Ease::Type::OutBounce, 0.5f, 0.765625f},
      {Ease::Type::InOutElastic, 0.25f, 0.0119694f}, {Ease::Type::InOutElastic, 0.75f, 0.9880306f},
  };
  // Two rows by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the
  // power -5, or 0.03125. The two InOutElastic values add up to 1, as the halves mirror each
  // other.
  for (const auto& c : cases) {
    EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-5f) << Ease::Name(c.type) << " at " << c.t;
  }
}

TEST(MotionEase, NamesAcceptTheUsualSpellings) {
  // Case is ignored and a leading "ease" is optional. The prefix alone, an empty name or a family
  // without its direction gives nullopt rather than a default.
  const std::pair<const char*, std::optional<Ease::Type>> cases[] = {
      {"OutBack", Ease::Type::OutBack}, {"easeOutBack", Ease::Type::OutBack}, {"outback", Ease::Type::OutBack},
      {"EaseInBack", Ease::Type::InBack}, {"linear", Ease::Type::Linear},     {"Bounce", std::nullopt},
      {"", std::nullopt},                 {"ease", std::nullopt},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(Ease::FromName(name), type) << name;
}

TEST(MotionCurve, LinearBetweenKeysAndHeldOutsideThem) {
  const Curve curve{{1, 10}, {0, 0}, {2, 0}};  // keys are sorted by time
  // At 0.25 the curve is a quarter of the way from 0 to 10, giving 2.5; at 1.5 it is halfway back
  // down, giving 5. Times before the first key or after the last take that key's value.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 5}, {2, 0}, {9, 0}};
  for (const auto& [time, value] : cases) EXPECT_NEAR(curve.Evaluate(time), value, 1e-5f) << time;
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.5f), 0.f);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_FLOAT_EQ((Curve{{3, 7}}).Evaluate(-2), 7.f);
}

TEST(MotionCurve, TangentsBendTheSegment) {
  const Curve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};  // flat ends: smoothstep
  // Smoothstep gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, where a straight line would give 0.25.
  // The midpoint is 0.5 either way, so this is the check that shows the tangents at work.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(MotionCurve, LoadsFromTomlAndRejectsBadKeys) {
  const auto good = toml::parse(R"(curve = [{time = 0, value = 0}, {time = 0.5, value = 2}, {time = 1, value = 1, inTangent = 0}])");
  std::string error;
  const auto curve = Curve::FromToml(*good.get("curve"), error);
  ASSERT_TRUE(curve) << error;
  EXPECT_EQ(curve->KeyCount(), 3u);
  // Halfway between values 0 and 2. Keys loaded without tangents are joined by a straight line,
  // and the inTangent on the third key leaves this first segment alone.
  EXPECT_FLOAT_EQ(curve->Evaluate(0.25f), 1.f);

  // Each text is paired with a fragment its error must contain. Keys are counted from 1 in
  // messages, and a misspelled field is an error instead of being ignored.
  const std::pair<const char*, const char*> bad[] = {
      {"curve = 3", "array"},
      {"curve = []", "at least one key"},
      {"curve = [1, 2]", "curve key 1"},
      {"curve = [{time = 0}]", "'value'"},
      {"curve = [{time = 0, value = 1}, {time = 'x', value = 1}]", "curve key 2 (line 1)"},
      {"curve = [{time = 0, value = 1, inTangent = 'flat'}]", "tangents"},
      {"curve = [{time = 0, value = 1, vaule = 2}]", "unknown field 'vaule'"},
  };
  for (const auto& [text, reason] : bad) {
    const auto doc = toml::parse(text);
    std::string why;
    EXPECT_FALSE(Curve::FromToml(*doc.get("curve"), why)) << text;
    EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
  }
}

}  // namespace
}  // namespace rw
