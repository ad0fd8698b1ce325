// Runs HTTP requests to one server on a worker thread (one keep-alive connection, TCP_NODELAY,
// connect/read/write time-outs) and hands the answers back to the thread that calls
// DeliverFinished, so every completion runs on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Client;
}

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
    std::string body;  // JSON for POST and PUT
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
  // Blocks until every submitted request has its answer (each is bounded by the time-outs).
  void WaitForAnswers();
  // Requests submitted and not yet delivered.
  size_t PendingCount() const;

  static std::string PercentEncode(const std::string& text);

 private:
  struct Job {
    Request request;
    Completion completion;
    Response response;
  };

  void Run();
  Response Perform(httplib::Client& client, const Request& request) const;

  const Endpoint _endpoint;
  const int _timeoutSeconds;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _answered;
  std::deque<Job> _queued;
  std::vector<Job> _finished;
  std::vector<Job> _delivering;
  size_t _inFlight = 0;
  bool _stopping = false;
  httplib::Client* _activeClient = nullptr;  // the worker's client, so the destructor can abort it
  std::thread _thread;
};

}  // namespace rw
