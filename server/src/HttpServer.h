// HttpServer: the ranking server's HTTP/1.1 front end on Boost.Beast and Asio. One thread accepts;
// a few event threads own every connection (reading, deadlines, caps, writing); handlers run on a
// separate worker pool, so no client, however slow or idle, holds a thread. What cannot block may
// be answered on the loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "HttpMessage.h"

namespace rw {

struct HttpLimits {
  size_t maxHeaderBytes = 16 * 1024;  // request line and header lines together; 431 beyond
  size_t maxBodyBytes = 16 * 1024;    // after any chunked framing; 413 beyond
  // Each is absolute: it runs from its start to its end, and no byte that trickles in restarts it.
  std::chrono::milliseconds headerTimeout{10'000};     // from the first byte of a request to its last header line
  std::chrono::milliseconds bodyTimeout{10'000};       // from the header to the last byte of the body
  std::chrono::milliseconds keepAliveTimeout{5'000};   // idle between requests, and before the first
  std::chrono::milliseconds writeTimeout{30'000};      // for each piece of an answer the client must take
  int maxRequestsPerConnection = 1000;
  // Lowered to what the process's descriptor limit leaves room for; near it the connections idle
  // longest are closed to make room for new ones.
  int maxConnections = 20'000;
  int maxConnectionsPerAddress = 512;
  int eventThreads = 4;
  int workerThreads = 16;
};

// Answers one request (on a worker thread); may change the request, which is its own copy.
using HttpAnswer = std::function<void(HttpRequest& request, HttpResponse& response)>;
// Answers on the event loop what needs no waiting (a cached result, a health check) and returns
// true; returns false, leaving the request as it was, for everything that goes to a worker.
using HttpQuickAnswer = std::function<bool(const HttpRequest& request, HttpResponse& response)>;
// What the server answers on its own, without a handler: 400, 408, 413, 431, 503.
using HttpRefusal = std::function<void(int status, const std::string& remoteAddress, HttpResponse& response)>;
// What the connection cap did in the last second, reported only for a second in which it did something
// (a flood would otherwise be one report per connection).
struct HttpCapReport {
  int refused = 0;     // new connections answered 503
  int closedIdle = 0;  // idle connections closed to make room
  int open = 0;
};
using HttpCapReporter = std::function<void(const HttpCapReport& report)>;

class HttpServer {
public:
  // `tlsCert`/`tlsKey` (PEM files) switch to HTTPS; throws std::runtime_error when they don't load.
  HttpServer(HttpLimits limits, HttpAnswer answer, HttpRefusal refusal, const std::string& tlsCert = "",
             const std::string& tlsKey = "");
  ~HttpServer();  // drains first
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Before Listen: lets a request skip the two thread hand-offs when `quick` can answer it at once.
  void AnswerOnLoop(HttpQuickAnswer quick);
  // Before Listen: where the cap's refusals and closings go, once a second (from an event thread).
  void ReportCaps(HttpCapReporter reporter);
  // The cap in force: the one asked for, or less when the descriptor limit is lower.
  int MaxConnections() const;
  // The connections the process may open in all (its soft RLIMIT_NOFILE).
  static int DescriptorLimit();
  // Binds (port 0 takes any free one) and starts serving; returns the port. Throws on failure.
  int Listen(const std::string& host, int port);
  // Stops accepting, closes idle connections, answers every request already begun with
  // "Connection: close", and returns when all connections are gone or `grace` ran out.
  void Drain(std::chrono::milliseconds grace);

  class Impl;  // public so the connections, also in HttpServer.cpp, can reach it

private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace rw
