// A query on one backend class: conditions on fields (equal, greater, at least, less, at most),
// sort keys and a limit, written as the backend's "where", "order" and "limit" parameters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace rw {

class ParseQuery {
 public:
  explicit ParseQuery(std::string className) : _className(std::move(className)) {}

  ParseQuery& WhereEqualTo(const std::string& key, nlohmann::json value);
  ParseQuery& WhereGreaterThan(const std::string& key, nlohmann::json value) { return Compare(key, "$gt", std::move(value)); }
  ParseQuery& WhereGreaterThanOrEqualTo(const std::string& key, nlohmann::json value) { return Compare(key, "$gte", std::move(value)); }
  ParseQuery& WhereLessThan(const std::string& key, nlohmann::json value) { return Compare(key, "$lt", std::move(value)); }
  ParseQuery& WhereLessThanOrEqualTo(const std::string& key, nlohmann::json value) { return Compare(key, "$lte", std::move(value)); }
  // The first sort key replaces earlier ones; Then... adds a tie-breaker.
  ParseQuery& OrderByDescending(const std::string& key);
  ParseQuery& OrderByAscending(const std::string& key);
  ParseQuery& ThenByDescending(const std::string& key);
  ParseQuery& ThenByAscending(const std::string& key);
  ParseQuery& Limit(int count);

  const std::string& ClassName() const { return _className; }
  const nlohmann::json& Where() const { return _where; }
  // "where" (only with a condition), "order", "limit".
  std::vector<std::pair<std::string, std::string>> ToParameters() const;

 private:
  ParseQuery& Compare(const std::string& key, const char* op, nlohmann::json value);

  std::string _className;
  nlohmann::json _where = nlohmann::json::object();
  std::vector<std::string> _order;
  int _limit = -1;
};

}  // namespace rw
