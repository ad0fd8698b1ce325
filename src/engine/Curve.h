// Key-point curves: values over time, linear between keys unless a key gives tangents.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace toml {
inline namespace v3 {
class node;
}
}  // namespace toml

namespace rw {

class Curve {
 public:
  struct Key {
    Key() = default;
    Key(float time_, float value_) : time(time_), value(value_) {}
    Key(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    float time = 0;
    float value = 0;
    // Slopes (value per unit time) on each side of the key; unset means a straight line to the
    // neighbour on that side, so a curve of bare keys is piecewise linear.
    std::optional<float> inTangent;
    std::optional<float> outTangent;
  };

  Curve() = default;
  // Keys in any order; they are sorted by time.
  Curve(std::initializer_list<Key> keys);
  explicit Curve(std::vector<Key> keys);

  // Value at `time`: the first key's value before it, the last key's value after it, 0 for a curve
  // without keys. Does not allocate.
  float Evaluate(float time) const;

  bool Empty() const { return _keys.empty(); }
  size_t KeyCount() const { return _keys.size(); }

  // From a TOML array of tables: [{time = 0, value = 0}, {time = 1, value = 1, inTangent = 0}].
  // On failure returns nullopt and sets `error` to the reason (with the key's position).
  static std::optional<Curve> FromToml(const toml::node& node, std::string& error);

 private:
  struct Segment {
    float time, value, outSlope, inSlopeOfNext;
  };
  void Resolve(std::vector<Key> keys);

  // One entry per key; the slopes describe the segment from this key to the next.
  std::vector<Segment> _keys;
};

}  // namespace rw
