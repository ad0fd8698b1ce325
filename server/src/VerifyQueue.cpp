// VerifyQueue: places counted under one lock; jobs handed to the workers with a promise each.
#include "VerifyQueue.h"

namespace rw {

// Bounds the replays in hand: a caller reserves a place, gives its record to Verify and blocks
// until a worker fulfils the job's promise. One lock guards the place count, the jobs and the stop
// flag. A place counts until it is destroyed, so 2 workers and 3 waiting admit 5 callers.
VerifyQueue::VerifyQueue(VerifyBudget budget, int workers, int waiting)
    : _budget(std::move(budget)), _capacity(static_cast<size_t>(workers + waiting)) {
  for (int i = 0; i < workers; ++i) _workers.emplace_back([this] { Work(); });
}

VerifyQueue::~VerifyQueue() {
  {
    std::lock_guard lock(_lock);
    _stopping = true;
  }
  _ready.notify_all();
  for (auto& worker : _workers) worker.join();
}

std::optional<VerifyQueue::Place> VerifyQueue::Reserve() {
  std::lock_guard lock(_lock);
  if (_reserved >= _capacity) return std::nullopt;
  ++_reserved;
  return Place(*this);
}

VerifyQueue::Place::~Place() {
  if (!_queue) return;
  std::lock_guard lock(_queue->_lock);
  --_queue->_reserved;
}

Verdict VerifyQueue::Place::Verify(std::string record) {
  std::future<Verdict> verdict;
  {
    std::lock_guard lock(_queue->_lock);
    _queue->_jobs.push_back(Job{std::move(record), {}});
    // Taken under the lock, before a worker can move the job out of the queue.
    verdict = _queue->_jobs.back().verdict.get_future();
  }
  _queue->_ready.notify_one();
  return verdict.get();
}

void VerifyQueue::Work() {
  std::unique_lock lock(_lock);
  while (true) {
    _ready.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopping, with nothing left to do
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    // Released during the replay so that other workers and callers can go on.
    lock.unlock();
    job.verdict.set_value(VerifierProcess::Run(_budget, job.record));
    lock.lock();
  }
}

}  // namespace rw
