// HttpMessage: one request and its answer as the ranking server's handlers see them, with no HTTP
// library in sight, and the table that sends a request to the handler of its route.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Header names compare without regard to case, as HTTP wants.
struct CaseFreeLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
using HttpHeaders = std::multimap<std::string, std::string, CaseFreeLess>;

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: percent-encoded, query and all
  std::string path;    // decoded, without the query
  std::multimap<std::string, std::string> params;  // the decoded query
  HttpHeaders headers;
  std::string body;
  std::string remoteAddress;
  std::vector<std::string> matches;  // the route's whole match, then its groups
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();

  bool HasHeader(std::string_view name) const { return headers.find(name) != headers.end(); }
  std::string Header(std::string_view name) const;  // the first of that name, or ""
  std::string Param(const std::string& name) const;  // the first of that name, or ""

  // Splits `target` into path and params.
  void SetTarget(std::string rawTarget);
};

// A body that is read piece by piece as it is sent (a file), never held whole.
using BodySource = std::function<size_t(std::uint64_t offset, char* buffer, size_t size)>;

// Told once how an answer went: the bytes of its body that went out, and whether that was all of it
// (false when the client went away or stalled past its deadline part-way).
using SentReport = std::function<void(std::uint64_t bodyBytesSent, bool complete)>;

struct HttpResponse {
  int status = 200;
  HttpHeaders headers;
  std::string body;
  BodySource source;            // when set, the body instead of `body`
  std::uint64_t sourceLength = 0;
  SentReport sent;              // called by the HTTP layer once the answer is out or cut

  void SetHeader(const std::string& name, const std::string& value);
  void SetContent(std::string content, const std::string& contentType);
  void SetSource(std::uint64_t length, const std::string& contentType, BodySource read);
  std::uint64_t BodyLength() const { return source ? sourceLength : body.size(); }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// Routes by method and a regular expression over the whole decoded path, first match wins.
class HttpRouter {
public:
  void Add(std::string method, const std::string& pattern, HttpHandler handler);
  // False when no route takes the request; otherwise the handler has answered it.
  bool Dispatch(HttpRequest& request, HttpResponse& response) const;

private:
  struct Route {
    std::string method;
    std::regex pattern;
    HttpHandler handler;
  };
  std::vector<Route> _routes;
};

// Percent-decoding of a path (keeps '+') or of a query part ('+' is a space).
std::string DecodeUrl(std::string_view text, bool isQuery);

}  // namespace rw
