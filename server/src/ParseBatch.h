// ParseBatch: POST /parse/batch as Parse answers it: up to 50 requests, run one after another in
// order, each answered as {"success": ...} or {"error": {"code", "error"}}. The requests themselves
// go through a dispatch callback, so this knows no routes and no HTTP library.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace rw {

class ParseBatch {
public:
  static constexpr size_t kMaxRequests = 50;

  struct Request {
    std::string method;
    std::string path;                           // under /parse, as routed
    std::string body;                           // JSON text; empty for GET and DELETE
    std::map<std::string, std::string> params;  // a GET's body fields as query parameters
  };
  struct Reply {
    int status = 0;
    std::string body;  // JSON text
  };
  using Dispatch = std::function<Reply(const Request&)>;

  // Runs the batch body's requests and returns the array of their results. Throws ParseError 107
  // for a body without a list of requests, a request without method or path, a batch within a
  // batch, or more than kMaxRequests; nothing has run then.
  static nlohmann::json Run(const std::string& body, const Dispatch& dispatch);
};

}  // namespace rw
