// ClassQuery: a find request (where, order, limit, skip) checked against a class schema, so that
// every field and operator is known before any SQL is built.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ClassSchema.h"

namespace rw {

using FieldValue = std::variant<std::int64_t, std::string>;

class ClassQuery {
public:
  struct Constraint {
    enum class Op { Eq, Ne, Gt, Gte, Lt, Lte };
    const ClassField* field = nullptr;
    Op op = Op::Eq;
    FieldValue value;
  };
  struct OrderKey {
    const ClassField* field = nullptr;
    bool descending = false;
  };

  static constexpr int kDefaultLimit = 100;
  static constexpr int kMaxLimit = 1000;
  // What one request may cost: a period's answer reads skip + limit rows of each of its days, so
  // deeper pages are refused (page by objectId instead) rather than read.
  static constexpr int kMaxSkip = 1000;

  const ClassSchema* schema = nullptr;
  std::vector<Constraint> where;
  std::vector<OrderKey> order;
  int limit = kDefaultLimit;
  int skip = 0;
  bool count = false;
  bool withRunOnly = false;  // only rows with a run record (the boards, while runs are verified)

  // Throws ParseError: 107 for broken JSON, 105 for unknown fields, 102 for bad operators or values
  // and for a skip beyond kMaxSkip.
  static ClassQuery Parse(const ClassSchema& schema, const std::string& whereJson, const std::string& order,
                          const std::string& limit, const std::string& skip, const std::string& count);

  // The same text for the same question, however the request spelled it.
  std::string CacheKey() const;

  static const char* SqlOperator(Constraint::Op op);
};

}  // namespace rw
