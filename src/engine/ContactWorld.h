// 2D sensor contacts: circle and box sensor shapes (Box2D's shapes and overlap test) on bodies that
// are moved by setting their transform, begin events recorded during the step and dispatched after
// it, and the named layers ("Wall", "Player", ...) that shapes belong to and that decide which
// shapes meet. Pairs are found per pair of meeting layers by a sweep along x, so shapes of layers
// that never meet cost each other nothing and the work of a step does not come in bursts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace rw {

class ContactWorld {
 public:
  // What a shape stands for; the object model maps keys back to its objects.
  using Key = std::uintptr_t;
  // Generational: an id of a destroyed body names nothing, even after its slot is reused.
  using BodyId = std::uint64_t;
  static constexpr BodyId kNoBody = 0;
  static constexpr int kMaxLayers = 16;  // a layer's mask of the layers it meets is 16 bits

  explicit ContactWorld(size_t reserveEvents = 1024);
  ~ContactWorld();
  ContactWorld(const ContactWorld&) = delete;
  ContactWorld& operator=(const ContactWorld&) = delete;

  // A body moves only by SetTransform. Angles are degrees.
  // A static body never moves by itself (a wall cell); two static bodies never meet, a static and
  // a moving one do; SetTransform may still place it.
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
  // Calls fn(keyA, keyB) for each begin of the last step, the older shape of a pair first and the
  // pairs in order of their older shape, then of their newer one. Events of a body destroyed or
  // disabled by an earlier call are skipped.
  template <typename Fn>
  void ForEachBegin(Fn&& fn);
  size_t BeginCount() const { return _begins.size(); }

  // The layer registry, shared by the whole program. "Default" is layer 0.
  static int RegisterLayer(std::string_view name);  // existing id if known; -1 when full
  static int NameToLayer(std::string_view name);    // -1 when unknown
  static std::string_view LayerToName(int layer);   // "" when unknown

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // Defined with the Box2D shapes they hold.
  struct BodySlot;
  struct Shape;
  // A shape's bounds for this step, in its layer's list sorted by minX.
  struct Proxy {
    float minX, maxX, minY, maxY;
    std::uint32_t shape;
  };
  struct Overlap {
    std::uint64_t pair;  // older serial << 32 | newer serial
    std::uint32_t shapeA, shapeB;
  };
  struct Begin {
    Key keyA, keyB;
    std::uint32_t bodyA, bodyB;
    std::uint32_t generationA, generationB;
  };

  BodySlot* Find(BodyId id);
  const BodySlot* Find(BodyId id) const;
  // A new shape on the body, or null for a dead body or an unknown layer.
  Shape* NewShape(BodyId body, Key key, int layer);
  void ReleaseShapes(BodySlot& slot);
  void GatherProxies(int layer);
  void SweepLayers(int layerA, int layerB);
  void TestPair(std::uint32_t shapeA, std::uint32_t shapeB);
  void CollectBegins();
  bool Dispatchable(const Begin& begin) const;
  void FinishDispatch();

  std::vector<BodySlot> _bodies;
  std::vector<std::uint32_t> _freeBodies;
  std::vector<Shape> _shapes;
  std::vector<std::uint32_t> _freeShapes;
  std::uint32_t _nextSerial = 1;
  // Live shapes per layer, kept roughly in x order between steps so the sort stays cheap.
  std::array<std::vector<std::uint32_t>, kMaxLayers> _layerShapes;
  std::array<std::vector<Proxy>, kMaxLayers> _proxies;
  std::vector<std::uint32_t> _disabledShapes;  // scratch of GatherProxies
  // Overlapping pairs of this step and of the last, sorted by pair.
  std::vector<Overlap> _overlaps;
  std::vector<Overlap> _lastOverlaps;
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
