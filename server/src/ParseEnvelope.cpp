// ParseEnvelope: which body fields stand for which header, as Parse Server's handleParseHeaders
// and allowMethodOverride read them.
#include "ParseEnvelope.h"

#include "ParseError.h"

namespace rw {

namespace {

using nlohmann::json;

// Each pair names a body field and the header it stands in for. Decode removes these fields from
// an envelope, so they do not reach the handler as data.
constexpr std::pair<const char*, const char*> kFieldHeaders[] = {
    {"_ApplicationId", "X-Parse-Application-Id"},
    {"_JavaScriptKey", "X-Parse-Javascript-Key"},
    {"_ClientKey", "X-Parse-Client-Key"},
    {"_SessionToken", "X-Parse-Session-Token"},
    {"_InstallationId", "X-Parse-Installation-Id"},
    {"_ClientVersion", "X-Parse-Client-Version"},
    {"_RevocableSession", "X-Parse-Revocable-Session"},
    {"_MasterKey", "X-Parse-Master-Key"},
    {"_ContentType", "Content-Type"},
};
// Sent too, and meaningless here (this server has no cloud code).
constexpr const char* kDroppedFields[] = {"_context"};

}  // namespace

std::optional<ParseCall> ParseEnvelope::Decode(const std::string& method, bool hasApplicationIdHeader,
                                               const std::string& body) {
  // Parse takes _method from any POST, and the other fields only when no header carries the id.
  const bool mayBeEnvelope = !hasApplicationIdHeader && body.find("\"_ApplicationId\"") != std::string::npos;
  // A plain text search spares ordinary requests the cost of parsing. It can match too much, for
  // instance inside a nested object or a string value, so the parsed top-level fields decide
  // below.
  if (method != "POST" || (!mayBeEnvelope && body.find("\"_method\"") == std::string::npos)) return std::nullopt;
  json fields = json::parse(body, nullptr, false);
  if (fields.is_discarded() || !fields.is_object()) throw ParseError(ParseError::kInvalidJson, "invalid JSON");
  const bool isEnvelope = mayBeEnvelope && fields.contains("_ApplicationId");
  if (!isEnvelope && !fields.contains("_method")) return std::nullopt;

  ParseCall call;
  call.method = "POST";
  // Without _method an envelope remains a POST. The field is erased once read, so that it is not
  // stored or taken for a query parameter.
  if (const auto found = fields.find("_method"); found != fields.end()) {
    if (!found->is_string()) throw ParseError(ParseError::kInvalidJson, "_method must be a string");
    call.method = found->get<std::string>();
    if (call.method != "GET" && call.method != "POST" && call.method != "PUT" && call.method != "DELETE") {
      throw ParseError(ParseError::kInvalidJson, "unknown _method " + call.method);
    }
    fields.erase(found);
  }
  for (const auto& [field, header] : kFieldHeaders) {
    const auto found = fields.find(field);
    // When only the method is overridden, the header fields stay in the body, since the request's
    // own headers then apply.
    if (!isEnvelope || found == fields.end()) continue;
    // A value that is not a string sets no header, yet its field is still removed.
    if (found->is_string()) call.headers[header] = found->get<std::string>();
    fields.erase(found);
  }
  for (const char* field : kDroppedFields) fields.erase(field);
  if (call.method == "GET" || call.method == "DELETE") {
    call.params = QueryParams(fields);
  } else {
    call.body = fields.dump();
  }
  return call;
}

// Flattens the top level only: {"limit": 10, "where": {"score": 5}, "count": true, "keys": null}
// gives limit "10", where the text {"score":5}, and count "1". A null is left out, as if the field
// had not been sent.
std::map<std::string, std::string> ParseEnvelope::QueryParams(const json& fields) {
  std::map<std::string, std::string> params;
  for (const auto& [key, value] : fields.items()) {
    // Strings are taken apart from the rest because dump() would put JSON quotes around them.
    if (value.is_string()) {
      params[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      params[key] = value.get<bool>() ? "1" : "0";
    } else if (!value.is_null()) {
      params[key] = value.dump();
    }
  }
  return params;
}

}  // namespace rw
