// Animator playback: sample every track at the state's time, blend with the cross-fade start
// values, fire the events passed this step, and the end event once.
#include "ui/UiAnimator.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiGraphic.h"
#include "ui/UiRect.h"

namespace rw {

namespace {
// CrossFade picks a state, finds each track's object by a depth-first search and stores the values
// it shows; Step then moves the clock, and ApplyAt samples the tracks, blends them with the stored
// values and writes the result. Bindings match tracks by index and are made only when a state
// starts, so later changes to tracks or object names need a new start. They hold plain pointers,
// so bound objects must outlive the playback.
SceneObject* FindDescendant(SceneObject& root, const std::string& name) {
  for (Transform* child : root.GetTransform().Children()) {
    if (child->Object().Name() == name) return &child->Object();
    if (SceneObject* found = FindDescendant(child->Object(), name)) return found;
  }
  return nullptr;
}
}  // namespace

// Finish filling the returned state before adding the next, since growing the vector may move it
// and leave the reference dangling. With duplicate names, FindState returns the first.
UiAnimator::State& UiAnimator::AddState(std::string name, float length, bool loop) {
  _states.push_back({std::move(name), length, loop, {}, {}});
  return _states.back();
}

UiAnimator::State* UiAnimator::FindState(const std::string& name) {
  for (State& s : _states)
    if (s.name == name) return &s;
  return nullptr;
}

SceneObject* UiAnimator::Resolve(const std::string& target) const {
  return target.empty() ? &Object() : FindDescendant(Object(), target);
}

UiAnimator::Value UiAnimator::Read(SceneObject& object, Property property) {
  switch (property) {
    case Property::Position:
      if (auto* r = object.GetComponent<UiRect>()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0, 0};
      break;
    case Property::Scale: {
      Vec3 s = object.GetTransform().LocalScale();
      return {s.x, s.y, 0, 0};
    }
    case Property::Alpha:
      // A canvas group takes precedence over a graphic. Write keeps the same order, so a fade
      // starts from the very field it changes.
      if (auto* g = object.GetComponent<UiCanvasGroup>()) return {g->alpha, 0, 0, 0};
      if (auto* g = object.GetComponent<UiGraphic>()) return {g->color.a, 0, 0, 0};
      break;
    case Property::Color:
      if (auto* g = object.GetComponent<UiGraphic>()) return {g->color.r, g->color.g, g->color.b, g->color.a};
      break;
  }
  // A missing component reads as zeros, and Write skips it.
  return {};
}

void UiAnimator::Write(SceneObject& object, Property property, const Value& v) {
  switch (property) {
    case Property::Position:
      if (auto* r = object.GetComponent<UiRect>()) r->anchoredPosition = {v[0], v[1]};
      return;
    case Property::Scale: object.GetTransform().SetLocalScale({v[0], v[1], 1}); return;
    case Property::Alpha:
      if (auto* g = object.GetComponent<UiCanvasGroup>()) g->alpha = v[0];
      else if (auto* g2 = object.GetComponent<UiGraphic>()) g2->color.a = v[0];
      return;
    case Property::Color:
      if (auto* g = object.GetComponent<UiGraphic>()) g->color = {v[0], v[1], v[2], v[3]};
      return;
  }
}

UiAnimator::Value UiAnimator::Sample(const Track& track, float time) {
  const auto& keys = track.keys;
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Keys must be in ascending time. The checks above leave only times strictly between the first
  // and last key, so the search stops within the list.
  size_t i = 1;
  while (keys[i].time < time) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float span = b.time - a.time;
  float t = span > 0 ? Ease::Evaluate(a.ease, (time - a.time) / span) : 1.f;
  Value out;
  // Linear keys of 0 at 0 s and 10 at 2 s, sampled at 0.5 s, give t = 0.25 and so 2.5.
  for (size_t k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * t;
  return out;
}

void UiAnimator::Play(const std::string& name) { CrossFade(name, 0); }

void UiAnimator::CrossFade(const std::string& name, float fadeSeconds) {
  State* state = FindState(name);
  if (!state) return;
  _stateIndex = int(state - _states.data());
  // Changes on every start, even of the same state, so Step can tell when a handler has started
  // one.
  ++_playId;
  _current = name;
  _time = 0;
  _fade = std::max(0.f, fadeSeconds);
  _fadeTime = 0;
  _playing = true;
  _bindings.assign(state->tracks.size(), {});
  for (size_t i = 0; i < state->tracks.size(); ++i) {
    _bindings[i].object = Resolve(state->tracks[i].target);
    // Must be read before ApplyAt(0) below overwrites what is shown.
    if (_bindings[i].object) _bindings[i].from = Read(*_bindings[i].object, state->tracks[i].property);
  }
  ApplyAt(0);
  // Step fires only events later than its starting time, so those at time 0 have to fire here.
  for (const Event& e : state->events)
    if (e.time <= 0 && e.handler) e.handler();
}

float UiAnimator::NormalizedTime() const {
  const State* state = Current();
  return state && state->length > 0 ? _time / state->length : 1.f;
}

void UiAnimator::ApplyAt(float time) {
  const State* state = Current();
  if (!state) return;
  // The weight of the new state: 0.1 s into a 0.4 s fade it is 0.25, and without a fade it is 1 at
  // once.
  float w = _fade > 0 ? std::clamp(_fadeTime / _fade, 0.f, 1.f) : 1.f;
  for (size_t i = 0; i < state->tracks.size() && i < _bindings.size(); ++i) {
    const Track& track = state->tracks[i];
    SceneObject* object = _bindings[i].object;
    if (!object) continue;
    Value v = Sample(track, time);
    if (w < 1)
      for (size_t k = 0; k < 4; ++k) v[k] = _bindings[i].from[k] + (v[k] - _bindings[i].from[k]) * w;
    Write(*object, track.property, v);
  }
}

void UiAnimator::Step(float dt) {
  State* state = Current();
  if (!state || !_playing) return;
  float before = _time;
  _time += dt * speed;
  // Speed affects the state's clock but not the fade, which stays in plain seconds.
  _fadeTime += dt;
  bool ended = false;
  if (_time >= state->length) {
    if (state->loop && state->length > 0) {
      // Events in the tail fire before the wrap. With length 2, a step from 1.9 to 2.2 fires those
      // after 1.9, wraps to 0.2, then fires those up to 0.2 below; before = -1 lets events at 0
      // take part.
      for (const Event& e : state->events)
        if (e.time > before && e.handler) e.handler();
      _time = std::fmod(_time, state->length);
      before = -1;
    } else {
      _time = state->length;
      ended = true;
    }
  }
  ApplyAt(_time);
  const unsigned play = _playId;
  // A handler may start another state, which resets _time; the copy keeps the range of this step
  // intact.
  const float now = _time;
  // The range excludes its start and includes its end, so an event exactly on a step boundary
  // fires once.
  for (const Event& e : state->events)
    if (e.time > before && e.time <= now && e.handler) e.handler();
  if (ended) {
    // An event may have started another state already; the end still belongs to this one.
    if (_playId == play) _playing = false;
    // _playing is cleared before this call, so a handler that starts the next state is not undone.
    onStateEnd.Invoke(state->name);
  }
}

void UiAnimator::OnUpdate() { Step(useRealTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace rw
