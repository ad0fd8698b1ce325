// ClassQuery: Parse's query parameters read into checked constraints and order keys.
#include "ClassQuery.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ParseError.h"

namespace rw {

namespace {

using Op = ClassQuery::Constraint::Op;

// Both where and order names pass through here, so a name the schema lacks ends the request. The
// reference points into the schema's own field list.
const ClassField& KnownField(const ClassSchema& schema, const std::string& name) {
  const ClassField* field = schema.Field(name);
  if (!field) throw ParseError(ParseError::kInvalidKeyName, "Invalid key name: " + name);
  return *field;
}

// The JSON type must match the field's exactly: for an Integer field 5 passes, while 5.0, "5" and
// null break out to the throw at the end.
FieldValue ToValue(const ClassField& field, const nlohmann::json& value) {
  switch (field.type) {
    case ClassField::Type::Integer:
      if (value.is_number_integer()) return value.get<std::int64_t>();
      break;
    case ClassField::Type::String:
      if (value.is_string()) return value.get<std::string>();
      break;
    case ClassField::Type::Timestamp:
    case ClassField::Type::File:
      throw ParseError(ParseError::kInvalidQuery, "Filtering on " + field.name + " is not supported");
  }
  throw ParseError(ParseError::kInvalidQuery, "Invalid value for key " + field.name);
}

// Requiring stoll to use the whole text rejects "10x". Large values are capped before the
// narrowing to int, so "5000000000" gives 1000000000; one too big even for long long throws inside
// the try and ends as the same error.
int ToCount(const std::string& text, const char* what) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used == text.size() && value >= 0) return static_cast<int>(std::min<long long>(value, 1'000'000'000));
  } catch (const std::exception&) {
  }
  throw ParseError(ParseError::kInvalidQuery, std::string("Invalid ") + what + ": " + text);
}

}  // namespace

// The result keeps pointers to the schema and its fields, so the schema must outlive the query.
ClassQuery ClassQuery::Parse(const ClassSchema& schema, const std::string& whereJson, const std::string& order,
                             const std::string& limit, const std::string& skip, const std::string& count) {
  ClassQuery query;
  query.schema = &schema;
  if (!whereJson.empty()) {
    const auto where = nlohmann::json::parse(whereJson, nullptr, false);
    if (where.is_discarded() || !where.is_object()) throw ParseError(ParseError::kInvalidJson, "invalid JSON in where");
    for (const auto& [name, condition] : where.items()) {
      const ClassField& field = KnownField(schema, name);
      // A bare value is shorthand for equality: {"score": 5} gives the same constraint as
      // {"score": {"$eq": 5}}.
      if (!condition.is_object()) {
        query.where.push_back({&field, Op::Eq, ToValue(field, condition)});
        continue;
      }
      // Without this check an empty object would add no constraint and silently match everything.
      if (condition.empty()) throw ParseError(ParseError::kInvalidQuery, "empty constraint on " + name);
      // Each operator becomes a constraint of its own, so {"$gte": 10, "$lt": 20} on one field
      // adds two.
      for (const auto& [op, operand] : condition.items()) {
        static const std::pair<const char*, Op> kOps[] = {{"$gt", Op::Gt},  {"$gte", Op::Gte}, {"$lt", Op::Lt},
                                                          {"$lte", Op::Lte}, {"$ne", Op::Ne},  {"$eq", Op::Eq}};
        const auto found = std::find_if(std::begin(kOps), std::end(kOps), [&text = op](const auto& k) { return text == k.first; });
        if (found == std::end(kOps)) throw ParseError(ParseError::kInvalidQuery, "bad constraint: " + op);
        query.where.push_back({&field, found->second, ToValue(field, operand)});
      }
    }
  }
  size_t start = 0;
  // "-score,name" yields score descending, then name ascending. Empty pieces, as from a trailing
  // comma, are skipped.
  while (start < order.size()) {
    size_t end = order.find(',', start);
    if (end == std::string::npos) end = order.size();
    std::string key = order.substr(start, end - start);
    start = end + 1;
    if (key.empty()) continue;
    const bool descending = key.front() == '-';
    if (descending) key.erase(0, 1);
    query.order.push_back({&KnownField(schema, key), descending});
  }
  // Too large a limit is lowered, 5000 becoming 1000, whereas too large a skip is refused below.
  if (!limit.empty()) query.limit = std::min(ToCount(limit, "limit"), kMaxLimit);
  if (!skip.empty()) query.skip = ToCount(skip, "skip");
  if (query.skip > kMaxSkip) {
    throw ParseError(ParseError::kInvalidQuery, "skip must be at most " + std::to_string(kMaxSkip));
  }
  query.count = !count.empty() && count != "0" && count != "false";
  return query;
}

// Built from the checked query, not the request text: where members come out of nlohmann::json
// sorted by name, and limit is already clamped. Order keys keep their sequence because it changes
// the answer. Parse leaves withRunOnly at its default, so a caller that sets it must do so before
// taking the key.
std::string ClassQuery::CacheKey() const {
  nlohmann::json where = nlohmann::json::array();
  for (const auto& constraint : this->where) {
    nlohmann::json value;
    // Visiting the variant keeps the JSON type, so the number 5 and the string "5" give different
    // keys.
    std::visit([&](const auto& v) { value = v; }, constraint.value);
    where.push_back({constraint.field->name, static_cast<int>(constraint.op), value});
  }
  nlohmann::json orderKeys = nlohmann::json::array();
  for (const auto& key : order) orderKeys.push_back({key.field->name, key.descending});
  return nlohmann::json({schema->className, where, orderKeys, limit, skip, count, withRunOnly}).dump();
}

const char* ClassQuery::SqlOperator(Constraint::Op op) {
  switch (op) {
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Gt: return ">";
    case Op::Gte: return ">=";
    case Op::Lt: return "<";
    case Op::Lte: return "<=";
  }
  // Reached only by a value outside the enum.
  return "=";
}

}  // namespace rw
