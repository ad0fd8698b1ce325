// A UI animator: named states of keyframed tracks (position, scale, alpha, colour of the animator's
// object or a named descendant), played at a speed, cross-faded from whatever is shown, with timed
// events and an end event when a state that does not loop reaches its end (banners, the fader,
// tutorial pages). Runs in real time unless told otherwise, as UI plays while the game is paused.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "ui/UiEvent.h"

namespace rw {

class UiAnimator : public Component {
 public:
  enum class Property { Position, Scale, Alpha, Color };
  using Value = std::array<float, 4>;  // x, y for position and scale; [0] for alpha; rgba for colour

  struct Key {
    float time = 0;
    Value value{};
    Ease::Type ease = Ease::Type::Linear;  // from this key to the next
  };
  struct Track {
    std::string target;  // descendant name ("" is the animator's own object)
    Property property = Property::Position;
    std::vector<Key> keys;
  };
  struct Event {
    float time = 0;
    std::function<void()> handler;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
  };

  float speed = 1;
  bool useRealTime = true;
  // Called with the state's name when a state that does not loop reaches its end.
  UiEvent<const std::string&> onStateEnd;

  // Add every state before playing; event handlers must not add states.
  State& AddState(std::string name, float length, bool loop = false);
  State* FindState(const std::string& name);
  // Starts the state from its beginning at once.
  void Play(const std::string& name);
  // Blends from what is shown now into the state over fadeSeconds (0 switches at once).
  void CrossFade(const std::string& name, float fadeSeconds);
  const std::string& CurrentState() const { return _current; }
  float NormalizedTime() const;
  bool IsPlaying() const { return _playing; }

  // Advances by dt seconds (the component does this each frame).
  void Step(float dt);
  static Value Sample(const Track& track, float time);

 protected:
  void OnUpdate() override;

 private:
  struct Binding {
    SceneObject* object = nullptr;
    Value from{};  // what was shown when a cross-fade began
  };
  SceneObject* Resolve(const std::string& target) const;
  static Value Read(SceneObject& object, Property property);
  static void Write(SceneObject& object, Property property, const Value& value);
  void ApplyAt(float time);
  State* Current() { return _stateIndex >= 0 ? &_states[size_t(_stateIndex)] : nullptr; }
  const State* Current() const { return _stateIndex >= 0 ? &_states[size_t(_stateIndex)] : nullptr; }

  std::vector<State> _states;
  std::string _current;
  int _stateIndex = -1;  // an index: adding states may move them
  std::vector<Binding> _bindings;
  float _time = 0;
  float _fade = 0, _fadeTime = 0;
  bool _playing = false;
  unsigned _playId = 0;
};

}  // namespace rw
