// ClassSchema: the fixed classes clients may query ("Score", "Date") and their fields and columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

struct ClassField {
  enum class Type { Integer, String, Timestamp, File };  // File: a stored file's name, sent as a Parse File
  std::string name;    // as on the wire
  std::string column;  // as in the database
  Type type = Type::String;
  bool isDataField = true;  // false for objectId/createdAt/updatedAt, written by the server
};

class ClassSchema {
public:
  std::string className;
  std::string table;
  bool clientCreates = false;
  std::vector<ClassField> fields;  // objectId, createdAt, updatedAt first, then the data fields

  const ClassField* Field(std::string_view name) const;
  // The data fields in column order, as every store returns them.
  std::vector<const ClassField*> DataFields() const;

  static const ClassSchema* Find(std::string_view className);
  static const ClassSchema& Score();
  static const ClassSchema& Date();
};

}  // namespace rw
