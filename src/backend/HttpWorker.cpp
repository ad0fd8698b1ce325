// The worker thread, the request/answer queues and the cpp-httplib client settings.
#include "backend/HttpWorker.h"

#include <httplib.h>

#include <cctype>

namespace rw {

std::optional<HttpWorker::Endpoint> HttpWorker::Endpoint::Parse(const std::string& url, std::string* reason) {
  const auto fail = [&](const char* why) -> std::optional<Endpoint> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return fail("no scheme (http:// or https://)");
  const std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return fail("scheme is not http or https");
  const size_t hostStart = schemeEnd + 3;
  const size_t pathStart = url.find('/', hostStart);
  Endpoint endpoint;
  endpoint.schemeHostPort = url.substr(0, pathStart);
  if (endpoint.schemeHostPort.size() == hostStart) return fail("no host");
  if (pathStart != std::string::npos) endpoint.pathPrefix = url.substr(pathStart);
  while (!endpoint.pathPrefix.empty() && endpoint.pathPrefix.back() == '/') endpoint.pathPrefix.pop_back();
  return endpoint;
}

HttpWorker::HttpWorker(Endpoint endpoint, int timeoutSeconds)
    : _endpoint(std::move(endpoint)), _timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : 1) {
  _finished.reserve(16);
  _delivering.reserve(16);
  _thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    if (_activeClient) _activeClient->stop();
  }
  _wake.notify_all();
  _thread.join();
}

void HttpWorker::Submit(Request request, Completion completion) {
  {
    std::lock_guard lock(_mutex);
    _queued.push_back(Job{std::move(request), std::move(completion), {}});
    ++_inFlight;
  }
  _wake.notify_one();
}

void HttpWorker::DeliverFinished() {
  {
    std::lock_guard lock(_mutex);
    if (_finished.empty()) return;
    _delivering.swap(_finished);
  }
  for (Job& job : _delivering) {
    {
      std::lock_guard lock(_mutex);
      --_inFlight;
    }
    if (job.completion) job.completion(job.response);
  }
  _delivering.clear();
}

void HttpWorker::WaitForAnswers() {
  std::unique_lock lock(_mutex);
  _answered.wait(lock, [this] { return _stopping || _finished.size() >= _inFlight; });
}

size_t HttpWorker::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _inFlight;
}

std::string HttpWorker::PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

void HttpWorker::Run() {
  httplib::Client client(_endpoint.schemeHostPort);
  client.set_tcp_nodelay(true);
  client.set_keep_alive(true);
  client.set_connection_timeout(_timeoutSeconds, 0);
  client.set_read_timeout(_timeoutSeconds, 0);
  client.set_write_timeout(_timeoutSeconds, 0);
  {
    std::lock_guard lock(_mutex);
    _activeClient = &client;
  }
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queued.empty(); });
      if (_stopping) break;
      job = std::move(_queued.front());
      _queued.pop_front();
    }
    job.response = Perform(client, job.request);
    {
      std::lock_guard lock(_mutex);
      if (_stopping) break;
      _finished.push_back(std::move(job));
    }
    _answered.notify_all();
  }
  std::lock_guard lock(_mutex);
  _activeClient = nullptr;
}

HttpWorker::Response HttpWorker::Perform(httplib::Client& client, const Request& request) const {
  std::string target = _endpoint.pathPrefix + request.path;
  char separator = '?';
  for (const auto& [key, value] : request.query) {
    target += separator + PercentEncode(key) + '=' + PercentEncode(value);
    separator = '&';
  }
  httplib::Headers headers;
  for (const auto& [key, value] : request.headers) headers.emplace(key, value);

  httplib::Result result = [&] {
    switch (request.method) {
      case Request::Method::Post: return client.Post(target, headers, request.body, "application/json");
      case Request::Method::Put: return client.Put(target, headers, request.body, "application/json");
      case Request::Method::Get: break;
    }
    return client.Get(target, headers);
  }();
  Response response;
  if (!result) {
    response.transportError = httplib::to_string(result.error());
    return response;
  }
  response.status = result->status;
  response.body = std::move(result->body);
  return response;
}

}  // namespace rw
