// ParseBatch: the whole batch is checked before its first request runs; each then answers on its own.
#include "ParseBatch.h"

#include "ParseEnvelope.h"
#include "ParseError.h"

namespace rw {

namespace {

using nlohmann::json;

constexpr const char* kMount = "/parse";

// Parse takes a request's path with or without the server's mount ("/parse/classes/Score" or
// "/classes/Score").
std::string RoutedPath(const std::string& path) {
  // The slash is part of the test so that "/parsers/x" is not taken for a mounted path; it becomes
  // "/parse/parsers/x". A path without a leading slash, "classes/Score", ends up as
  // "/parse/classes/Score".
  if (path == kMount || path.starts_with(std::string(kMount) + "/")) return path;
  if (path.starts_with("/")) return kMount + path;
  return std::string(kMount) + "/" + path;
}

}  // namespace

json ParseBatch::Run(const std::string& body, const Dispatch& dispatch) {
  const json batch = json::parse(body, nullptr, false);
  if (batch.is_discarded() || !batch.is_object() || !batch.contains("requests") || !batch["requests"].is_array()) {
    throw ParseError(ParseError::kInvalidJson, "requests must be an array");
  }
  const json& list = batch["requests"];
  if (list.size() > kMaxRequests) {
    throw ParseError(ParseError::kInvalidJson, "a batch holds at most " + std::to_string(kMaxRequests) + " requests");
  }
  // Filled completely before anything is dispatched, so a malformed tenth request throws while the
  // first nine have not yet run.
  std::vector<Request> requests;
  for (const json& item : list) {
    if (!item.is_object() || !item.contains("method") || !item["method"].is_string() || !item.contains("path") ||
        !item["path"].is_string()) {
      throw ParseError(ParseError::kInvalidJson, "each request needs a method and a path");
    }
    Request request{item["method"].get<std::string>(), RoutedPath(item["path"].get<std::string>()), "", {}};
    if (request.path.find('?') != std::string::npos) {
      throw ParseError(ParseError::kInvalidJson, "a request's parameters go in its body");
    }
    // Compared after routing, so "batch", "/batch" and "/parse/batch" are all refused.
    if (request.path == std::string(kMount) + "/batch") throw ParseError(ParseError::kInvalidJson, "a batch cannot hold a batch");
    // A missing body counts as an empty object, but an explicit null is refused by the next check.
    const json fields = item.contains("body") ? item["body"] : json::object();
    if (!fields.is_object()) throw ParseError(ParseError::kInvalidJson, "a request's body must be an object");
    // A GET or DELETE carries its fields as query parameters and leaves the body empty; other
    // methods get the fields as JSON text, "{}" when there are none.
    if (request.method == "GET" || request.method == "DELETE") {
      request.params = ParseEnvelope::QueryParams(fields);
    } else {
      request.body = fields.dump();
    }
    requests.push_back(std::move(request));
  }

  json results = json::array();
  for (const Request& request : requests) {
    const Reply reply = dispatch(request);
    json answer = json::parse(reply.body, nullptr, false);
    // A reply that is not JSON, such as an empty body, is answered as an empty object, so the
    // status alone still decides between success and error.
    if (answer.is_discarded()) answer = json::object();
    if (reply.status >= 200 && reply.status < 300) {
      results.push_back({{"success", std::move(answer)}});
    } else {
      results.push_back({{"error", std::move(answer)}});
    }
  }
  // Results stand in the order of the requests, one for each; a failed request does not stop those
  // after it.
  return results;
}

}  // namespace rw
