// Field access and the save bookkeeping of ParseObject.
#include "backend/ParseObject.h"

#include <cmath>

namespace rw {

namespace {
// Holds an object's fields as one JSON object beside a set of the keys changed since the last
// save. FromJson writes fields directly, so what the server sent counts as unchanged, while Set
// also marks its key for DirtyFields to pick out. FromJson keeps the keys listed here out of the
// fields: ApplySaveAnswer copies the id and times to their own members, and the others are
// dropped.
bool IsBookkeepingKey(const std::string& key) {
  return key == "objectId" || key == "createdAt" || key == "updatedAt" || key == "sessionToken" ||
         key == "ACL" || key == "__type" || key == "className";
}
}  // namespace

ParseObject ParseObject::FromJson(std::string className, const nlohmann::json& object) {
  ParseObject result(std::move(className));
  if (!object.is_object()) return result;
  result.ApplySaveAnswer(object);
  for (const auto& [key, value] : object.items())
    if (!IsBookkeepingKey(key)) result._fields[key] = value;
  return result;
}

void ParseObject::Set(const std::string& key, nlohmann::json value) {
  _fields[key] = std::move(value);
  _dirty.insert(key);
}

const nlohmann::json* ParseObject::Find(const std::string& key) const {
  const auto it = _fields.find(key);
  // Points into _fields, so it must not outlive the object, and a later Set on the same key
  // changes the value behind it.
  return it == _fields.end() ? nullptr : &*it;
}

std::optional<std::string> ParseObject::GetString(const std::string& key) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<long long> ParseObject::GetInteger(const std::string& key) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_number()) return std::nullopt;
  if (value->is_number_integer()) return value->get<long long>();
  // Some servers write every number as a double; only whole values in range count.
  const double number = value->get<double>();
  // The negated range test also refuses nan, and the bounds lie inside long long, so the cast
  // below cannot overflow. 3.0 gives 3, while 3.5 gives nothing.
  if (!(number >= -9.0e18 && number <= 9.0e18) || number != std::floor(number)) return std::nullopt;
  return static_cast<long long>(number);
}

nlohmann::json ParseObject::DirtyFields() const {
  nlohmann::json body = nlohmann::json::object();
  // at() finds every marked key, because Set stores the field before marking it and no method
  // removes fields.
  for (const std::string& key : _dirty) body[key] = _fields.at(key);
  return body;
}

void ParseObject::ApplySaveAnswer(const nlohmann::json& answer) {
  if (!answer.is_object()) return;
  const auto take = [&](const char* key, std::string& into) {
    const auto it = answer.find(key);
    if (it != answer.end() && it->is_string()) into = it->get<std::string>();
  };
  take("objectId", _objectId);
  take("createdAt", _createdAt);
  take("updatedAt", _updatedAt);
}

}  // namespace rw
