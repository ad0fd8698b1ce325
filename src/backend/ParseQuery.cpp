// How a ParseQuery becomes request parameters.
#include "backend/ParseQuery.h"

namespace rw {

// Collects conditions, sort keys and a limit through chained calls, then writes them out as
// request parameters. Conditions are kept by field in one JSON object, so several comparisons on a
// field join up, while an equality replaces whatever the field had. ToParameters leaves out each
// part that was not set.
ParseQuery& ParseQuery::WhereEqualTo(const std::string& key, nlohmann::json value) {
  _where[key] = std::move(value);
  return *this;
}

ParseQuery& ParseQuery::Compare(const std::string& key, const char* op, nlohmann::json value) {
  nlohmann::json& condition = _where[key];
  // An equality set earlier on the key gives way to the comparison object.
  if (!condition.is_object()) condition = nlohmann::json::object();
  // "$gte" 10 and then "$lt" 20 on "score" give {"score":{"$gte":10,"$lt":20}}; repeating an
  // operator keeps its last value.
  condition[op] = std::move(value);
  return *this;
}

ParseQuery& ParseQuery::OrderByDescending(const std::string& key) {
  _order.assign(1, "-" + key);
  return *this;
}

ParseQuery& ParseQuery::OrderByAscending(const std::string& key) {
  _order.assign(1, key);
  return *this;
}

ParseQuery& ParseQuery::ThenByDescending(const std::string& key) {
  _order.push_back("-" + key);
  return *this;
}

ParseQuery& ParseQuery::ThenByAscending(const std::string& key) {
  _order.push_back(key);
  return *this;
}

ParseQuery& ParseQuery::Limit(int count) {
  _limit = count;
  return *this;
}

std::vector<std::pair<std::string, std::string>> ParseQuery::ToParameters() const {
  std::vector<std::pair<std::string, std::string>> parameters;
  if (!_where.empty()) parameters.emplace_back("where", _where.dump());
  if (!_order.empty()) {
    std::string order;
    // Descending by "score", then ascending by "time", gives "-score,time".
    for (const std::string& key : _order) order += (order.empty() ? "" : ",") + key;
    parameters.emplace_back("order", std::move(order));
  }
  // The initial -1 means no limit was set; a limit of 0 is sent.
  if (_limit >= 0) parameters.emplace_back("limit", std::to_string(_limit));
  return parameters;
}

}  // namespace rw
