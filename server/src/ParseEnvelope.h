// ParseEnvelope: the form in which the Parse JavaScript SDKs send every call (a POST whose text/plain
// JSON body carries _method, _ApplicationId, _SessionToken, ...), turned into the request it stands
// for. Plain data in and out, so it knows no HTTP library.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rw {

struct ParseCall {
  std::string method;                        // GET, POST, PUT or DELETE
  std::map<std::string, std::string> headers;  // X-Parse-* headers the envelope stood in for
  std::string body;                          // the JSON body without the envelope's fields
  std::map<std::string, std::string> params;   // for GET: the body's fields as query parameters
};

class ParseEnvelope {
public:
  // The call an envelope stands for, or nullopt when the request is not one: a POST whose body
  // has _ApplicationId while no header carries the id, or (Parse's method override) any POST
  // whose body has _method, which then changes the method alone. Throws ParseError 107 for such
  // a body that is not a JSON object.
  static std::optional<ParseCall> Decode(const std::string& method, bool hasApplicationIdHeader, const std::string& body);

  // A GET's parameters from JSON fields, as Parse reads a find's body: objects (where) as JSON
  // text, strings as they are, numbers and true as text.
  static std::map<std::string, std::string> QueryParams(const nlohmann::json& fields);
};

}  // namespace rw
