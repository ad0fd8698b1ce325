// ClassSchema: the two public classes, built once.
#include "ClassSchema.h"

namespace rw {

namespace {

ClassSchema Make(std::string className, std::string table, bool clientCreates, std::vector<ClassField> data) {
  ClassSchema schema;
  schema.className = std::move(className);
  schema.table = std::move(table);
  schema.clientCreates = clientCreates;
  // These three lead every schema and are flagged as non-data, which keeps them out of DataFields
  // while Field still finds them.
  schema.fields = {{"objectId", "object_id", ClassField::Type::String, false},
                   {"createdAt", "created_at", ClassField::Type::Timestamp, false},
                   {"updatedAt", "updated_at", ClassField::Type::Timestamp, false}};
  for (auto& field : data) schema.fields.push_back(std::move(field));
  return schema;
}

}  // namespace

// The match is exact and case-sensitive. The pointer leads into this object's vector, so adding
// fields later could leave it dangling.
const ClassField* ClassSchema::Field(std::string_view name) const {
  for (const auto& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Keeps declaration order: for Score that is score, name, date, run, ticket.
std::vector<const ClassField*> ClassSchema::DataFields() const {
  std::vector<const ClassField*> data;
  for (const auto& field : fields) {
    if (field.isDataField) data.push_back(&field);
  }
  return data;
}

const ClassSchema& ClassSchema::Score() {
  // Built on the first call, which C++ makes thread-safe, and kept until exit, so field pointers
  // held by queries stay valid.
  static const ClassSchema s_score = Make("Score", "scores", true,
                                          {{"score", "score", ClassField::Type::Integer, true},
                                           {"name", "name", ClassField::Type::String, true},
                                           {"date", "date", ClassField::Type::String, true},
                                           {"run", "run_name", ClassField::Type::File, true},
                                           {"ticket", "ticket", ClassField::Type::String, true}});
  return s_score;
}

const ClassSchema& ClassSchema::Date() {
  // Unlike Score, this class passes false for clientCreates.
  static const ClassSchema s_date = Make("Date", "dates", false, {{"today", "today", ClassField::Type::String, true}});
  return s_date;
}

// Names are case-sensitive, so "score" gives null, as does any other unknown class; callers must
// check before dereferencing.
const ClassSchema* ClassSchema::Find(std::string_view className) {
  if (className == "Score") return &Score();
  if (className == "Date") return &Date();
  return nullptr;
}

}  // namespace rw
