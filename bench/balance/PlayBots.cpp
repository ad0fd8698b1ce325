// The balancing bots: cheap patterns a finger plays without looking at the field, and the player
// bot, which weighs ways to run for the next seconds (either direction, dashing or not) against
// what it sees: cells whose colour runs out, viruses that will cross the runner's path, bullets
// that would meet it; it keeps its way unless another is clearly better.
#include "PlayBots.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <limits>

namespace rw::balance {

namespace {
float Norm(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

RingPath::RingPath(std::vector<Vec2> nodes) : _nodes(std::move(nodes)) {
  _arcs.push_back(0);
  for (size_t i = 1; i < _nodes.size(); ++i) {
    _length += Norm(_nodes[i] - _nodes[i - 1]);
    _arcs.push_back(_length);
  }
}

Vec2 RingPath::PointAt(float arc) const {
  arc = std::fmod(arc, _length);
  if (arc < 0) arc += _length;
  const auto it = std::upper_bound(_arcs.begin(), _arcs.end(), arc);
  const size_t i = std::clamp<size_t>(static_cast<size_t>(it - _arcs.begin()), 1, _nodes.size() - 1);
  const float span = _arcs[i] - _arcs[i - 1];
  const float t = span > 0 ? (arc - _arcs[i - 1]) / span : 0;
  return _nodes[i - 1] + (_nodes[i] - _nodes[i - 1]) * t;
}

float RingPath::ArcOf(Vec2 p) const {
  float best = std::numeric_limits<float>::max(), bestArc = 0;
  for (size_t i = 1; i < _nodes.size(); ++i) {
    const Vec2 a = _nodes[i - 1], d = _nodes[i] - a;
    const float len2 = d.x * d.x + d.y * d.y;
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.f, 1.f) : 0;
    const float dist = Norm(p - (a + d * t));
    if (dist < best) {
      best = dist;
      bestArc = _arcs[i - 1] + (_arcs[i] - _arcs[i - 1]) * t;
    }
  }
  return bestArc;
}

bool RingPath::Crossing(Vec2 p, Vec2 v, float& arc, float& seconds) const {
  if (Norm(v) < 1e-4f) return false;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 1; i < _nodes.size(); ++i) {
    const Vec2 a = _nodes[i - 1], d = _nodes[i] - a;
    const float denom = Cross(v, d);
    if (std::fabs(denom) < 1e-8f) continue;
    const Vec2 ap = a - p;
    const float t = Cross(ap, d) / denom;  // seconds along v
    const float u = Cross(ap, v) / denom;  // fraction along the segment
    if (t >= 0 && u >= 0 && u <= 1 && t < best) {
      best = t;
      arc = _arcs[i - 1] + (_arcs[i] - _arcs[i - 1]) * u;
    }
  }
  seconds = best;
  return best < std::numeric_limits<float>::max();
}

float RingPath::Delta(float a, float b) const {
  float d = std::fmod(b - a, _length);
  if (d > _length / 2) d -= _length;
  if (d < -_length / 2) d += _length;
  return d;
}

namespace {

constexpr float kFrame = 1.f / 60;
constexpr float kLeft = 0.25f, kRight = 0.75f;

class IdleBot : public Bot {
 public:
  Finger Decide(const View&, const RingPath&) override { return {}; }
};

// What a player sees of the runner's infection, a reaction time late (as the outside bots were).
class LateEye {
 public:
  bool Infected(const View& view) {
    const bool seen = _infected[_at];
    _infected[_at] = view.infected;
    _at = (_at + 1) % _infected.size();
    return seen;
  }

 private:
  std::array<bool, 12> _infected{};  // 0.2 s of frames
  size_t _at = 0;
};

// A finger held down on one side and never lifted: one dash until the first infection ends it.
class HeldBot : public Bot {
 public:
  explicit HeldBot(float side) : _side(side) {}
  Finger Decide(const View&, const RingPath&) override { return {true, _side}; }

 private:
  float _side;
};

// Holds a finger down on the forward side for ever, lifting it while it sees an infection so that
// the dash starts again afterwards.
class HolderBot : public Bot {
 public:
  Finger Decide(const View& view, const RingPath&) override {
    if (_eye.Infected(view)) return {};
    return {true, kRight};
  }

 private:
  LateEye _eye;
};

// A held dash lifted for a moment at a fixed period (the seed sets it: 1, 2 or 3 s) and pressed
// again on the same side, blind: no infection ends its dash for long.
class PulserBot : public Bot {
 public:
  explicit PulserBot(unsigned seed) : _periodFrames(60 * static_cast<int>(1 + seed % 3)) {}
  Finger Decide(const View&, const RingPath&) override {
    const bool lifted = _frame++ % _periodFrames < 3;
    return {!lifted, kRight};
  }

 private:
  int _periodFrames;
  int _frame = 0;
};

// Holds one side, then the other, switching at a fixed period (the seed sets it: 2.5, 3.5 or
// 1.5 s): each switch turns the runner back and dashes the other way.
// The sweeper does the same with the period of one dash loop, sweeping the whole ring each way.
class AlternatorBot : public Bot {
 public:
  AlternatorBot(unsigned seed, bool sweep) : _period(1.5f + static_cast<float>(seed % 3)), _sweep(sweep) {}
  Finger Decide(const View& view, const RingPath& ring) override {
    const float period = _sweep ? ring.Length() / view.dashSpeed : _period;
    const int beat = static_cast<int>(view.seconds / period);
    if (beat != _beat) {
      _beat = beat;
      _liftFor = 2;  // a new touch on the other side
    }
    if (_liftFor > 0) {
      --_liftFor;
      return {};
    }
    return {true, beat % 2 ? kLeft : kRight};
  }

 private:
  float _period;
  bool _sweep;
  int _beat = 0;
  int _liftFor = 0;
};

// Taps the other side every two seconds.
class ReverserBot : public Bot {
 public:
  // The seed shifts the beat by a quarter second per seed.
  explicit ReverserBot(unsigned seed) : _offset(0.25f * static_cast<float>(seed % 8)) {}
  Finger Decide(const View& view, const RingPath&) override {
    const int beat = static_cast<int>((view.seconds + _offset) / 2);
    if (beat != _beat) {
      _beat = beat;
      _side = view.reverse ? kRight : kLeft;
      _downFor = 2;
    }
    if (_downFor > 0) {
      --_downFor;
      return {true, _side};
    }
    return {};
  }

 private:
  float _offset;
  int _beat = 0;
  int _downFor = 0;
  float _side = kLeft;
};

// Taps about once a second on either side, holding each touch up to a second.
class RandomBot : public Bot {
 public:
  explicit RandomBot(unsigned seed) : _rng(seed) {}
  Finger Decide(const View&, const RingPath&) override {
    if (_downFor > 0) {
      --_downFor;
      return {true, _side};
    }
    if (std::uniform_real_distribution<float>(0, 1)(_rng) < kFrame) {
      _side = std::uniform_int_distribution<int>(0, 1)(_rng) ? kRight : kLeft;
      _downFor = std::uniform_int_distribution<int>(2, 60)(_rng);
    }
    return {};
  }

 private:
  std::mt19937 _rng;
  int _downFor = 0;
  float _side = kLeft;
};

class PlayerBot : public Bot {
 public:
  // The seed sets how often it looks again (every 2 to 4 frames), as players react at their pace.
  explicit PlayerBot(unsigned seed) : _lookEvery(2 + static_cast<int>(seed % 3)) {}
  Finger Decide(const View& view, const RingPath& ring) override {
    if (view.infected) return Release();
    if (++_sinceLook >= _lookEvery) {
      _sinceLook = 0;
      Choose(view, ring);
    }
    if (_plan.reverse != view.reverse) {
      // A touch that begins on the other side turns the runner; lift first if a finger is down.
      // A press that did not turn (the runner was busy) is lifted and tried again.
      if (_finger.down && (!_pressedToTurn || ++_turnWait > 3)) {
        _pressedToTurn = false;
        return Release();
      }
      if (!_pressedToTurn) _turnWait = 0;
      _pressedToTurn = true;
      return Press(_plan.reverse ? kLeft : kRight);
    }
    _pressedToTurn = false;
    if (_plan.dash) return Press(view.reverse ? kLeft : kRight);
    return Release();
  }

 private:
  static constexpr float kHorizon = 3.f;
  static constexpr float kStep = 1.f / 30;
  static constexpr float kHoldSeconds = 0.32f;
  // Half the arc over which the cleaner (radius 0.72) touches a cell (a unit box 1.05 beyond the
  // path); a cell is cleaned when a touch begins.
  static constexpr float kCellReach = 0.95f;
  // An infection slows the runner for seconds and takes its controls: nearly as bad as a lost cell.
  static constexpr float kBulletCost = 12.f;

  // Run one way, dashing or not, and maybe turn back after a while (and run plainly from then).
  struct Plan {
    bool reverse = false;
    bool dash = false;
    float turnAt = -1;
  };

  Finger Press(float side) {
    // Keep the finger where it is while it stays down on the side wanted.
    if (!_finger.down || _finger.x != side) _finger = {true, side};
    return _finger;
  }
  Finger Release() {
    _finger = {};
    return _finger;
  }

  // Arc after t seconds of a plan: a dash starts a hold's threshold after each press.
  static float ArcAt(float t, const Plan& p, const View& v) {
    const auto covered = [&](float s, bool dashingAlready) {
      if (!p.dash) return v.runSpeed * s;
      const float wait = dashingAlready ? 0 : kHoldSeconds;
      return s <= wait ? v.runSpeed * s : v.runSpeed * wait + v.dashSpeed * (s - wait);
    };
    const float sign = p.reverse ? -1.f : 1.f;
    const bool dashingNow = v.dashing && p.reverse == v.reverse;
    if (p.turnAt < 0 || t <= p.turnAt) return v.playerArc + sign * covered(t, dashingNow);
    return v.playerArc + sign * covered(p.turnAt, dashingNow) - sign * covered(t - p.turnAt, false);
  }

  static bool OnEntryPaths(const Seen& s) {
    // Viruses still on the entry and branch paths move along them, slowly, near the middle.
    if (std::fabs(s.position.x) > 2.0f || s.position.y < -1.6f || s.position.y > 0.5f) return false;
    const float speed = Norm(s.velocity);
    if (speed < 1e-3f) return true;
    const Vec2 dir = s.velocity * (1 / speed);
    if (std::fabs(s.position.x) < 0.05f && dir.y > 0.98f) return true;
    const Vec2 branch = Vec2{s.position.x < 0 ? -1.9f : 1.9f, 0.5f} * (1 / 1.9647f);
    return dir.x * branch.x + dir.y * branch.y > 0.98f;
  }

  float Value(const View& v, const RingPath& ring, const Plan& plan) const {
    std::array<float, static_cast<size_t>(kHorizon / kStep) + 2> arcs{};
    for (size_t i = 0; i < arcs.size(); ++i) arcs[i] = ArcAt(static_cast<float>(i) * kStep, plan, v);
    const auto near = [&](size_t i, float arc, float reach) { return std::fabs(ring.Delta(arcs[i], arc)) < reach; };
    float value = 0;
    for (const SeenCell& c : v.cells) {
      if (!c.decaying) continue;
      // A cell is cleaned when the cleaner comes onto it, not while it already stands there.
      float reached = -1;
      for (size_t i = 1; i < arcs.size() && reached < 0; ++i)
        if (near(i, c.arc, kCellReach) && !near(i - 1, c.arc, kCellReach)) reached = static_cast<float>(i) * kStep;
      const float urgency = 20 / std::max(c.secondsLeft, 0.5f);
      if (reached >= 0 && reached < c.secondsLeft - 0.1f)
        value += 2 + urgency - reached;
      else if (c.secondsLeft < kHorizon)
        value -= urgency;
    }
    for (const Seen& s : v.viruses) {
      if (OnEntryPaths(s)) continue;
      if (Norm(s.velocity) < 0.05f) {
        // A flush item or a blue virus sitting on the ring: worth a visit.
        const float arc = ring.ArcOf(s.position);
        for (size_t i = 0; i < arcs.size(); ++i)
          if (near(i, arc, 0.6f)) {
            value += (s.kind == Seen::Kind::Flush ? 4.f : 2.5f) - static_cast<float>(i) * kStep * 0.5f;
            break;
          }
        continue;
      }
      float arc = 0, seconds = 0;
      if (!ring.Crossing(s.position, s.velocity, arc, seconds) || seconds > kHorizon) continue;
      // Caught if the runner is near the crossing around the time the virus gets there.
      bool caught = false;
      for (float dt = -0.25f; dt <= 0.25f && !caught; dt += kStep) {
        const size_t i = static_cast<size_t>(std::clamp((seconds + dt) / kStep, 0.f, static_cast<float>(arcs.size() - 1)));
        caught = near(i, arc, 0.7f);
      }
      if (caught) value += s.kind == Seen::Kind::Flush ? 4.f : 3.f;
    }
    for (const Seen& b : v.bullets) {
      for (size_t i = 0; i * kStep <= 1.5f; ++i) {
        const float t = static_cast<float>(i) * kStep;
        if (Norm(b.position + b.velocity * t - ring.PointAt(arcs[i])) < 0.55f) {
          value -= kBulletCost - t * 4;
          break;
        }
      }
    }
    return value;
  }

  void Choose(const View& v, const RingPath& ring) {
    static constexpr float kTurns[] = {-1, 0.3f, 0.6f, 1.0f, 1.5f, 2.0f};
    float best = -std::numeric_limits<float>::max();
    Plan chosen = _plan;
    for (int reverse = 0; reverse < 2; ++reverse)
      for (int dash = 0; dash < 2; ++dash)
        for (float turn : kTurns) {
          const Plan plan{reverse != 0, dash != 0, turn};
          float value = Value(v, ring, plan);
          // Stay the course unless another way is clearly better.
          if (plan.reverse == _plan.reverse) value += 0.6f;
          if (plan.dash == _plan.dash) value += 0.3f;
          if (turn < 0) value += 0.1f;
          // Running fast meets more of what is coming.
          if (plan.dash) value += 0.4f;
          if (value > best) {
            best = value;
            chosen = plan;
          }
        }
    _plan = chosen;
  }

  int _lookEvery;
  int _sinceLook = 0;
  Plan _plan;
  Finger _finger;
  bool _pressedToTurn = false;
  int _turnWait = 0;
};

}  // namespace

const std::vector<std::string>& BotNames() {
  static const std::vector<std::string> names{"idle",      "held-right", "held-left", "holder", "pulser",
                                              "alternator", "sweeper",    "reverser",  "random", "player"};
  return names;
}

std::unique_ptr<Bot> MakeBot(const std::string& name, unsigned seed) {
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "held-right") return std::make_unique<HeldBot>(kRight);
  if (name == "held-left") return std::make_unique<HeldBot>(kLeft);
  if (name == "holder") return std::make_unique<HolderBot>();
  if (name == "pulser") return std::make_unique<PulserBot>(seed);
  if (name == "alternator") return std::make_unique<AlternatorBot>(seed, false);
  if (name == "sweeper") return std::make_unique<AlternatorBot>(seed, true);
  if (name == "reverser") return std::make_unique<ReverserBot>(seed);
  if (name == "random") return std::make_unique<RandomBot>(seed);
  if (name == "player") return std::make_unique<PlayerBot>(seed);
  return nullptr;
}

}  // namespace rw::balance
