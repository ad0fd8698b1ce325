// The balancing bots: what a player sees of the play field each frame, and ways to play it: never
// touch, cheap finger patterns (holds, re-presses, alternating holds, a sweep, taps on a beat or at
// random) and a player that reads the field.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Vector.h"

namespace rw::balance {

// The ring the runner follows, as arc length along its closed path (forward = node order).
class RingPath {
 public:
  explicit RingPath(std::vector<Vec2> nodes);
  float Length() const { return _length; }
  Vec2 PointAt(float arc) const;
  // The arc of the path point nearest to p.
  float ArcOf(Vec2 p) const;
  // Where a straight move from p along v first crosses the path: arc and seconds; false if never.
  bool Crossing(Vec2 p, Vec2 v, float& arc, float& seconds) const;
  // Signed shortest way from arc a to arc b (positive: forward).
  float Delta(float a, float b) const;

 private:
  std::vector<Vec2> _nodes;
  std::vector<float> _arcs;  // arc at each node
  float _length = 0;
};

struct Seen {
  enum class Kind { Red, Yellow, Blue, Flush };
  Kind kind = Kind::Red;
  Vec2 position;
  Vec2 velocity;  // from the last frames' positions
};

struct SeenCell {
  Vec2 position;
  float arc = 0;
  bool decaying = false;
  float secondsLeft = 0;  // how long its colour ramp still has to run
};

// One frame of the field as a player sees it.
struct View {
  float seconds = 0;  // of play
  Vec2 player;
  float playerArc = 0;
  bool reverse = false;
  bool dashing = false;
  bool infected = false;
  float runSpeed = 0, dashSpeed = 0;  // arc units per second
  std::vector<Seen> viruses;          // viruses and flush items
  std::vector<Seen> bullets;
  std::vector<SeenCell> cells;
};

// What the finger does this frame. x is 0..1 of the screen width.
struct Finger {
  bool down = false;
  float x = 0.5f;
};

class Bot {
 public:
  virtual ~Bot() = default;
  virtual Finger Decide(const View& view, const RingPath& ring) = 0;
};

// One of BotNames(); null for another name.
std::unique_ptr<Bot> MakeBot(const std::string& name, unsigned seed);
const std::vector<std::string>& BotNames();

}  // namespace rw::balance
