// Sensor bodies and shapes, the per-layer sweep that finds overlapping pairs, begin events, and the
// layer registry.
#include "engine/ContactWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <utility>

#include "engine/FloatMath.h"

namespace rw {
namespace {

// Finds which sensor shapes started to overlap since the last step. Step gathers the bounding
// boxes of each layer in use, sorts them along x, sweeps the layer pairs that may collide, tests
// the candidates exactly and compares the result with the previous step's overlaps. Bodies and
// shapes live in reused slots linked by index, and body ids carry a generation so that old ids
// stop matching. Bodies destroyed during dispatch are released only in FinishDispatch. Layer names
// sit in one table shared by all worlds.
struct LayerNames {
  std::array<std::string, ContactWorld::kMaxLayers> names{"Default"};
  int count = 1;
};
LayerNames& Layers() {
  static LayerNames layers;
  return layers;
}

// Box2D's b2Rot(angle) and Set(angle) would take the platform's sinf and cosf.
b2Transform MakeTransform(Vec2 position, float angleDeg) {
  b2Transform xf;
  xf.p.Set(position.x, position.y);
  FloatMath::SinCos(angleDeg * kDeg2Rad, xf.q.s, xf.q.c);
  return xf;
}

}  // namespace

struct ContactWorld::BodySlot {
  b2Transform xf;
  std::uint32_t generation = 0;
  // Head of a list of shape indices linked through nextOnBody; kNone ends it.
  std::uint32_t firstShape = kNone;
  bool alive = false;
  bool enabled = true;
  bool isStatic = false;
  bool pendingDestroy = false;
};

struct ContactWorld::Shape {
  b2CircleShape circle;
  b2PolygonShape polygon;
  Key key = 0;
  std::uint32_t body = 0;
  // Creation order, never reused: names the shape in the overlap sets and orders begins.
  std::uint32_t serial = 0;
  std::uint32_t nextOnBody = kNone;
  int layer = 0;
  bool isCircle = true;
  // The cast gives both branches a common base type, without which the conditional would not
  // compile.
  const b2Shape& Get() const { return isCircle ? static_cast<const b2Shape&>(circle) : polygon; }
};

ContactWorld::ContactWorld(size_t reserveEvents) {
  _bodies.reserve(1024);
  _shapes.reserve(1024);
  _overlaps.reserve(reserveEvents * 2);
  _lastOverlaps.reserve(reserveEvents * 2);
  _begins.reserve(reserveEvents);
  _disabledShapes.reserve(1024);
  // All bits set: layers collide with one another until SetLayersCollide says otherwise.
  _collidesWith.fill(0xffff);
}

ContactWorld::~ContactWorld() = default;

ContactWorld::BodySlot* ContactWorld::Find(BodyId id) {
  return const_cast<BodySlot*>(std::as_const(*this).Find(id));
}

// An id holds the generation in its high 32 bits and the slot index in the low 32. Generation 2 at
// index 5 is 0x0000000200000005; once that slot is reused as generation 3, the old id finds
// nothing. A body waiting to be destroyed also counts as gone.
const ContactWorld::BodySlot* ContactWorld::Find(BodyId id) const {
  const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(id >> 32);
  if (id == kNoBody || index >= _bodies.size()) return nullptr;
  const BodySlot& slot = _bodies[index];
  return slot.alive && slot.generation == generation && !slot.pendingDestroy ? &slot : nullptr;
}

ContactWorld::BodyId ContactWorld::CreateBody(Vec2 position, float angleDeg, bool isStatic) {
  std::uint32_t index;
  if (_freeBodies.empty()) {
    index = static_cast<std::uint32_t>(_bodies.size());
    // Growing the vector may move the slots, so a BodySlot pointer must not be held across
    // CreateBody.
    _bodies.emplace_back();
  } else {
    index = _freeBodies.back();
    _freeBodies.pop_back();
  }
  BodySlot& slot = _bodies[index];
  slot.xf = MakeTransform(position, angleDeg);
  slot.firstShape = kNone;
  slot.alive = true;
  slot.enabled = true;
  slot.isStatic = isStatic;
  slot.pendingDestroy = false;
  // Generations start at 1 so that no id is 0.
  ++slot.generation;
  return (static_cast<BodyId>(slot.generation) << 32) | index;
}

// Gives null for a dead body or a layer out of range, including the -1 of a failed RegisterLayer.
// A reused slot still holds its former geometry, so AddCircle and AddBox must set theirs. The
// pointer holds only until the shape vector next grows.
ContactWorld::Shape* ContactWorld::NewShape(BodyId id, Key key, int layer) {
  BodySlot* slot = Find(id);
  if (!slot || layer < 0 || layer >= kMaxLayers) return nullptr;
  std::uint32_t index;
  if (_freeShapes.empty()) {
    index = static_cast<std::uint32_t>(_shapes.size());
    _shapes.emplace_back();
  } else {
    index = _freeShapes.back();
    _freeShapes.pop_back();
  }
  Shape& shape = _shapes[index];
  shape.key = key;
  shape.body = static_cast<std::uint32_t>(slot - _bodies.data());
  shape.serial = _nextSerial++;
  shape.layer = layer;
  // Links the shape in at the head, so a body's list runs from newest to oldest.
  shape.nextOnBody = slot->firstShape;
  slot->firstShape = index;
  std::vector<std::uint32_t>& members = _layerShapes[layer];
  // Room up front, so that shapes made in play (pooled objects enabled for the first time) and the
  // step's lists do not allocate.
  if (members.size() == members.capacity()) {
    const size_t room = std::max<size_t>(512, members.capacity() * 2);
    members.reserve(room);
    _proxies[layer].reserve(room);
    _disabledShapes.reserve(room);
  }
  members.push_back(index);
  return &shape;
}

bool ContactWorld::AddCircle(BodyId body, Key key, int layer, float radius, Vec2 offset) {
  Shape* shape = NewShape(body, key, layer);
  if (!shape) return false;
  shape->isCircle = true;
  shape->circle.m_radius = radius;
  shape->circle.m_p.Set(offset.x, offset.y);
  return true;
}

bool ContactWorld::AddBox(BodyId body, Key key, int layer, Vec2 halfSize, Vec2 offset, float angleDeg) {
  Shape* shape = NewShape(body, key, layer);
  if (!shape) return false;
  shape->isCircle = false;
  // As SetAsBox(hx, hy, center, angle) places it, with our rotation.
  b2PolygonShape& box = shape->polygon;
  // SetAsBox makes a box centred on the origin; the loop then rotates and moves its corners, while
  // the normals are only rotated, as directions have no position.
  box.SetAsBox(halfSize.x, halfSize.y);
  const b2Transform xf = MakeTransform(offset, angleDeg);
  for (int i = 0; i < box.m_count; ++i) {
    box.m_vertices[i] = b2Mul(xf, box.m_vertices[i]);
    box.m_normals[i] = b2Mul(xf.q, box.m_normals[i]);
  }
  box.m_centroid = xf.p;
  return true;
}

void ContactWorld::SetTransform(BodyId id, Vec2 position, float angleDeg) {
  if (BodySlot* slot = Find(id)) slot->xf = MakeTransform(position, angleDeg);
}

void ContactWorld::SetEnabled(BodyId id, bool enabled) {
  BodySlot* slot = Find(id);
  if (!slot || slot->enabled == enabled) return;
  slot->enabled = enabled;
  if (enabled) return;
  // Its contacts end now, so overlaps begin anew once it is enabled, even before the next step.
  const auto index = static_cast<std::uint32_t>(slot - _bodies.data());
  // erase_if keeps the remaining overlaps in order, which the merge in CollectBegins relies on.
  std::erase_if(_lastOverlaps, [&](const Overlap& o) {
    return _shapes[o.shapeA].body == index || _shapes[o.shapeB].body == index;
  });
}

bool ContactWorld::IsAlive(BodyId id) const { return Find(id) != nullptr; }

void ContactWorld::DestroyBody(BodyId id) {
  BodySlot* slot = Find(id);
  if (!slot) return;
  const auto index = static_cast<std::uint32_t>(slot - _bodies.data());
  // During dispatch the slot and its shapes stay in place. Find already rejects the body, so a
  // second call for it returns early and the index is queued only once.
  if (_dispatching) {
    slot->pendingDestroy = true;
    _destroyAfterDispatch.push_back(index);
    return;
  }
  ReleaseShapes(*slot);
  slot->alive = false;
  slot->pendingDestroy = false;
  // The generation rises on reuse, not here; until then the cleared alive flag turns old ids away.
  _freeBodies.push_back(index);
}

void ContactWorld::ReleaseShapes(BodySlot& slot) {
  // The link is read after the shape joins the free list, which works because freeing leaves the
  // slot's contents alone.
  for (std::uint32_t s = slot.firstShape; s != kNone; s = _shapes[s].nextOnBody) {
    auto& members = _layerShapes[_shapes[s].layer];
    // Erasing in place rather than swapping with the last keeps the layer's near-sorted order for
    // the next insertion sort.
    members.erase(std::find(members.begin(), members.end(), s));
    _freeShapes.push_back(s);
  }
  slot.firstShape = kNone;
}

// Sets both directions, since Step looks only at the mask of the lower layer. For layers 1 and 3,
// bit 3 (0x8) changes in mask 1 and bit 1 (0x2) in mask 3.
void ContactWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) return;
  const auto bitA = static_cast<std::uint16_t>(1u << layerA), bitB = static_cast<std::uint16_t>(1u << layerB);
  if (collide) {
    _collidesWith[layerA] |= bitB;
    _collidesWith[layerB] |= bitA;
  } else {
    _collidesWith[layerA] &= static_cast<std::uint16_t>(~bitB);
    _collidesWith[layerB] &= static_cast<std::uint16_t>(~bitA);
  }
}

void ContactWorld::GatherProxies(int layer) {
  std::vector<Proxy>& proxies = _proxies[layer];
  std::vector<std::uint32_t>& members = _layerShapes[layer];
  proxies.clear();
  _disabledShapes.clear();
  for (std::uint32_t s : members) {
    const Shape& shape = _shapes[s];
    const BodySlot& body = _bodies[shape.body];
    if (!body.enabled) {
      _disabledShapes.push_back(s);
      continue;
    }
    b2AABB box;
    shape.Get().ComputeAABB(&box, body.xf, 0);
    proxies.push_back({box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y, s});
  }
  // Insertion sort: shapes move little between steps, so the list is nearly in order already.
  const auto before = [this](const Proxy& a, const Proxy& b) {
    // Equal left edges are ordered by serial, so the order does not depend on which slots were
    // reused.
    return a.minX < b.minX || (a.minX == b.minX && _shapes[a.shape].serial < _shapes[b.shape].serial);
  };
  for (size_t i = 1; i < proxies.size(); ++i) {
    const Proxy p = proxies[i];
    size_t j = i;
    for (; j > 0 && before(p, proxies[j - 1]); --j) proxies[j] = proxies[j - 1];
    proxies[j] = p;
  }
  // The next step starts from this order.
  size_t n = 0;
  for (const Proxy& p : proxies) members[n++] = p.shape;
  // Disabled shapes go to the back, so the list still holds every member exactly once.
  for (std::uint32_t s : _disabledShapes) members[n++] = s;
}

void ContactWorld::TestPair(std::uint32_t a, std::uint32_t b) {
  const Shape& shapeA = _shapes[a];
  const Shape& shapeB = _shapes[b];
  // Shapes of one body never meet each other.
  if (shapeA.body == shapeB.body) return;
  const BodySlot& bodyA = _bodies[shapeA.body];
  const BodySlot& bodyB = _bodies[shapeB.body];
  if (bodyA.isStatic && bodyB.isStatic) return;
  if (!b2TestOverlap(&shapeA.Get(), 0, &shapeB.Get(), 0, bodyA.xf, bodyB.xf)) return;
  // The lower serial goes first, so a pair has the same key whichever way the sweep met it:
  // serials 7 and 3 give (3 << 32) | 7.
  if (shapeA.serial > shapeB.serial) std::swap(a, b);
  _overlaps.push_back({(static_cast<std::uint64_t>(_shapes[a].serial) << 32) | _shapes[b].serial, a, b});
}

// Needs both proxy lists sorted by minX. Boxes that merely touch still go on to the exact test.
void ContactWorld::SweepLayers(int layerA, int layerB) {
  const std::vector<Proxy>& a = _proxies[layerA];
  const std::vector<Proxy>& b = _proxies[layerB];
  const auto overlapY = [](const Proxy& p, const Proxy& q) { return p.minY <= q.maxY && q.minY <= p.maxY; };
  if (layerA == layerB) {
    // Each shape looks only at later ones, so no pair comes up twice, and the scan ends at the
    // first that starts beyond its right edge.
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t k = i + 1; k < a.size() && a[k].minX <= a[i].maxX; ++k)
        if (overlapY(a[i], a[k])) TestPair(a[i].shape, a[k].shape);
    return;
  }
  // Walk both lists in x order; each proxy meets the later ones of the other list that start
  // before it ends.
  size_t i = 0, j = 0;
  // The box that starts first scans the other list and is then done, so each pair comes up once.
  // With a at [0, 3] and b at [1, 2] and [4, 5], a meets the first b and stops at the second, as 4
  // > 3. On equal starts a goes first.
  while (i < a.size() && j < b.size()) {
    if (a[i].minX <= b[j].minX) {
      for (size_t k = j; k < b.size() && b[k].minX <= a[i].maxX; ++k)
        if (overlapY(a[i], b[k])) TestPair(a[i].shape, b[k].shape);
      ++i;
    } else {
      for (size_t k = i; k < a.size() && a[k].minX <= b[j].maxX; ++k)
        if (overlapY(b[j], a[k])) TestPair(b[j].shape, a[k].shape);
      ++j;
    }
  }
}

// Walks two sorted lists side by side: with 3 and 5 from the last step and 3 and 4 now, 3 is
// skipped as continuing and 4 begins. Begins therefore come out in order of serials.
void ContactWorld::CollectBegins() {
  std::sort(_overlaps.begin(), _overlaps.end(), [](const Overlap& x, const Overlap& y) { return x.pair < y.pair; });
  // A begin is an overlap that was not there in the last step.
  auto last = _lastOverlaps.begin();
  for (const Overlap& o : _overlaps) {
    while (last != _lastOverlaps.end() && last->pair < o.pair) ++last;
    if (last != _lastOverlaps.end() && last->pair == o.pair) continue;
    const Shape& a = _shapes[o.shapeA];
    const Shape& b = _shapes[o.shapeB];
    // The generations are stored so that Dispatchable can tell if a slot was released or reused in
    // the meantime.
    _begins.push_back({a.key, b.key, a.body, b.body, _bodies[a.body].generation, _bodies[b.body].generation});
  }
  // This step's overlaps become the ones to compare with next time; the older set is cleared by
  // the next Step.
  _lastOverlaps.swap(_overlaps);
}

void ContactWorld::Step(float dt) {
  // Cleared even when dt is zero or less, so a paused step does not report old begins again, while
  // the remembered overlaps stay.
  _begins.clear();
  if (dt <= 0) return;
  std::uint16_t used = 0;
  // Layers without shapes or partners are skipped. Their proxy lists may be left from an earlier
  // step, so both layers of a pair must be checked against this mask before a sweep.
  for (int layer = 0; layer < kMaxLayers; ++layer)
    if (!_layerShapes[layer].empty() && _collidesWith[layer] != 0) used |= static_cast<std::uint16_t>(1u << layer);
  for (int layer = 0; layer < kMaxLayers; ++layer)
    if (used & (1u << layer)) GatherProxies(layer);
  _overlaps.clear();
  for (int a = 0; a < kMaxLayers; ++a) {
    if (!(used & (1u << a))) continue;
    // Starts at a, so each pair of layers is swept once and a layer is also swept against itself.
    for (int b = a; b < kMaxLayers; ++b)
      if ((used & (1u << b)) && (_collidesWith[a] & (1u << b))) SweepLayers(a, b);
  }
  CollectBegins();
}

// Checked against the present state: a begin is dropped when either body has since been destroyed,
// queued for destruction, disabled or replaced in its slot.
bool ContactWorld::Dispatchable(const Begin& begin) const {
  const auto live = [this](std::uint32_t index, std::uint32_t generation) {
    const BodySlot& slot = _bodies[index];
    return slot.alive && slot.generation == generation && !slot.pendingDestroy && slot.enabled;
  };
  return live(begin.bodyA, begin.generationA) && live(begin.bodyB, begin.generationB);
}

void ContactWorld::FinishDispatch() {
  // Must come first, or DestroyBody would queue the bodies again, growing the list this loop is
  // walking.
  _dispatching = false;
  for (std::uint32_t index : _destroyAfterDispatch) {
    BodySlot& slot = _bodies[index];
    // Cleared so that Find accepts the id rebuilt below; otherwise DestroyBody would return early
    // and the slot would never be freed.
    slot.pendingDestroy = false;
    DestroyBody((static_cast<BodyId>(slot.generation) << 32) | index);
  }
  _destroyAfterDispatch.clear();
}

// Registering a known name returns its existing number. An empty name or a full table gives -1.
// Entries are not removed or renamed here, so a number keeps its meaning for the whole run.
int ContactWorld::RegisterLayer(std::string_view name) {
  LayerNames& layers = Layers();
  if (const int known = NameToLayer(name); known >= 0) return known;
  if (layers.count == kMaxLayers || name.empty()) return -1;
  layers.names[layers.count] = std::string(name);
  return layers.count++;
}

int ContactWorld::NameToLayer(std::string_view name) {
  const LayerNames& layers = Layers();
  for (int i = 0; i < layers.count; ++i) {
    if (layers.names[i] == name) return i;
  }
  return -1;
}

// The view points into the static table, so it stays valid after the call; an unknown number gives
// an empty view.
std::string_view ContactWorld::LayerToName(int layer) {
  const LayerNames& layers = Layers();
  return layer >= 0 && layer < layers.count ? std::string_view(layers.names[layer]) : std::string_view();
}

}  // namespace rw
