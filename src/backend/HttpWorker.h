// Runs HTTP requests to one server and hands the answers back to the thread that calls
// DeliverFinished, so every completion runs on the main thread. The desktop runs them on a worker
// thread (one keep-alive connection, TCP_NODELAY, connect/read/write time-outs); the web build
// through the browser's own requests (no threads), with the same time-out.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rw {

class HttpWorker {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  struct Request {
    enum class Method { Get, Post, Put };
    Method method = Method::Get;
    std::string path;  // below the endpoint's path prefix, e.g. "/classes/Score"
    Fields query;
    Fields headers;
    std::string body;  // for POST and PUT: JSON, or a file's raw bytes
    std::string contentType = "application/json";
  };

  struct Response {
    int status = 0;  // 0: no answer (connection failed, time-out, shut down)
    std::string body;
    std::string transportError;  // why there was no answer
  };

  using Completion = std::function<void(const Response&)>;

  // "http://host:port/prefix" or "https://...". nullopt (with the reason) for anything else.
  struct Endpoint {
    std::string schemeHostPort;
    std::string pathPrefix;
    static std::optional<Endpoint> Parse(const std::string& url, std::string* reason = nullptr);
  };

  HttpWorker(Endpoint endpoint, int timeoutSeconds);
  // Aborts the request in flight; completions not yet delivered are dropped.
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  void Submit(Request request, Completion completion);
  // Main thread, once per frame: runs the completions of every finished request.
  void DeliverFinished();
  // Blocks until every submitted request has its answer (each is bounded by the time-outs). The
  // browser cannot block: there it returns at once, and its frame loop waits for AllAnswered().
  void WaitForAnswers();
  // True when every submitted request has its answer waiting for DeliverFinished (or none is out).
  bool AllAnswered() const;
  // Requests submitted and not yet delivered.
  size_t PendingCount() const;

  static std::string PercentEncode(const std::string& text);

 private:
  struct Impl;

  // The request's path below the endpoint, with its query.
  std::string Target(const Request& request) const;

  const Endpoint _endpoint;
  const int _timeoutSeconds;
  std::unique_ptr<Impl> _impl;
};

}  // namespace rw
