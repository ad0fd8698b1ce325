// Robert Penner's easing equations, chosen by enum or by name (scene data).
#pragma once

#include <optional>
#include <string_view>

namespace rw {

class Ease {
 public:
  enum class Type {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
  };
  static constexpr int kTypeCount = static_cast<int>(Type::InOutBounce) + 1;

  // Eased progress for t in 0..1: 0 at 0 and 1 at 1; Back and Elastic overshoot in between.
  static float Evaluate(Type type, float t);

  // "OutBack", "easeOutBack" and "outback" all name Type::OutBack; unknown names give nullopt.
  static std::optional<Type> FromName(std::string_view name);
  static std::string_view Name(Type type);
};

}  // namespace rw
