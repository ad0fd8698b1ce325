// CSV splitting with quoted fields and line tracking.
#include "game/controller/CsvReader.h"

namespace rw {

std::vector<CsvReader::Record> CsvReader::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  std::vector<Record> records;
  Record current;
  std::string field;
  int line = 1;
  bool inRecord = false;    // a character of the current record has been seen
  bool fieldQuoted = false;  // the current field was a quoted one (its closing quote was seen)

  auto endField = [&] {
    current.fields.push_back(std::move(field));
    field.clear();
    fieldQuoted = false;
  };
  auto endRecord = [&] {
    if (inRecord) {
      endField();
      records.push_back(std::move(current));
    }
    current = Record{};
    inRecord = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inRecord) {
      if (c == '\n' || c == '\r') {
        if (c == '\n') ++line;
        continue;  // empty line
      }
      inRecord = true;
      current.line = line;
    }
    if (c == '"') {
      if (!field.empty() || fieldQuoted) {
        throw Error(line, "quote inside an unquoted field");
      }
      const int openedOn = line;
      for (++i;; ++i) {
        if (i >= text.size()) throw Error(openedOn, "quoted field is never closed");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field.push_back('"');
            ++i;
            continue;
          }
          break;
        }
        if (text[i] == '\n') ++line;
        field.push_back(text[i]);
      }
      fieldQuoted = true;
      if (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '\n' && text[i + 1] != '\r') {
        // A field that ran over lines into text is an opening quote left unclosed: the fault
        // is where it opened, not at the later quote that happened to close it.
        if (line != openedOn) {
          throw Error(openedOn, "quoted field is never closed (the quote on line " + std::to_string(line) +
                                    " that ends it is followed by text)");
        }
        throw Error(line, "text after a closing quote");
      }
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      endRecord();
      if (c == '\n') ++line;
    } else {
      if (fieldQuoted) throw Error(line, "text after a closing quote");
      field.push_back(c);
    }
  }
  endRecord();
  return records;
}

}  // namespace rw
