// Box2D world of sensor bodies, its contact listener and the layer registry.
#include "engine/ContactWorld.h"

#include <box2d/box2d.h>

namespace rw {
namespace {

struct LayerNames {
  std::array<std::string, ContactWorld::kMaxLayers> names{"Default"};
  int count = 1;
};
LayerNames& Layers() {
  static LayerNames layers;
  return layers;
}

}  // namespace

class ContactWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(ContactWorld& world) : _world(world) {}
  void BeginContact(b2Contact* contact) override { _world.RecordBegin(contact->GetFixtureA(), contact->GetFixtureB()); }

 private:
  ContactWorld& _world;
};

ContactWorld::ContactWorld(size_t reserveEvents)
    : _listener(std::make_unique<Listener>(*this)), _world(std::make_unique<b2World>(b2Vec2(0, 0))) {
  _world->SetContactListener(_listener.get());
  _begins.reserve(reserveEvents);
  _collidesWith.fill(0xffff);
}

ContactWorld::~ContactWorld() = default;

ContactWorld::BodySlot* ContactWorld::Find(BodyId id) {
  return const_cast<BodySlot*>(std::as_const(*this).Find(id));
}

const ContactWorld::BodySlot* ContactWorld::Find(BodyId id) const {
  const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(id >> 32);
  if (id == kNoBody || index >= _bodies.size()) return nullptr;
  const BodySlot& slot = _bodies[index];
  return slot.body && slot.generation == generation && !slot.pendingDestroy ? &slot : nullptr;
}

ContactWorld::BodyId ContactWorld::CreateBody(Vec2 position, float angleDeg, bool isStatic) {
  b2BodyDef def;
  def.type = isStatic ? b2_staticBody : b2_dynamicBody;
  def.gravityScale = 0;
  def.allowSleep = false;
  def.position.Set(position.x, position.y);
  def.angle = angleDeg * kDeg2Rad;
  std::uint32_t index;
  if (_freeBodies.empty()) {
    index = static_cast<std::uint32_t>(_bodies.size());
    _bodies.emplace_back();
  } else {
    index = _freeBodies.back();
    _freeBodies.pop_back();
  }
  BodySlot& slot = _bodies[index];
  slot.body = _world->CreateBody(&def);
  slot.pendingDestroy = false;
  // Generations start at 1 so that no id is 0.
  ++slot.generation;
  return (static_cast<BodyId>(slot.generation) << 32) | index;
}

bool ContactWorld::AddShape(BodyId id, Key key, int layer, const void* shape) {
  BodySlot* slot = Find(id);
  if (!slot || layer < 0 || layer >= kMaxLayers) return false;
  b2FixtureDef def;
  def.shape = static_cast<const b2Shape*>(shape);
  def.isSensor = true;
  def.density = 0;
  def.filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
  def.filter.maskBits = _collidesWith[layer];
  std::uint32_t shapeIndex;
  if (_freeShapes.empty()) {
    shapeIndex = static_cast<std::uint32_t>(_shapes.size());
    _shapes.emplace_back();
  } else {
    shapeIndex = _freeShapes.back();
    _freeShapes.pop_back();
  }
  _shapes[shapeIndex] = {key, static_cast<std::uint32_t>(slot - _bodies.data())};
  def.userData.pointer = shapeIndex;
  slot->body->CreateFixture(&def);
  return true;
}

bool ContactWorld::AddCircle(BodyId body, Key key, int layer, float radius, Vec2 offset) {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p.Set(offset.x, offset.y);
  return AddShape(body, key, layer, &circle);
}

bool ContactWorld::AddBox(BodyId body, Key key, int layer, Vec2 halfSize, Vec2 offset, float angleDeg) {
  b2PolygonShape box;
  box.SetAsBox(halfSize.x, halfSize.y, b2Vec2(offset.x, offset.y), angleDeg * kDeg2Rad);
  return AddShape(body, key, layer, &box);
}

void ContactWorld::SetTransform(BodyId id, Vec2 position, float angleDeg) {
  if (BodySlot* slot = Find(id)) slot->body->SetTransform(b2Vec2(position.x, position.y), angleDeg * kDeg2Rad);
}

void ContactWorld::SetEnabled(BodyId id, bool enabled) {
  if (BodySlot* slot = Find(id)) slot->body->SetEnabled(enabled);
}

bool ContactWorld::IsAlive(BodyId id) const { return Find(id) != nullptr; }

void ContactWorld::DestroyBody(BodyId id) {
  BodySlot* slot = Find(id);
  if (!slot) return;
  const auto index = static_cast<std::uint32_t>(slot - _bodies.data());
  if (_dispatching) {
    slot->pendingDestroy = true;
    _destroyAfterDispatch.push_back(index);
    return;
  }
  ReleaseShapes(slot->body);
  _world->DestroyBody(slot->body);
  slot->body = nullptr;
  slot->pendingDestroy = false;
  _freeBodies.push_back(index);
}

void ContactWorld::ReleaseShapes(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    _freeShapes.push_back(static_cast<std::uint32_t>(f->GetUserData().pointer));
  }
}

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
  Refilter();
}

void ContactWorld::Refilter() {
  for (BodySlot& slot : _bodies) {
    if (!slot.body) continue;
    for (b2Fixture* f = slot.body->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      int layer = 0;
      while ((filter.categoryBits >> layer) > 1) ++layer;
      filter.maskBits = _collidesWith[layer];
      f->SetFilterData(filter);
    }
  }
}

void ContactWorld::RecordBegin(b2Fixture* a, b2Fixture* b) {
  const Shape& shapeA = _shapes[a->GetUserData().pointer];
  const Shape& shapeB = _shapes[b->GetUserData().pointer];
  _begins.push_back({shapeA.key, shapeB.key, shapeA.body, shapeB.body});
}

void ContactWorld::Step(float dt) {
  _begins.clear();
  if (dt <= 0) return;
  // Bodies move only by SetTransform, so nothing needs integrating: a step of no time finds and
  // updates contacts and skips the island solver (and its per-body timers) altogether.
  _world->Step(0, 1, 1);
}

bool ContactWorld::Dispatchable(const Begin& begin) const {
  const auto live = [this](std::uint32_t index) {
    const BodySlot& slot = _bodies[index];
    return slot.body && !slot.pendingDestroy && slot.body->IsEnabled();
  };
  return live(begin.bodyA) && live(begin.bodyB);
}

void ContactWorld::FinishDispatch() {
  _dispatching = false;
  for (std::uint32_t index : _destroyAfterDispatch) {
    BodySlot& slot = _bodies[index];
    slot.pendingDestroy = false;
    DestroyBody((static_cast<BodyId>(slot.generation) << 32) | index);
  }
  _destroyAfterDispatch.clear();
}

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

std::string_view ContactWorld::LayerToName(int layer) {
  const LayerNames& layers = Layers();
  return layer >= 0 && layer < layers.count ? std::string_view(layers.names[layer]) : std::string_view();
}

}  // namespace rw
