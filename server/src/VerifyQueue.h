// VerifyQueue: the re-plays of submitted runs, on worker threads of their own (never the HTTP
// threads), through a bounded queue. A submission first reserves a place, so a full queue is
// refused (503) before anything of the submission, such as its ticket, is spent.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VerifierProcess.h"

namespace rw {

class VerifyQueue {
public:
  // `workers` re-plays at once, and at most `waiting` more queued behind them.
  VerifyQueue(VerifyBudget budget, int workers, int waiting);
  ~VerifyQueue();  // finishes what is queued, then stops
  VerifyQueue(const VerifyQueue&) = delete;
  VerifyQueue& operator=(const VerifyQueue&) = delete;

  // A held place in the queue; given back when it goes.
  class Place {
  public:
    explicit Place(VerifyQueue& queue) : _queue(&queue) {}
    ~Place();
    Place(Place&& other) noexcept : _queue(other._queue) { other._queue = nullptr; }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    Place& operator=(Place&&) = delete;
    // Re-plays the record on a worker and waits for the verdict.
    Verdict Verify(std::string record);

  private:
    VerifyQueue* _queue;
  };

  // Nullopt when every worker is busy and the queue is full.
  std::optional<Place> Reserve();

private:
  struct Job {
    std::string record;
    std::promise<Verdict> verdict;
  };
  void Work();

  VerifyBudget _budget;
  size_t _capacity;
  std::mutex _lock;
  std::condition_variable _ready;
  size_t _reserved = 0;  // places held: queued, running, or about to be queued
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::vector<std::thread> _workers;
};

}  // namespace rw
