// Reads CSV text (RFC 4180 style: quoted fields may hold commas, quotes and newlines) into records
// that remember the line they started on, so table errors can point at the file line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class CsvReader {
 public:
  struct Record {
    int line = 0;  // 1-based line of the record's first character
    std::vector<std::string> fields;
  };

  // A malformed text: the line where reading stopped and why.
  class Error : public std::runtime_error {
   public:
    Error(int line, const std::string& reason) : std::runtime_error(reason), _line(line) {}
    int Line() const { return _line; }

   private:
    int _line;
  };

  // Splits the whole text. A leading UTF-8 byte-order mark is skipped, CRLF and LF both end a
  // record, and empty lines are ignored. Throws Error on an unterminated quote or a stray quote.
  static std::vector<Record> Parse(std::string_view text);
};

}  // namespace rw
