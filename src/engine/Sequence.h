// Timed sequences: C++20 coroutines started on a component that wait for game or real seconds, a
// frame, a condition, or a nested sequence. Frames come from a pool, so starting one during play does
// not touch the heap once the pool is warm.
#pragma once

// libc++ of the web toolchain (emscripten 3.1.6) still has the coroutine types only under
// std::experimental; the language feature is the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rw::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace rw::coro
#else
#include <experimental/coroutine>
namespace rw::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace rw::coro
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Time.h"

namespace rw {

class Component;
struct SequenceRoot;

using SequenceId = uint32_t;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceRoot* root = nullptr;
    coro::coroutine_handle<> continuation;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };

  Sequence(Sequence&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  // co_await on a sequence runs it as a child and resumes the parent when it ends.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { Handle h = _handle; _handle = {}; return h; }

 private:
  explicit Sequence(Handle h) : _handle(h) {}
  Handle _handle;
};

// What a running sequence waits for; owned by the scheduler.
struct SequenceRoot {
  enum class Wait { None, GameSeconds, RealSeconds, Frames, Until };
  Sequence::Handle top;
  coro::coroutine_handle<> leaf;
  Component* owner = nullptr;
  SequenceId id = 0;
  Wait wait = Wait::None;
  float remaining = 0;
  int frames = 0;
  long setFrame = 0;
  bool (*until)(void*) = nullptr;
  void* untilContext = nullptr;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence step (or after `count` frames).
struct NextFrame {
  int count = 1;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

template <class Pred>
struct WaitUntilAwaiter {
  Pred pred;
  bool await_ready() { return pred(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
  static bool Check(void* self) { return static_cast<WaitUntilAwaiter*>(self)->pred(); }
};

// Polls the condition once per frame until it holds.
template <class Pred>
WaitUntilAwaiter<Pred> WaitUntil(Pred pred) { return {std::move(pred)}; }

// Runs every sequence of one world.
class SequenceScheduler {
 public:
  SequenceScheduler();
  ~SequenceScheduler();

  SequenceId Start(Component* owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopOwner(const Component* owner);
  void StopAll();
  bool IsRunning(SequenceId id) const;
  // Room for count sequences at once, each in a frame of the smallest size, made now: a scene that
  // knows its busiest moment runs it without the heap.
  void Reserve(std::size_t count);
  // Once per frame, after the frame's updates.
  void Advance(float gameDt, float realDt);
  size_t ActiveCount() const { return _active.size(); }

 private:
  SequenceRoot* Acquire();
  void Resume(SequenceRoot* root);
  void Finish(SequenceRoot* root);
  void RequestStop(SequenceRoot* root);
  void Compact();

  std::vector<SequenceRoot*> _active;
  std::vector<SequenceRoot*> _free;
  std::vector<SequenceRoot*> _all;
  SequenceId _nextId = 1;
  bool _advancing = false;
};

template <class Pred>
void WaitUntilAwaiter<Pred>::await_suspend(Sequence::Handle h) {
  SequenceRoot* r = h.promise().root;
  r->wait = SequenceRoot::Wait::Until;
  r->until = &Check;
  r->untilContext = this;
  r->leaf = h;
  r->setFrame = Time::frameCount;
}

}  // namespace rw
