// ClassSchema: the two public classes, built once.
#include "ClassSchema.h"

namespace rw {

namespace {

ClassSchema Make(std::string className, std::string table, bool clientCreates, std::vector<FieldSpec> data) {
  ClassSchema schema;
  schema.className = std::move(className);
  schema.table = std::move(table);
  schema.clientCreates = clientCreates;
  schema.fields = {{"objectId", "object_id", FieldSpec::Type::String, false},
                   {"createdAt", "created_at", FieldSpec::Type::Timestamp, false},
                   {"updatedAt", "updated_at", FieldSpec::Type::Timestamp, false}};
  for (auto& field : data) schema.fields.push_back(std::move(field));
  return schema;
}

}  // namespace

const FieldSpec* ClassSchema::Field(std::string_view name) const {
  for (const auto& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::vector<const FieldSpec*> ClassSchema::DataFields() const {
  std::vector<const FieldSpec*> data;
  for (const auto& field : fields) {
    if (field.isDataField) data.push_back(&field);
  }
  return data;
}

const ClassSchema& ClassSchema::Score() {
  static const ClassSchema s_score = Make("Score", "scores", true,
                                          {{"score", "score", FieldSpec::Type::Integer, true},
                                           {"name", "name", FieldSpec::Type::String, true},
                                           {"date", "date", FieldSpec::Type::String, true}});
  return s_score;
}

const ClassSchema& ClassSchema::Date() {
  static const ClassSchema s_date = Make("Date", "dates", false, {{"today", "today", FieldSpec::Type::String, true}});
  return s_date;
}

const ClassSchema* ClassSchema::Find(std::string_view className) {
  if (className == "Score") return &Score();
  if (className == "Date") return &Date();
  return nullptr;
}

}  // namespace rw
