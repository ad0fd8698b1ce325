// The browser's worker: each request is one asynchronous browser request (emscripten's fetch, no
// threads); answered requests are delivered, in the order they were made, by the next
// DeliverFinished.
#include "backend/HttpWorker.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <list>

namespace rw {

struct HttpWorker::Impl {
  struct Job {
    Request request;
    Completion completion;
    Response response;
    std::string url;
    std::vector<const char*> headers;  // name, value, ..., nullptr: what the fetch reads
    emscripten_fetch_t* fetch = nullptr;
    bool answered = false;
  };

  // A list, so a job keeps its address while its request is out.
  std::list<Job> jobs;

  static void Finish(emscripten_fetch_t* fetch) {
    auto* job = static_cast<Job*>(fetch->userData);
    if (fetch->status != 0) {
      job->response.status = fetch->status;
      job->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    } else {
      job->response.transportError = "no answer (network unreachable, refused or timed out)";
    }
    job->fetch = nullptr;
    job->answered = true;
    emscripten_fetch_close(fetch);
  }
};

HttpWorker::HttpWorker(Endpoint endpoint, int timeoutSeconds)
    : _endpoint(std::move(endpoint)), _timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : 1),
      _impl(std::make_unique<Impl>()) {}

HttpWorker::~HttpWorker() {
  // Closing a fetch in flight aborts it; its callbacks then never run.
  for (Impl::Job& job : _impl->jobs) {
    if (job.fetch) emscripten_fetch_close(job.fetch);
  }
}

void HttpWorker::Submit(Request request, Completion completion) {
  Impl::Job& job = _impl->jobs.emplace_back();
  job.request = std::move(request);
  job.completion = std::move(completion);
  job.url = _endpoint.schemeHostPort + Target(job.request);
  for (const auto& [name, value] : job.request.headers) {
    job.headers.push_back(name.c_str());
    job.headers.push_back(value.c_str());
  }
  if (job.request.method != Request::Method::Get) {
    job.headers.push_back("Content-Type");
    job.headers.push_back(job.request.contentType.c_str());
  }
  job.headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  switch (job.request.method) {
    case Request::Method::Get: std::strcpy(attr.requestMethod, "GET"); break;
    case Request::Method::Post: std::strcpy(attr.requestMethod, "POST"); break;
    case Request::Method::Put: std::strcpy(attr.requestMethod, "PUT"); break;
  }
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(_timeoutSeconds) * 1000;
  attr.requestHeaders = job.headers.data();
  if (job.request.method != Request::Method::Get) {
    attr.requestData = job.request.body.data();
    attr.requestDataSize = job.request.body.size();
  }
  attr.userData = &job;
  attr.onsuccess = Impl::Finish;
  attr.onerror = Impl::Finish;
  job.fetch = emscripten_fetch(&attr, job.url.c_str());
}

void HttpWorker::DeliverFinished() {
  // Completions may submit new requests: take the answered jobs out first.
  std::list<Impl::Job> done;
  for (auto it = _impl->jobs.begin(); it != _impl->jobs.end();) {
    auto next = std::next(it);
    if (it->answered) done.splice(done.end(), _impl->jobs, it);
    it = next;
  }
  for (Impl::Job& job : done) {
    if (job.completion) job.completion(job.response);
  }
}

void HttpWorker::WaitForAnswers() {}

bool HttpWorker::AllAnswered() const {
  for (const Impl::Job& job : _impl->jobs) {
    if (!job.answered) return false;
  }
  return true;
}

size_t HttpWorker::PendingCount() const { return _impl->jobs.size(); }

}  // namespace rw
