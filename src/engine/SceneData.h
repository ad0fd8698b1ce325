// Scene data: a TOML file of sections whose keys override fields' constructor defaults. A key that
// is absent leaves the field as it was; a key of the wrong shape is recorded as "file:line: reason"
// and leaves the field as it was too, so a broken file never leaves a half-set value behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace toml {
inline namespace v3 {
class table;
class node;
}  // namespace v3
}  // namespace toml

namespace rw {

class Curve;

class SceneData {
 public:
  // Parses the file; a missing or unparsable file gives an empty data set with one error.
  explicit SceneData(const std::filesystem::path& file);
  ~SceneData();
  SceneData(SceneData&&) noexcept;
  SceneData& operator=(SceneData&&) noexcept;

  bool HasSection(std::string_view section) const;
  void Read(std::string_view section, std::string_view key, float& out);
  void Read(std::string_view section, std::string_view key, int& out);
  void Read(std::string_view section, std::string_view key, bool& out);
  // "#rrggbb" or "#rrggbbaa", or an array [r, g, b] / [r, g, b, a] of 0..1.
  void Read(std::string_view section, std::string_view key, Color& out);
  // A point [x, y] or [x, y, z].
  void Read(std::string_view section, std::string_view key, Vec3& out);
  // An array of points, each [x, y] or [x, y, z].
  void Read(std::string_view section, std::string_view key, std::vector<Vec3>& out);
  // An array of point arrays.
  void Read(std::string_view section, std::string_view key, std::vector<std::vector<Vec3>>& out);
  void Read(std::string_view section, std::string_view key, std::vector<Color>& out);
  void Read(std::string_view section, std::string_view key, Curve& out);

  const std::vector<std::string>& Errors() const { return _errors; }
  const std::string& FileName() const { return _file; }

 private:
  const toml::node* Find(std::string_view section, std::string_view key) const;
  void Fail(const toml::node& node, std::string_view key, std::string_view reason);
  std::string _file;
  std::unique_ptr<toml::table> _root;
  std::vector<std::string> _errors;
};

}  // namespace rw
