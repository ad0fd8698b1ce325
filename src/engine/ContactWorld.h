// 2D sensor contacts on Box2D: circle and box sensor shapes on bodies that are moved by setting
// their transform, begin events recorded during the step and dispatched after it, and the named
// layers ("Wall", "Player", ...) that shapes belong to and that decide which shapes meet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vector.h"

class b2World;
class b2Body;
class b2Fixture;

namespace rw {

class ContactWorld {
 public:
  // What a shape stands for; the object model maps keys back to its objects.
  using Key = std::uintptr_t;
  // Generational: an id of a destroyed body names nothing, even after its slot is reused.
  using BodyId = std::uint64_t;
  static constexpr BodyId kNoBody = 0;
  // Box2D filters on 16 category bits, so there are at most 16 layers.
  static constexpr int kMaxLayers = 16;

  explicit ContactWorld(size_t reserveEvents = 1024);
  ~ContactWorld();
  ContactWorld(const ContactWorld&) = delete;
  ContactWorld& operator=(const ContactWorld&) = delete;

  // Every body is dynamic with gravity scale 0 and never sleeps (so sensor pairs always report);
  // it moves only by SetTransform. Angles are degrees.
  // A static body never moves by itself (a wall cell): Box2D leaves it out of the step, and it
  // still meets every dynamic body; SetTransform may still place it.
  BodyId CreateBody(Vec2 position, float angleDeg = 0, bool isStatic = false);
  bool AddCircle(BodyId body, Key key, int layer, float radius, Vec2 offset = {});
  bool AddBox(BodyId body, Key key, int layer, Vec2 halfSize, Vec2 offset = {}, float angleDeg = 0);
  void SetTransform(BodyId body, Vec2 position, float angleDeg);
  // A disabled body has no contacts; enabling it again lets overlaps begin anew.
  void SetEnabled(BodyId body, bool enabled);
  // Safe at any time; during dispatch the body goes once dispatch ends and gets no further events.
  void DestroyBody(BodyId body);
  bool IsAlive(BodyId body) const;

  // Whether shapes of two layers meet (all pairs do by default).
  void SetLayersCollide(int layerA, int layerB, bool collide);

  // Advances contacts; records one begin event per pair of shapes that starts to overlap.
  void Step(float dt);
  // Calls fn(keyA, keyB) for each begin of the last step, in the order they happened. Events of
  // a body destroyed or disabled by an earlier call are skipped.
  template <typename Fn>
  void ForEachBegin(Fn&& fn);
  size_t BeginCount() const { return _begins.size(); }

  // The layer registry, shared by the whole program. "Default" is layer 0.
  static int RegisterLayer(std::string_view name);  // existing id if known; -1 when full
  static int NameToLayer(std::string_view name);    // -1 when unknown
  static std::string_view LayerToName(int layer);   // "" when unknown

 private:
  class Listener;
  struct BodySlot {
    b2Body* body = nullptr;
    std::uint32_t generation = 0;
    bool pendingDestroy = false;
  };
  struct Shape {
    Key key = 0;
    std::uint32_t body = 0;
  };
  struct Begin {
    Key keyA, keyB;
    std::uint32_t bodyA, bodyB;
  };

  BodySlot* Find(BodyId id);
  const BodySlot* Find(BodyId id) const;
  bool AddShape(BodyId body, Key key, int layer, const void* shape);
  void ReleaseShapes(b2Body* body);
  void RecordBegin(b2Fixture* a, b2Fixture* b);
  bool Dispatchable(const Begin& begin) const;
  void FinishDispatch();
  void Refilter();

  // The listener outlives the world that calls it.
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<b2World> _world;
  std::vector<BodySlot> _bodies;
  std::vector<std::uint32_t> _freeBodies;
  // Fixture user data is an index into this table.
  std::vector<Shape> _shapes;
  std::vector<std::uint32_t> _freeShapes;
  std::vector<Begin> _begins;
  std::vector<std::uint32_t> _destroyAfterDispatch;
  std::array<std::uint16_t, kMaxLayers> _collidesWith{};
  bool _dispatching = false;
};

template <typename Fn>
void ContactWorld::ForEachBegin(Fn&& fn) {
  _dispatching = true;
  for (const Begin& begin : _begins) {
    if (Dispatchable(begin)) fn(begin.keyA, begin.keyB);
  }
  FinishDispatch();
}

}  // namespace rw
