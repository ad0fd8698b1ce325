// Key-point curve evaluation (cubic Hermite between keys) and loading from TOML.
#include "engine/Curve.h"

#include <algorithm>
#include <toml++/toml.h>

namespace rw {

// Turns key points into one segment per key with both slopes already worked out, so evaluation is
// a binary search and one cubic. The constructors hand their keys to Resolve, which sorts them and
// fills in missing tangents. FromToml validates the scene data first and builds a curve only when
// every key is good.
Curve::Curve(std::initializer_list<Key> keys) { Resolve(std::vector<Key>(keys)); }
Curve::Curve(std::vector<Key> keys) { Resolve(std::move(keys)); }

void Curve::Resolve(std::vector<Key> keys) {
  // Stable, so keys with equal times keep their given order, which makes a jump: at that time the
  // later key's value holds, or the first key's if the jump opens the curve.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  _keys.clear();
  _keys.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    Segment s{keys[i].time, keys[i].value, 0, 0};
    if (i + 1 < keys.size()) {
      const float dt = keys[i + 1].time - keys[i].time;
      // Keys at the same time have no chord; 0 avoids the division, and Evaluate never
      // interpolates across such a pair.
      const float chord = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0.f;
      s.outSlope = keys[i].outTangent.value_or(chord);
      s.inSlopeOfNext = keys[i + 1].inTangent.value_or(chord);
    }
    // The last key keeps slopes of 0, which are never read because Evaluate returns early from its
    // time on.
    _keys.push_back(s);
  }
}

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0.f;
  // Written as a negated test so that a NaN time also ends here instead of reaching the search.
  if (!(time > _keys.front().time)) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The segment whose start is the last key at or before `time`.
  const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                     [](float t, const Segment& s) { return t < s.time; });
  // The early returns leave `time` strictly between the first and last key, so both neighbours
  // exist and dt is above 0.
  const Segment& a = *(next - 1);
  const Segment& b = *next;
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Slopes are per unit of time but s runs 0..1, hence the factor dt. Bare keys (0, 0) and (2, 4)
  // have slope 2; at time 0.5, s is 0.25 and the sum is 1, on the straight line.
  return h00 * a.value + h10 * a.outSlope * dt + h01 * b.value + h11 * a.inSlopeOfNext * dt;
}

std::optional<Curve> Curve::FromToml(const toml::node& node, std::string& error) {
  const toml::array* array = node.as_array();
  if (!array) {
    error = "a curve must be an array of {time, value} keys";
    return std::nullopt;
  }
  if (array->empty()) {
    error = "a curve needs at least one key";
    return std::nullopt;
  }
  std::vector<Key> keys;
  keys.reserve(array->size());
  for (size_t i = 0; i < array->size(); ++i) {
    const std::string where = "curve key " + std::to_string(i + 1) + " (line " +
                              std::to_string(array->get(i)->source().begin.line) + "): ";
    const toml::table* table = array->get(i)->as_table();
    if (!table) {
      error = where + "expected a table {time, value}";
      return std::nullopt;
    }
    const auto number = [&](std::string_view name) -> std::optional<float> {
      const toml::node* field = table->get(name);
      if (!field) return std::nullopt;
      if (auto v = field->value<double>()) return static_cast<float>(*v);
      return std::nullopt;
    };
    const auto present = [&](std::string_view name) { return table->get(name) != nullptr; };
    Key key;
    const auto time = number("time"), value = number("value");
    if (!time || !value) {
      error = where + "needs numeric 'time' and 'value'";
      return std::nullopt;
    }
    key.time = *time;
    key.value = *value;
    key.inTangent = number("inTangent");
    key.outTangent = number("outTangent");
    // `number` gives nullopt for a missing field and for a wrong type alike; only the latter is an
    // error here, as tangents are optional.
    if ((present("inTangent") && !key.inTangent) || (present("outTangent") && !key.outTangent)) {
      error = where + "tangents must be numbers";
      return std::nullopt;
    }
    // Rejecting unknown fields catches a misspelt tangent, which would otherwise silently leave
    // the segment straight.
    for (const auto& [name, _] : *table) {
      if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
        error = where + "unknown field '" + std::string(name.str()) + "'";
        return std::nullopt;
      }
    }
    keys.push_back(key);
  }
  return Curve(std::move(keys));
}

}  // namespace rw
