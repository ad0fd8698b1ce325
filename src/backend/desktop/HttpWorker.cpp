// The desktop worker: one thread, one cpp-httplib keep-alive client, queues guarded by a mutex.
#include "backend/HttpWorker.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace rw {

// Performs requests one at a time on a single worker thread and runs their completions on
// whichever thread calls DeliverFinished. Submit queues a job and wakes the worker, which sends it
// with the mutex released and moves it, with its response, to the finished list. DeliverFinished
// swaps that list out and calls the completions in submission order. Stopping drops jobs still
// queued or unanswered, without calling their completions.
struct HttpWorker::Impl {
  struct Job {
    Request request;
    Completion completion;
    Response response;
  };

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable answered;
  std::deque<Job> queued;
  std::vector<Job> finished;
  std::vector<Job> delivering;
  // Counts a job from Submit until just before its completion runs, so it covers queued, running
  // and finished jobs alike.
  size_t inFlight = 0;
  bool stopping = false;
  httplib::Client* activeClient = nullptr;  // the worker's client, so the destructor can abort it
  std::thread thread;
};

namespace {

HttpWorker::Response Perform(httplib::Client& client, const HttpWorker::Request& request, const std::string& target) {
  using Method = HttpWorker::Request::Method;
  httplib::Headers headers;
  for (const auto& [key, value] : request.headers) headers.emplace(key, value);
  httplib::Result result = [&] {
    switch (request.method) {
      case Method::Post: return client.Post(target, headers, request.body, request.contentType);
      case Method::Put: return client.Put(target, headers, request.body, request.contentType);
      case Method::Get: break;
    }
    return client.Get(target, headers);
  }();
  HttpWorker::Response response;
  // False only when no HTTP response arrived. An answer such as 404 still goes through status and
  // body, with transportError left unset.
  if (!result) {
    response.transportError = httplib::to_string(result.error());
    return response;
  }
  response.status = result->status;
  response.body = std::move(result->body);
  return response;
}

}  // namespace

HttpWorker::HttpWorker(Endpoint endpoint, int timeoutSeconds)
    : _endpoint(std::move(endpoint)), _timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : 1),
      _impl(std::make_unique<Impl>()) {
  _impl->finished.reserve(16);
  _impl->delivering.reserve(16);
  // Started last, because the thread reads the endpoint, timeout and _impl through this.
  _impl->thread = std::thread([this] {
    Impl& impl = *_impl;
    httplib::Client client(_endpoint.schemeHostPort);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    client.set_connection_timeout(_timeoutSeconds, 0);
    client.set_read_timeout(_timeoutSeconds, 0);
    client.set_write_timeout(_timeoutSeconds, 0);
    {
      std::lock_guard lock(impl.mutex);
      impl.activeClient = &client;
    }
    for (;;) {
      Impl::Job job;
      {
        std::unique_lock lock(impl.mutex);
        // The predicate also catches a job queued, or a stop requested, before the wait began.
        impl.wake.wait(lock, [&] { return impl.stopping || !impl.queued.empty(); });
        if (impl.stopping) break;
        job = std::move(impl.queued.front());
        impl.queued.pop_front();
      }
      job.response = Perform(client, job.request, Target(job.request));
      {
        std::lock_guard lock(impl.mutex);
        if (impl.stopping) break;
        impl.finished.push_back(std::move(job));
      }
      impl.answered.notify_all();
    }
    // Clears the pointer before client is destroyed at the end of the lambda, so the destructor,
    // under the same mutex, cannot reach a dead client.
    std::lock_guard lock(impl.mutex);
    impl.activeClient = nullptr;
  });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->stopping = true;
    // Aborts a request in progress, so the join below need not sit out its timeout.
    if (_impl->activeClient) _impl->activeClient->stop();
  }
  _impl->wake.notify_all();
  _impl->thread.join();
}

void HttpWorker::Submit(Request request, Completion completion) {
  {
    std::lock_guard lock(_impl->mutex);
    _impl->queued.push_back(Impl::Job{std::move(request), std::move(completion), {}});
    ++_impl->inFlight;
  }
  _impl->wake.notify_one();
}

void HttpWorker::DeliverFinished() {
  Impl& impl = *_impl;
  {
    std::lock_guard lock(impl.mutex);
    if (impl.finished.empty()) return;
    impl.delivering.swap(impl.finished);
  }
  for (Impl::Job& job : impl.delivering) {
    {
      std::lock_guard lock(impl.mutex);
      // With three jobs in flight, the first completion sees a PendingCount of 2. The lock is
      // released before the call, so a completion may Submit.
      --impl.inFlight;
    }
    if (job.completion) job.completion(job.response);
  }
  impl.delivering.clear();
}

void HttpWorker::WaitForAnswers() {
  std::unique_lock lock(_impl->mutex);
  // With three jobs in flight and two finished this waits; with none, 0 >= 0 returns at once.
  _impl->answered.wait(lock, [this] { return _impl->stopping || _impl->finished.size() >= _impl->inFlight; });
}

bool HttpWorker::AllAnswered() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->finished.size() >= _impl->inFlight;
}

size_t HttpWorker::PendingCount() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->inFlight;
}

}  // namespace rw
