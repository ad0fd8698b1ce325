// Scene data reading with toml++.
#include "engine/SceneData.h"

#include <charconv>
#include <optional>
#include <toml++/toml.h>

#include "engine/Curve.h"

namespace rw {

namespace {
// Loads one TOML file and copies its values into variables the caller has already filled with
// defaults. Each Read looks its key up through Find: an absent key leaves the variable alone, and
// a value of the wrong shape also leaves it alone but records an error through Fail. PointOf,
// PointsOf and ColorOf check the shapes and return an empty optional on failure, so the Read that
// called them words the error.
std::optional<Vec3> PointOf(const toml::node& n) {
  const toml::array* a = n.as_array();
  if (!a || a->size() < 2 || a->size() > 3) return std::nullopt;
  float v[3] = {0, 0, 0};
  for (size_t i = 0; i < a->size(); ++i) {
    // Whole numbers convert to double too, so [3, 4] is a valid point; with two entries z stays 0.
    const auto d = a->get(i)->value<double>();
    if (!d) return std::nullopt;
    v[i] = static_cast<float>(*d);
  }
  return Vec3{v[0], v[1], v[2]};
}

// One bad point rejects the whole list. An empty array gives an empty list, so the callers check
// for a minimum length.
std::optional<std::vector<Vec3>> PointsOf(const toml::node& n) {
  const toml::array* a = n.as_array();
  if (!a) return std::nullopt;
  std::vector<Vec3> points;
  for (const toml::node& p : *a) {
    auto v = PointOf(p);
    if (!v) return std::nullopt;
    points.push_back(*v);
  }
  return points;
}

std::optional<Color> ColorOf(const toml::node& n) {
  if (auto s = n.value<std::string>()) {
    const std::string& t = *s;
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
    // Every digit must be hex: a number read only up to its first bad digit is no colour.
    unsigned long v = 0;
    const char* end = t.data() + t.size();
    const auto [stop, error] = std::from_chars(t.data() + 1, end, v, 16);
    if (error != std::errc() || stop != end) return std::nullopt;
    const bool alpha = t.size() == 9;
    // For "#ff800040", v >> 8 leaves 0xff8000 as the colour and the low byte 0x40 gives an alpha
    // of 64/255, about 0.25.
    const unsigned rgb = static_cast<unsigned>(alpha ? v >> 8 : v);
    return Color::Hex(rgb, alpha ? static_cast<float>(v & 0xff) / 255.f : 1.f);
  }
  const toml::array* a = n.as_array();
  if (!a || a->size() < 3 || a->size() > 4) return std::nullopt;
  // Starts at 1 so that a three-entry array is opaque.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < a->size(); ++i) {
    const auto d = a->get(i)->value<double>();
    if (!d) return std::nullopt;
    c[i] = static_cast<float>(*d);
  }
  return Color{c[0], c[1], c[2], c[3]};
}
}  // namespace

// A parse error is recorded rather than thrown on. The table then stays empty, so later reads find
// nothing and the caller's defaults stand.
SceneData::SceneData(const std::filesystem::path& file) : _file(file.string()), _root(std::make_unique<toml::table>()) {
  try {
    *_root = toml::parse_file(_file);
  } catch (const toml::parse_error& e) {
    _errors.push_back(_file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description()));
  }
}

// Defaulted here, where toml++ is included, because destroying the owned table needs its full
// type.
SceneData::~SceneData() = default;
SceneData::SceneData(SceneData&&) noexcept = default;
SceneData& SceneData::operator=(SceneData&&) noexcept = default;

bool SceneData::HasSection(std::string_view section) const { return (*_root)[section].as_table() != nullptr; }

// A missing section and a missing key both give null; HasSection tells them apart.
const toml::node* SceneData::Find(std::string_view section, std::string_view key) const {
  const toml::table* t = (*_root)[section].as_table();
  return t ? t->get(key) : nullptr;
}

void SceneData::Fail(const toml::node& node, std::string_view key, std::string_view reason) {
  // Gives lines such as "file:12: key: expected a number", with the line where the node begins.
  _errors.push_back(_file + ":" + std::to_string(node.source().begin.line) + ": " + std::string(key) + ": " +
                    std::string(reason));
}

void SceneData::Read(std::string_view section, std::string_view key, float& out) {
  if (const toml::node* n = Find(section, key)) {
    if (auto v = n->value<double>()) out = static_cast<float>(*v);
    else Fail(*n, key, "expected a number");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, int& out) {
  if (const toml::node* n = Find(section, key)) {
    if (auto v = n->value<int64_t>()) out = static_cast<int>(*v);
    else Fail(*n, key, "expected a whole number");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, bool& out) {
  if (const toml::node* n = Find(section, key)) {
    if (auto v = n->value<bool>()) out = *v;
    else Fail(*n, key, "expected true or false");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, Color& out) {
  if (const toml::node* n = Find(section, key)) {
    if (auto c = ColorOf(*n)) out = *c;
    else Fail(*n, key, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, Vec3& out) {
  if (const toml::node* n = Find(section, key)) {
    if (auto p = PointOf(*n)) out = *p;
    else Fail(*n, key, "expected a point [x, y]");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, std::vector<Vec3>& out) {
  if (const toml::node* n = Find(section, key)) {
    auto p = PointsOf(*n);
    // A single point makes no segment, so a shorter path is an error, not an empty result.
    if (p && p->size() >= 2) out = std::move(*p);
    else Fail(*n, key, "expected a path of at least 2 points [x, y]");
  }
}

void SceneData::Read(std::string_view section, std::string_view key, std::vector<std::vector<Vec3>>& out) {
  const toml::node* n = Find(section, key);
  if (!n) return;
  const toml::array* a = n->as_array();
  if (!a || a->empty()) return Fail(*n, key, "expected an array of paths");
  std::vector<std::vector<Vec3>> paths;
  for (const toml::node& p : *a) {
    auto points = PointsOf(p);
    // Fail gets the inner node p, so the error names the line of the bad path, not that of the
    // whole array.
    if (!points || points->size() < 2) return Fail(p, key, "expected a path of at least 2 points [x, y]");
    paths.push_back(std::move(*points));
  }
  // Replaced only after every path has passed, so a failure midway leaves out as it was.
  out = std::move(paths);
}

void SceneData::Read(std::string_view section, std::string_view key, std::vector<Color>& out) {
  const toml::node* n = Find(section, key);
  if (!n) return;
  const toml::array* a = n->as_array();
  if (!a || a->empty()) return Fail(*n, key, "expected an array of colours");
  std::vector<Color> colors;
  for (const toml::node& c : *a) {
    auto color = ColorOf(c);
    // As with paths, one bad entry rejects the list and the error points at that entry.
    if (!color) return Fail(c, key, "expected a colour");
    colors.push_back(*color);
  }
  out = std::move(colors);
}

void SceneData::Read(std::string_view section, std::string_view key, Curve& out) {
  const toml::node* n = Find(section, key);
  if (!n) return;
  // Filled by FromToml and used as the reason, where the other overloads have fixed texts.
  std::string error;
  if (auto c = Curve::FromToml(*n, error)) out = std::move(*c);
  else Fail(*n, key, error);
}

}  // namespace rw
