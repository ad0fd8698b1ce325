// Coroutine frames from a pool, the awaiters, and the per-world scheduler.
#include "engine/Sequence.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

#include "engine/Log.h"

namespace rw {
namespace {

// Size classes for coroutine frames; larger frames go to the heap.
constexpr std::size_t kClassSizes[] = {256, 1024, 4096};
struct FreeBlock { FreeBlock* next; };
FreeBlock* s_freeLists[3] = {nullptr, nullptr, nullptr};

// Picks the smallest class that fits: 300 bytes gives 1 (1024 bytes), 5000 gives -1, the heap.
// operator new and operator delete both ask here, so a block goes back to the list of its own
// size.
int SizeClass(std::size_t size) {
  for (int i = 0; i < 3; ++i)
    if (size <= kClassSizes[i]) return i;
  return -1;
}

// Makes the free list of size class c hold at least count frames.
void FillFreeList(int c, std::size_t count) {
  std::size_t free = 0;
  for (FreeBlock* b = s_freeLists[c]; b && free < count; b = b->next) ++free;
  for (; free < count; ++free) s_freeLists[c] = new (::operator new(kClassSizes[c])) FreeBlock{s_freeLists[c]};
}

// Shared by the timed and frame waits. The leaf is the coroutine that suspended, perhaps a nested
// child, and it is the one Resume must continue. setFrame keeps Advance from counting the frame in
// which the wait began.
void SetWait(Sequence::Handle h, SequenceRoot::Wait wait, float seconds, int frames) {
  SequenceRoot* r = h.promise().root;
  r->wait = wait;
  r->remaining = seconds;
  r->frames = frames;
  r->leaf = h;
  r->setFrame = Time::frameCount;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const int c = SizeClass(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* b = s_freeLists[c]) {
    s_freeLists[c] = b->next;
    return b;
  }
  // Takes the full class size, not the size asked for, since the block may later serve any frame
  // of its class.
  return ::operator new(kClassSizes[c]);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) {
  const int c = SizeClass(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = s_freeLists[c];
  s_freeLists[c] = b;
}

void Sequence::promise_type::unhandled_exception() {
  Log::Error("Unhandled exception in a timed sequence");
  std::terminate();
}

// A child that ends hands control straight to its parent, which becomes the leaf again. A top
// sequence only sets done here; its frame stays suspended until Resume calls Finish, which
// destroys it.
coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    p.root->leaf = p.continuation;
    return p.continuation;
  }
  p.root->done = true;
  return coro::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (_handle) _handle.destroy();
}

// The child shares its parent's root and becomes the leaf, and returning its handle starts it at
// once. The parent's root must already be set, which is why Start fills it in before the first
// Resume.
coro::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = _handle.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  child.root->leaf = _handle;
  child.root->wait = SequenceRoot::Wait::None;
  return _handle;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, SequenceRoot::Wait::GameSeconds, seconds, 0);
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, SequenceRoot::Wait::RealSeconds, seconds, 0);
}
// With count 1 set in frame 10, Advance skips the root in frame 10 and brings the count to 0 in
// frame 11, where it resumes.
void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SetWait(h, SequenceRoot::Wait::Frames, 0, count);
}

SequenceScheduler::SequenceScheduler() {
  _active.reserve(256);
  _free.reserve(256);
}

SequenceScheduler::~SequenceScheduler() {
  StopAll();
  for (SequenceRoot* r : _all) delete r;
}

void SequenceScheduler::Reserve(std::size_t count) {
  _active.reserve(count);
  _free.reserve(count);
  _all.reserve(count);
  while (_all.size() < count) {
    _all.push_back(new SequenceRoot{});
    _free.push_back(_all.back());
  }
  FillFreeList(0, count);
}

SequenceRoot* SequenceScheduler::Acquire() {
  if (!_free.empty()) {
    SequenceRoot* r = _free.back();
    _free.pop_back();
    *r = SequenceRoot{};
    return r;
  }
  _all.push_back(new SequenceRoot{});
  return _all.back();
}

SequenceId SequenceScheduler::Start(Component* owner, Sequence sequence) {
  // Release empties the parameter, so its destructor leaves the frame alone; from here on Finish
  // destroys it.
  Sequence::Handle h = sequence.Release();
  if (!h) return 0;
  SequenceRoot* r = Acquire();
  r->top = h;
  r->leaf = h;
  r->owner = owner;
  r->id = _nextId++;
  // After a wrap-around 0 is skipped, because Start returns 0 for an empty sequence.
  if (_nextId == 0) _nextId = 1;
  h.promise().root = r;
  _active.push_back(r);
  const SequenceId id = r->id;
  // Runs at once up to its first wait, like any other call.
  Resume(r);
  return id;
}

void SequenceScheduler::Resume(SequenceRoot* r) {
  r->wait = SequenceRoot::Wait::None;
  // While running is set, a stop from inside the sequence is only noted, as a coroutine must not
  // be destroyed while it executes.
  r->running = true;
  r->leaf.resume();
  r->running = false;
  if (r->done || r->stopRequested) Finish(r);
}

void SequenceScheduler::Finish(SequenceRoot* r) {
  if (!r->top) return;
  Sequence::Handle top = r->top;
  // Cleared before destroy, since destructors of the frame's locals may call back into the
  // scheduler; a second Finish then returns at the empty top. Nested frames go too, as each
  // awaited Sequence is held by its parent's frame.
  r->top = {};
  r->leaf = {};
  r->done = true;
  top.destroy();
}

void SequenceScheduler::RequestStop(SequenceRoot* r) {
  if (r->done) return;
  if (r->running) {
    r->stopRequested = true;  // destroyed once it suspends
    return;
  }
  Finish(r);
}

void SequenceScheduler::Stop(SequenceId id) {
  for (SequenceRoot* r : _active)
    if (r->id == id && !r->done) RequestStop(r);
  // Compacting shifts _active, which Advance walks by index, so during a pass it is left to the
  // end of Advance.
  if (!_advancing) Compact();
}

void SequenceScheduler::StopOwner(const Component* owner) {
  for (SequenceRoot* r : _active)
    if (r->owner == owner && !r->done) RequestStop(r);
  if (!_advancing) Compact();
}

void SequenceScheduler::StopAll() {
  for (SequenceRoot* r : _active) RequestStop(r);
  if (!_advancing) Compact();
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  for (const SequenceRoot* r : _active)
    if (r->id == id) return !r->done && !r->stopRequested;
  return false;
}

void SequenceScheduler::Advance(float gameDt, float realDt) {
  _advancing = true;
  // Sequences started during this pass already ran to their first wait.
  const size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) {
    SequenceRoot* r = _active[i];
    if (r->done || r->setFrame >= Time::frameCount) continue;
    bool ready = false;
    switch (r->wait) {
      case SequenceRoot::Wait::None: ready = true; break;
      // A wait of 0.04 s at 1/60 s a frame leaves about 0.023, 0.007, then -0.01, so it resumes on
      // the third counted frame.
      case SequenceRoot::Wait::GameSeconds: r->remaining -= gameDt; ready = r->remaining <= 0; break;
      case SequenceRoot::Wait::RealSeconds: r->remaining -= realDt; ready = r->remaining <= 0; break;
      case SequenceRoot::Wait::Frames: ready = --r->frames <= 0; break;
      case SequenceRoot::Wait::Until: ready = r->until(r->untilContext); break;
    }
    if (ready) Resume(r);
  }
  _advancing = false;
  Compact();
}

void SequenceScheduler::Compact() {
  auto keep = std::remove_if(_active.begin(), _active.end(), [this](SequenceRoot* r) {
    if (!r->done) return false;
    _free.push_back(r);
    return true;
  });
  _active.erase(keep, _active.end());
}

}  // namespace rw
