// One object of a backend class: its class name, the ids and times the backend gives it, and its
// named fields as JSON values. Fields set since the last save are tracked, so a save sends only those.
#pragma once

#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace rw {

class ParseObject {
 public:
  ParseObject() = default;
  explicit ParseObject(std::string className) : _className(std::move(className)) {}
  // From a JSON object of an answer; the bookkeeping keys go to their own members.
  static ParseObject FromJson(std::string className, const nlohmann::json& object);

  const std::string& ClassName() const { return _className; }
  const std::string& ObjectId() const { return _objectId; }
  void SetObjectId(std::string id) { _objectId = std::move(id); }
  const std::string& CreatedAt() const { return _createdAt; }

  void Set(const std::string& key, nlohmann::json value);
  bool Has(const std::string& key) const { return _fields.contains(key); }
  const nlohmann::json* Find(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;
  std::optional<long long> GetInteger(const std::string& key) const;

  const nlohmann::json& Fields() const { return _fields; }
  // The fields set since the last save, as the body of a save.
  nlohmann::json DirtyFields() const;
  void MarkSaved() { _dirty.clear(); }
  // Takes the keys of a save's answer (objectId, createdAt, updatedAt).
  void ApplySaveAnswer(const nlohmann::json& answer);

 private:
  std::string _className;
  std::string _objectId;
  std::string _createdAt;
  std::string _updatedAt;
  nlohmann::json _fields = nlohmann::json::object();
  std::set<std::string> _dirty;
};

}  // namespace rw
