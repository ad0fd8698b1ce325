// Pooled tween records, their stepping and their controls.
#include "engine/TweenService.h"

#include <algorithm>

#include "engine/ConstantSpeedSpline.h"
#include "engine/Curve.h"

namespace rw {

// State of one tween, reused through the pool. An index names the same record for the life of the
// service, while the id changes with each use.
struct TweenService::Record {
  enum class Kind { Float, Vector, Spline };

  Id id = kNone;  // kNone: free, finished or cancelled
  Kind kind = Kind::Float;
  Vec3 from, to;
  // Borrowed, like curve below: the service keeps only the address, so the spline must outlive the
  // tween.
  const ConstantSpeedSpline* spline = nullptr;
  float duration = 0;
  float passed = 0;
  // Forces one report even when no time passes, so a new or edited tween shows its value while its
  // clock stands still.
  bool needsReport = true;
  Ease::Type ease = Ease::Type::Linear;
  const Curve* curve = nullptr;
  Clock clock = Clock::Game;
  const void* owner = nullptr;
  std::function<void(float)> onFloat;
  std::function<void(Vec3)> onVector;
  std::function<void()> onComplete;
};

TweenService::TweenService(size_t reserve) {
  _free.reserve(reserve);
  _active.reserve(reserve);
  while (_free.size() < reserve) Grow();
}

TweenService::~TweenService() = default;

// Adds a whole chunk and leaves existing records where they are, so a Record reference held by
// Advance stays valid when a callback starts more tweens.
void TweenService::Grow() {
  const auto base = static_cast<std::uint32_t>(_chunks.size() * kChunkSize);
  _chunks.push_back(std::make_unique<Record[]>(kChunkSize));
  // Lowest index on top, so a fresh pool hands out records in order.
  for (std::uint32_t i = kChunkSize; i-- > 0;) _free.push_back(base + i);
}

TweenService::Record& TweenService::At(std::uint32_t index) const {
  // High bits select the chunk and low bits the place in it, which matches the numbering in Grow
  // only while kChunkSize equals 1 << kChunkShift.
  return _chunks[index >> kChunkShift][index & (kChunkSize - 1)];
}

// The low bits of an id give the record's index. The full comparison then rejects stale ids: a
// killed record holds kNone, and a reused one holds a newer serial.
TweenService::Record* TweenService::Find(Id id) const {
  if (id <= kNone) return nullptr;
  const auto index = static_cast<std::uint32_t>(id & ((Id{1} << kIndexBits) - 1));
  if (index >= _chunks.size() * kChunkSize) return nullptr;
  Record& record = At(index);
  return record.id == id ? &record : nullptr;
}

// Resets only part of the record. Curve, owner, spline and callbacks were already cleared when
// Advance returned it to the pool, so that cleanup must cover any optional field added later.
TweenService::Record& TweenService::Start(float duration) {
  if (_free.empty()) Grow();
  const std::uint32_t index = _free.back();
  _free.pop_back();
  Record& r = At(index);
  // The serial is raised before use, so each start gives the record a new id and older handles to
  // it stop matching.
  r.id = (++_serial << kIndexBits) | index;
  r.duration = std::max(duration, 0.f);
  r.passed = 0;
  r.needsReport = true;
  r.ease = Ease::Type::Linear;
  r.clock = Clock::Game;
  _active.push_back(index);
  return r;
}

TweenService::Tween TweenService::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  Record& r = Start(duration);
  r.kind = Record::Kind::Float;
  r.from = {from, 0, 0};
  r.to = {to, 0, 0};
  r.onFloat = std::move(onUpdate);
  return Tween(*this, r.id);
}

TweenService::Tween TweenService::Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate) {
  Record& r = Start(duration);
  r.kind = Record::Kind::Vector;
  r.from = from;
  r.to = to;
  r.onVector = std::move(onUpdate);
  return Tween(*this, r.id);
}

TweenService::Tween TweenService::MoveAlongSpline(const ConstantSpeedSpline& spline, float duration,
                                                  std::function<void(Vec3)> onUpdate) {
  Record& r = Start(duration);
  r.kind = Record::Kind::Spline;
  r.spline = &spline;
  r.onVector = std::move(onUpdate);
  return Tween(*this, r.id);
}

TweenService::Tween TweenService::MoveAtSpeed(Vec3 from, Vec3 to, float speed, std::function<void(Vec3)> onUpdate) {
  // Ten units at speed 4 take 2.5 s. A speed of zero or less gives duration 0, so the tween jumps
  // to its target in the next Advance.
  return Value(from, to, speed > 0 ? (to - from).Length() / speed : 0.f, std::move(onUpdate));
}

// Like the other setters, does nothing once the tween has ended, and returns the handle for
// chaining.
TweenService::Tween& TweenService::Tween::SetEase(Ease::Type ease) {
  if (Record* r = Get()) r->ease = ease;
  return *this;
}

TweenService::Tween& TweenService::Tween::SetCurve(const Curve& curve) {
  // A curve takes precedence over the ease in Report, whichever was set last.
  if (Record* r = Get()) r->curve = &curve;
  return *this;
}

TweenService::Tween& TweenService::Tween::SetClock(Clock clock) {
  if (Record* r = Get()) r->clock = clock;
  return *this;
}

TweenService::Tween& TweenService::Tween::SetOwner(const void* owner) {
  if (Record* r = Get()) r->owner = owner;
  return *this;
}

TweenService::Tween& TweenService::Tween::OnComplete(std::function<void()> onComplete) {
  if (Record* r = Get()) r->onComplete = std::move(onComplete);
  return *this;
}

// Only marks the record. It stays in _active with its callbacks until the sweep in Advance, so it
// cannot be reused while one of them is running.
void TweenService::Kill(Record& record) { record.id = kNone; }

bool TweenService::Cancel(Id id) {
  Record* r = Find(id);
  if (!r) return false;
  Kill(*r);
  return true;
}

int TweenService::CancelOwner(const void* owner) {
  int cancelled = 0;
  for (std::uint32_t index : _active) {
    Record& r = At(index);
    // Tweens without an owner hold null, so passing null cancels all of those.
    if (r.id != kNone && r.owner == owner) {
      Kill(r);
      ++cancelled;
    }
  }
  return cancelled;
}

void TweenService::CancelAll() {
  for (std::uint32_t index : _active) Kill(At(index));
}

bool TweenService::IsRunning(Id id) const { return Find(id) != nullptr; }

float TweenService::Fraction(Id id) const {
  const Record* r = Find(id);
  if (!r) return 0.f;
  // A tween of zero duration counts as complete, which also avoids dividing by zero.
  return r->duration > 0 ? std::clamp(r->passed / r->duration, 0.f, 1.f) : 1.f;
}

float TweenService::Duration(Id id) const {
  const Record* r = Find(id);
  return r ? r->duration : 0.f;
}

float TweenService::TimePassed(Id id) const {
  const Record* r = Find(id);
  return r ? r->passed : 0.f;
}

bool TweenService::SetDuration(Id id, float duration) {
  Record* r = Find(id);
  if (!r) return false;
  duration = std::max(duration, 0.f);
  // Keeps the fraction done, not the seconds: 1 s of 4 becomes 2 s of 8. A tween that had zero
  // duration counts as finished and stays at the end of the new one.
  const float fraction = r->duration > 0 ? r->passed / r->duration : 1.f;
  r->duration = duration;
  r->passed = fraction * duration;
  r->needsReport = true;
  return true;
}

bool TweenService::SetTimePassed(Id id, float seconds) {
  Record* r = Find(id);
  if (!r) return false;
  // Has no upper limit; a time past the duration reports the end value and completes in the next
  // Advance.
  r->passed = std::max(seconds, 0.f);
  r->needsReport = true;
  return true;
}

void TweenService::Report(Record& r, float fraction) {
  // Progress is not clamped, so a curve that leaves 0..1 carries the value past its ends. From 10
  // to 20, progress 0.25 gives 12.5 and 1.1 gives 21.
  const float progress = r.curve ? r.curve->Evaluate(fraction) : Ease::Evaluate(r.ease, fraction);
  switch (r.kind) {
    case Record::Kind::Float:
      if (r.onFloat) r.onFloat(r.from.x + (r.to.x - r.from.x) * progress);
      break;
    case Record::Kind::Vector:
      if (r.onVector) r.onVector(r.from + (r.to - r.from) * progress);
      break;
    case Record::Kind::Spline:
      if (r.onVector) r.onVector(r.spline->point(progress));
      break;
  }
}

void TweenService::Advance(float gameDt, float realDt) {
  // Only the tweens running when the step began; callbacks may append more (and grow the pool).
  const size_t count = _active.size();
  for (size_t n = 0; n < count; ++n) {
    Record& r = At(_active[n]);
    if (r.id == kNone) continue;
    // Negative steps count as zero, so a tween does not run backwards.
    const float dt = std::max(r.clock == Clock::Game ? gameDt : realDt, 0.f);
    if (dt == 0.f && !r.needsReport) continue;
    r.needsReport = false;
    r.passed += dt;
    const Id id = r.id;
    // Capped at 1, so an overlong last step still reports the exact end. A zero-duration tween
    // reports 1 and completes in its first step, even with dt 0.
    Report(r, r.duration > 0 ? std::min(r.passed / r.duration, 1.f) : 1.f);
    // The update may have cancelled this tween, or given it more time.
    if (r.id != id || r.passed < r.duration) continue;
    // Moved out and the record killed before the call, so the callback finds its own tween no
    // longer running and can start a new one freely.
    std::function<void()> onComplete = std::move(r.onComplete);
    Kill(r);
    if (onComplete) onComplete();
  }

  // Return finished and cancelled records to the pool; their callbacks are released only now,
  // so a callback that cancelled its own tween was never destroyed while running.
  size_t kept = 0;
  for (std::uint32_t index : _active) {
    Record& r = At(index);
    if (r.id != kNone) {
      // Live indices slide down in place, which keeps the tweens in start order.
      _active[kept++] = index;
      continue;
    }
    // Dropping the callbacks releases whatever they captured, and clearing the pointers below
    // keeps the next user of the record from inheriting them.
    r.onFloat = nullptr;
    r.onVector = nullptr;
    r.onComplete = nullptr;
    r.spline = nullptr;
    r.curve = nullptr;
    r.owner = nullptr;
    _free.push_back(index);
  }
  _active.resize(kept);
}

size_t TweenService::ActiveCount() const {
  // Killed records stay listed until the next sweep, so the length of _active could be too high.
  return static_cast<size_t>(std::count_if(_active.begin(), _active.end(),
                                           [this](std::uint32_t index) { return At(index).id != kNone; }));
}

}  // namespace rw
