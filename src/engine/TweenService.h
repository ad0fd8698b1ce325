// Tweens stepped by the frame loop: float and vector value tweens, moves along a constant-speed
// spline and moves at a given speed, on game or real time. Records are pooled; starting, stepping
// and finishing tweens does not allocate once the pool is warm (callbacks with small captures).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Vector.h"

namespace rw {

class ConstantSpeedSpline;
class Curve;

class TweenService {
 public:
  enum class Clock { Game, Real };

  // Ids are never reused, so a stale id simply names no tween. 0 never names one.
  using Id = std::int64_t;
  static constexpr Id kNone = 0;

  class Tween;

  explicit TweenService(size_t reserve = 256);
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // Starting a tween returns a Tween to set it up further; it converts to the tween's Id.
  // Defaults: linear ease, game time, no owner, no completion callback.
  // A tween first reports on the first step after it starts (its start value if that step adds
  // no time), then on every step its clock moves, ending with exactly `to`.
  Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
  // Drives the spline's ratio from 0 to 1 and reports the position. The spline must outlive it.
  Tween MoveAlongSpline(const ConstantSpeedSpline& spline, float duration, std::function<void(Vec3)> onUpdate);
  // From `from` to `to` at `speed` units per second: duration = distance / speed (a speed of 0 or
  // less arrives on the next step).
  Tween MoveAtSpeed(Vec3 from, Vec3 to, float speed, std::function<void(Vec3)> onUpdate);

  // Cancelling is safe at any time, from any callback, including the tween's own.
  bool Cancel(Id id);
  int CancelOwner(const void* owner);
  void CancelAll();

  bool IsRunning(Id id) const;
  // Time passed / duration, 0..1 (0 for an id that names no running tween).
  float Fraction(Id id) const;
  float Duration(Id id) const;
  float TimePassed(Id id) const;
  // A new duration that keeps the fraction done (time passed scales by new / old).
  bool SetDuration(Id id, float duration);
  // Jumps to a time; the value is reported on the next step even if that step adds no time.
  bool SetTimePassed(Id id, float seconds);

  // Once per frame. Game-time tweens advance by gameDt (0 while the time scale is 0), real-time
  // tweens by realDt. Tweens started during a step first advance on the next one.
  void Advance(float gameDt, float realDt);

  size_t ActiveCount() const;

 private:
  struct Record;
  friend class Tween;
  static constexpr int kChunkShift = 6;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
  static constexpr int kIndexBits = 24;

  Record& At(std::uint32_t index) const;
  Record* Find(Id id) const;
  Record& Start(float duration);
  void Report(Record& record, float fraction);
  void Kill(Record& record);
  void Grow();

  // Chunks keep every record at a stable address while callbacks start new tweens.
  std::vector<std::unique_ptr<Record[]>> _chunks;
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _active;  // in start order
  std::int64_t _serial = 0;
};

// Set-up of a tween that has just started; every setter returns the same Tween for chaining.
class TweenService::Tween {
 public:
  Tween& SetEase(Ease::Type ease);
  // Maps the time fraction to progress instead of the ease. Not copied: it must outlive the tween
  // (owners cancel their tweens before their curves go).
  Tween& SetCurve(const Curve& curve);
  Tween& SetClock(Clock clock);
  // Everything of one owner can be cancelled at once (an object being destroyed).
  Tween& SetOwner(const void* owner);
  // Called once after the final update; not called when the tween is cancelled.
  Tween& OnComplete(std::function<void()> onComplete);

  Id GetId() const { return _id; }
  operator Id() const { return _id; }

 private:
  friend class TweenService;
  Tween(TweenService& service, Id id) : _service(service), _id(id) {}
  Record* Get() const { return _service.Find(_id); }

  TweenService& _service;
  Id _id;
};

}  // namespace rw
