/*
 * Runs the scene's bodies and colliders through Bullet and reports their contacts as hooks.
 * Components register into slots, and later changes mostly just set dirty flags; flush then brings
 * poses, ownership, shapes and properties up to date before a step or a ray. A step simulates,
 * writes poses back to the transforms and compares the touching pairs with the previous ones to
 * find begin, stay and end events. Slot numbers tie this together, in handles, pair keys and
 * Bullet's user indices. Contacts are sorted before solving and again before reporting, so that
 * results do not follow Bullet's history.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StateHash.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SphereCollider.h"

namespace rw {

namespace {

// The world made last is the current one. Bullet's child pair callbacks are plain functions with
// no user data, so they reach the world through g_impl; while it is null, PairFilter refuses every
// pair.
PhysicsWorld* g_world = nullptr;
PhysicsWorld::Impl* g_impl = nullptr;

// Resting contacts hover around zero distance; a point this close still touches.
constexpr float kTouchSlop = 0.01f;
constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-3f;
// Bullet needs a finite end point, so an endless ray is cut to this length.
constexpr float kMaxRayLength = 1e5f;
// Real shapes carry their slot number, which is 0 or more, so this value cannot clash with one.
constexpr int kPlaceholderIndex = -2;

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 rw3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat rwq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAxis(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// The smaller number goes in the high half, so (7, 3) and (3, 7) both give 3 * 2^32 + 7. Neither
// may be negative, or its sign bits would cover the other half. Touching pairs use slots and
// ignored pairs use serials; the two kinds of key must not be mixed.
uint64_t pairKey(int a, int b) {
  auto lo = static_cast<uint64_t>(std::min(a, b)), hi = static_cast<uint64_t>(std::max(a, b));
  return (lo << 32) | hi;
}
int keyFirst(uint64_t k) { return static_cast<int>(k >> 32); }
int keySecond(uint64_t k) { return static_cast<int>(k & 0xffffffffu); }
// Adding 1 to the slot lets handle 0 mean unregistered: handleSlot(0) is -1, which find rejects.
// Slot 0 of generation 1 gives 2^32 + 1.
uint64_t makeHandle(uint32_t generation, int slot) {
  return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(slot + 1);
}
int handleSlot(uint64_t h) { return static_cast<int>(h & 0xffffffffu) - 1; }
uint32_t handleGeneration(uint64_t h) { return static_cast<uint32_t>(h >> 32); }

btTransform poseOf(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

// The Bullet drag that keeps 1 / (1 + drag * step) of the velocity each step.
float dampingFor(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0;
  // Bullet multiplies velocity by pow(1 - damping, step), so the damping is solved from that. With
  // drag 1 and step 0.02, keep is 1 / 1.02 = 0.9804, its 50th power is 0.3715 and the damping is
  // 0.6285.
  float keep = 1.f / (1.f + drag * step);
  return clampf(1.f - std::pow(keep, 1.f / step), 0.f, 1.f);
}

// Broadphase half of the pair rules; compound children are filtered below.
struct PairFilter : btOverlapFilterCallback {
  // Bullet asks this in place of its group and mask test, so the filter values given when objects
  // are added do not decide pairs.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    return g_impl && a && b && g_impl->mayTouch(*a, *b);
  }
};

// Ignored pairs between single colliders inside compound bodies.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  if (a->getUserIndex() == kPlaceholderIndex || b->getUserIndex() == kPlaceholderIndex)
    return false;
  // Child shapes carry their collider's slot as user index, which is what ignored() expects.
  if (!g_impl || g_impl->ignoredPairs.empty()) return true;
  return !g_impl->ignored(a->getUserIndex(), b->getUserIndex());
}

// What a Bullet collision object stands for, as one number: its kind and slot.
int64_t objectKey(const btCollisionObject* o) {
  return (static_cast<int64_t>(o->getUserIndex()) << 32) |
         static_cast<uint32_t>(o->getUserIndex2());
}

// Bullet keeps its contact manifolds in the order their pairs were found, and hands the
// solver each island's contacts in an order that also follows its island numbers; both
// follow the history of its broadphase (what was added and removed, and when), so two
// worlds holding the same bodies and contacts could solve them in different orders and
// part. Here every island's contacts are sorted by what they join (the two objects, then
// the parts of each that the first point lies on) before it is solved, and the manifolds as
// a whole before the islands are built, so the same contacts are always solved in the same
// order. Manifolds without points weigh nothing in the solver; their order does not matter.
struct ManifoldKey {
  int64_t lo, hi;
  int parts[4];
  auto operator<=>(const ManifoldKey&) const = default;
};

// The key must not depend on which object Bullet made body 0, so the parts are swapped together
// with the objects: parts (2, 0, 5, 1) become (5, 1, 2, 0). A manifold without points keeps -1 in
// every part.
ManifoldKey manifoldKey(const btPersistentManifold* m) {
  ManifoldKey k{objectKey(m->getBody0()), objectKey(m->getBody1()), {-1, -1, -1, -1}};
  if (m->getNumContacts() > 0) {
    const btManifoldPoint& p = m->getContactPoint(0);
    k.parts[0] = p.m_index0, k.parts[1] = p.m_partId0;
    k.parts[2] = p.m_index1, k.parts[3] = p.m_partId1;
  }
  if (k.lo > k.hi) {
    std::swap(k.lo, k.hi);
    std::swap(k.parts[0], k.parts[2]);
    std::swap(k.parts[1], k.parts[3]);
  }
  return k;
}

// Keys are worked out once before sorting, and the array is reordered in place. Manifolds with
// equal keys keep the order they came in.
void sortManifolds(btPersistentManifold** manifolds, int n) {
  if (n < 2) return;
  std::vector<std::pair<ManifoldKey, btPersistentManifold*>> keyed;
  keyed.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keyed.emplace_back(manifoldKey(manifolds[i]), manifolds[i]);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (int i = 0; i < n; ++i) manifolds[i] = keyed[static_cast<size_t>(i)].second;
}

// Solves one island at a time, its contacts in order. (Bullet gathers islands into batches
// first; islands share no bodies, so solving them one by one gives the same velocities.)
struct OrderedIslands : btSimulationIslandManager::IslandCallback {
  btConstraintSolver* solver;
  btContactSolverInfo* info;
  btIDebugDraw* draw;
  btDispatcher* dispatcher;
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                     int numManifolds, int) override {
    // Bullet groups manifolds by island with a sort that is not stable, so the order made in
    // calculateSimulationIslands may be lost by now.
    sortManifolds(manifolds, numManifolds);
    solver->solveGroup(bodies, numBodies, manifolds, numManifolds, nullptr, 0, *info, draw,
                       dispatcher);
  }
};

// Overrides Bullet where it has to be cheaper or repeatable: static bounds are left out of the
// refresh in each step, and contacts are put in order before the islands are built and again
// before each island is solved.
class OrderedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet's own less the static colliders: they move only when placed or when their
  // transform changes (ColliderSlot's syncStatic), and their bounds are brought up to date
  // then. A course holds a few hundred of them, each step.
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      // Triggers riding on a body are flagged kinematic, not static, and are kept awake, so their
      // bounds are still refreshed here.
      if (o->isStaticObject()) continue;
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }

 protected:
  void calculateSimulationIslands() override {
    const int n = m_dispatcher1->getNumManifolds();
    btPersistentManifold** all = m_dispatcher1->getInternalManifoldPointer();
    sortManifolds(all, n);
    // The dispatcher uses this index to find a manifold when it releases it, so it must match the
    // new place; a stale one would take out another manifold.
    for (int i = 0; i < n; ++i) all[i]->m_index1a = i;
    btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

  // Bullet's own, with the islands solved in order; joints (which the engine has none of)
  // would need Bullet's own handling of them.
  void solveConstraints(btContactSolverInfo& info) override {
    if (getNumConstraints() > 0) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    OrderedIslands islands;
    islands.solver = m_constraintSolver;
    islands.info = &info;
    islands.draw = getDebugDrawer();
    islands.dispatcher = m_dispatcher1;
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &islands);
    m_constraintSolver->allSolved(info, getDebugDrawer());
  }
};

}  // namespace

// Joins the hooks declared by the types of the object's components, and works them out again when
// the component count has changed. The object itself is not remembered, so one cache must serve
// one object.
HookMask ListenerCache::of(const SceneObject& o) {
  if (o.components().size() != count) {
    count = o.components().size();
    mask = 0;
    for (auto& c : o.components())
      if (c->typeInfo()) mask |= c->typeInfo()->hooks;
  }
  return mask;
}

// ---- Construction ------------------------------------------------------------------

PhysicsWorld::Impl::Impl()
    : config(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<OrderedDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                   config.get())),
      filter(std::make_unique<PairFilter>()) {
  world->setGravity(bt(gravity));
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // These two are globals of Bullet, not settings of this world. One covers a compound against a
  // single shape, the other two compounds.
  gCompoundChildShapePairCallback = &childPairAllowed;
  gCompoundCompoundChildShapePairCallback = &childPairAllowed;
}

PhysicsWorld::Impl::~Impl() {
  // Objects leave Bullet's world here, while the world, its broadphase and the objects all still
  // exist; the members are destroyed after this body has run.
  for (auto& b : bodies)
    if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
  for (auto& c : colliders)
    if (c.object && c.placed) world->removeCollisionObject(c.object.get());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  g_world = this;
  g_impl = impl_.get();
}

PhysicsWorld::~PhysicsWorld() {
  // A later world may have become current, and its pointers must then stay.
  if (g_world == this) {
    g_world = nullptr;
    g_impl = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::current() { return g_world; }

uint64_t PhysicsWorld::handleOf(const RigidBody& body) { return body.handle_; }
uint64_t PhysicsWorld::handleOf(const Collider& collider) { return collider.handle_; }
void PhysicsWorld::setHandle(RigidBody& body, uint64_t handle) { body.handle_ = handle; }
void PhysicsWorld::setHandle(Collider& collider, uint64_t handle) { collider.handle_ = handle; }

PhysicsWorld& installPhysics(Engine& engine) {
  if (auto* existing = engine.subsystem<PhysicsWorld>()) return *existing;
  auto& w = engine.addSubsystem(std::make_unique<PhysicsWorld>());
  // Bodies and colliders made before the world existed join it now.
  for (auto* rb : engine.findComponents<RigidBody>(true)) rb->attached();
  // Colliders and bodies may register in either order, since owners are looked up at the next
  // flush. attached() goes through current(), so the world has to exist by now.
  for (auto* c : engine.findComponents<Collider>(true)) c->attached();
  return w;
}

// A restart waits until here because it destroys the Impl; done at once from a contact hook, it
// would destroy the one still delivering events.
void PhysicsWorld::physicsStep(float dt) {
  if (restartPending_) rebuild();
  impl_->step(dt);
}

void PhysicsWorld::restart() { restartPending_ = true; }

int PhysicsWorld::libraryVersion() { return btGetVersion(); }

// Makes a fresh Impl with the same state, in a fixed order: state is copied out by component, the
// components register again, and flush builds shapes and inserts bodies. Sleep states, ignored
// pairs and touching pairs come after that, as they need the new slots and placed objects.
void PhysicsWorld::rebuild() {
  restartPending_ = false;
  Impl& old = *impl_;
  // What carries over, by component: the slots and Bullet's objects go with the old world.
  struct BodyCarry {
    Ref<RigidBody> rb;
    Vec3 velocity, angularVelocity, force, torque, impulse, angularImpulse;
    std::optional<Vec3> move;
    std::optional<Quat> turn;
    int activation = ACTIVE_TAG;
    float sleepingFor = 0;
  };
  std::vector<BodyCarry> bodies;
  for (BodySlot& b : old.bodies) {
    if (!b.rb) continue;
    BodyCarry c{b.rb,
                old.velocity(b),
                old.angularVelocity(b),
                b.pendingForce,
                b.pendingTorque,
                b.pendingImpulse,
                b.pendingAngularImpulse,
                b.movePosition,
                b.moveRotation};
    // Forces given since the last step sit in Bullet's accumulators, not in the pending fields,
    // and would be lost with the old body. Impulses are in the velocity already.
    if (b.inWorld) {
      c.force += rw3(b.body->getTotalForce());
      c.torque += rw3(b.body->getTotalTorque());
      c.activation = b.body->getActivationState();
      c.sleepingFor = b.body->getDeactivationTime();
    }
    bodies.push_back(std::move(c));
  }
  using ColliderPair = std::pair<Ref<Collider>, Ref<Collider>>;
  std::vector<ColliderPair> touching, ignored;
  // Slots may be numbered differently in the new world, so pairs are turned into colliders here
  // and back into slots at the end. Without them the next step would report every resting contact
  // as begun.
  for (uint64_t k : old.touching)
    touching.emplace_back(old.colliders[keyFirst(k)].collider,
                          old.colliders[keySecond(k)].collider);
  // Ignored pairs are kept by serial, not by slot. A pair with a serial that no registered
  // collider has is dropped.
  std::map<uint32_t, Collider*> bySerial;
  for (ColliderSlot& c : old.colliders)
    if (c.collider) bySerial[c.serial] = c.collider;
  for (uint64_t k : old.ignoredPairs) {
    auto a = bySerial.find(static_cast<uint32_t>(keyFirst(k)));
    auto b = bySerial.find(static_cast<uint32_t>(keySecond(k)));
    if (a != bySerial.end() && b != bySerial.end()) ignored.emplace_back(a->second, b->second);
  }
  const Vec3 gravity = old.gravity;
  const float lastStep = old.lastStep;
  const bool quiet = old.quiet;

  // A world of its own, with every body and collider joining it in the order it was made.
  impl_ = std::make_unique<Impl>();
  // The old Impl is gone, so the reference old must not be used from here on. The pair callbacks
  // have to see the new one before any object joins.
  g_impl = impl_.get();
  Impl& now = *impl_;
  now.setGravity(gravity);
  now.lastStep = lastStep;
  now.quiet = quiet;
  Engine& engine = Engine::current();
  for (RigidBody* rb : engine.findComponents<RigidBody>(true)) {
    setHandle(*rb, 0);
    for (const BodyCarry& c : bodies)
      if (c.rb.get() == rb) {
        // addBody copies its starting velocity from the component, so this has to come before it.
        rb->velocity_ = c.velocity;
        rb->angularVelocity_ = c.angularVelocity;
      }
    now.addBody(*rb);
  }
  for (Collider* c : engine.findComponents<Collider>(true)) {
    setHandle(*c, 0);
    now.addCollider(*c);
  }
  for (const BodyCarry& c : bodies) {
    BodySlot* b = c.rb ? now.find(*c.rb) : nullptr;
    if (!b) continue;
    // insertBody applies and clears these as the body joins, so they are set before the flush.
    b->pendingForce = c.force;
    b->pendingTorque = c.torque;
    b->pendingImpulse = c.impulse;
    b->pendingAngularImpulse = c.angularImpulse;
    b->movePosition = c.move;
    b->moveRotation = c.turn;
  }
  // This wakes each body it inserts, which is why sleep states are restored afterwards.
  now.flush(lastStep);
  for (const BodyCarry& c : bodies) {
    BodySlot* b = c.rb ? now.find(*c.rb) : nullptr;
    if (!b || !b->inWorld || c.activation == ACTIVE_TAG) continue;
    b->body->forceActivationState(c.activation);
    b->body->setDeactivationTime(c.sleepingFor);
  }
  // These go before the touching pairs, because ignore() erases its pair from touching.
  for (const auto& [a, b] : ignored)
    if (a && b) now.ignore(*a, *b, true);
  for (const auto& [a, b] : touching) {
    ColliderSlot* sa = a ? now.find(*a) : nullptr;
    ColliderSlot* sb = b ? now.find(*b) : nullptr;
    if (sa && sb)
      now.touching.push_back(pairKey(static_cast<int>(sa - now.colliders.data()),
                                     static_cast<int>(sb - now.colliders.data())));
  }
  // New slot numbers can change the order of the keys, and reportContacts needs them sorted.
  std::sort(now.touching.begin(), now.touching.end());
}

uint64_t PhysicsWorld::stateHash() const {
  const Impl& w = *impl_;
  StateHash h;
  for (const BodySlot& b : w.bodies) {
    // Slots are hashed in order, and an empty or absent one still adds a false, so the result
    // depends on which slot holds what.
    h.add(b.rb != nullptr && b.inWorld);
    if (!b.rb || !b.inWorld) continue;
    const btTransform& pose = b.body->getWorldTransform();
    h.add(rw3(pose.getOrigin())).add(rwq(pose.getRotation()));
    h.add(rw3(b.body->getLinearVelocity())).add(rw3(b.body->getAngularVelocity()));
    h.add(static_cast<int32_t>(b.body->getActivationState()));
  }
  for (const ColliderSlot& c : w.colliders) {
    h.add(c.collider != nullptr && c.placed);
    if (!c.collider || !c.placed) continue;
    h.add(static_cast<int32_t>(c.body)).add(c.trigger);
    // A solid part of a body has no Bullet object of its own; its pose within the body is hashed,
    // the body's pose being in the hash already.
    const btTransform pose = c.object ? c.object->getWorldTransform() : c.local;
    h.add(rw3(pose.getOrigin())).add(rwq(pose.getRotation()));
  }
  for (uint64_t k : w.touching) h.add(k);
  return h.value();
}
void PhysicsWorld::sceneUnloading() { impl_->sceneUnloading(); }
void PhysicsWorld::sceneLoaded() { impl_->sceneLoaded(); }
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           bool hitTriggers) {
  return impl_->raycast(origin, direction, hit, maxDistance, hitTriggers);
}
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  impl_->ignore(a, b, ignore);
}
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) { impl_->setGravity(g); }

// ---- Registration ----------------------------------------------------------------------

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
  if (find(rb)) return;
  int slot;
  if (!freeBodies.empty()) {
    slot = freeBodies.back();
    freeBodies.pop_back();
  } else {
    slot = static_cast<int>(bodies.size());
    bodies.emplace_back();
  }
  BodySlot& b = bodies[slot];
  RW_ASSERT(!b.rb, "a free body slot holds no body");
  // The generation outlives the reset and rises with each use of the slot, so a handle from an
  // earlier owner no longer matches in find.
  uint32_t gen = b.generation + 1;
  b = BodySlot{};
  b.generation = gen;
  b.rb = &rb;
  b.velocity = rb.velocity_;
  b.angularVelocity = rb.angularVelocity_;
  b.compound = std::make_unique<btCompoundShape>();
  b.placeholder = std::make_unique<btSphereShape>(0.5f);
  b.placeholder->setUserIndex(kPlaceholderIndex);
  // No motion state is given, since poses are read and written directly by insertBody, syncBody
  // and writeBack. The mass of 1 makes Bullet take this as a moving body.
  btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  // Kind and slot lead from a Bullet object back to its slot in colliderAt, mayTouch and the ray
  // callback.
  b.body->setUserIndex(kBodyObject);
  b.body->setUserIndex2(slot);
  b.body->setWorldTransform(poseOf(rb.transform()));
  PhysicsWorld::setHandle(rb, makeHandle(gen, slot));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
  BodySlot* b = find(rb);
  if (!b) return;
  int slot = static_cast<int>(b - bodies.data());
  // This saves the last velocities from Bullet into the slot, from where they go to the component.
  removeFromWorld(*b);
  rb.velocity_ = b->velocity;
  rb.angularVelocity_ = b->angularVelocity;
  // Its colliders stay registered and find a new owner (or turn static) at the next flush.
  std::vector<int> members = b->solids;
  // members is a copy, because unplace erases from the body's own lists.
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (int c : members) {
    RW_ASSERT(colliders[c].placed && colliders[c].body == slot,
              "a collider a body lists is placed on that body");
    unplace(c);
  }
  uint32_t gen = b->generation;
  *b = BodySlot{};
  b->generation = gen;
  freeBodies.push_back(slot);
  PhysicsWorld::setHandle(rb, 0);
  structureDirty = true;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (find(c)) return;
  int slot;
  if (!freeColliders.empty()) {
    slot = freeColliders.back();
    freeColliders.pop_back();
  } else {
    slot = static_cast<int>(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& s = colliders[slot];
  RW_ASSERT(!s.collider, "a free collider slot holds no collider");
  uint32_t gen = s.generation + 1;
  s = ColliderSlot{};
  s.generation = gen;
  // A reused slot gets a new serial, so an ignored pair does not pass to the next collider in the
  // slot.
  s.serial = nextSerial++;
  s.collider = &c;
  PhysicsWorld::setHandle(c, makeHandle(gen, slot));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  ColliderSlot* s = find(c);
  if (!s) return;
  int slot = static_cast<int>(s - colliders.data());
  // Ends are told now, while the collider still exists for the other side to look at.
  endPairsOf(slot);
  s = &colliders[slot];  // hooks may have registered new colliders
  unplace(slot);
  // The body's compound may still point to this shape until the next flush rebuilds it, so the
  // shape is kept until the end of that flush.
  if (s->shape) retired.push_back(std::move(s->shape));
  uint32_t serial = s->serial;
  std::erase_if(ignoredPairs, [serial](uint64_t k) {
    return keyFirst(k) == static_cast<int>(serial) || keySecond(k) == static_cast<int>(serial);
  });
  uint32_t gen = s->generation;
  *s = ColliderSlot{};
  s->generation = gen;
  freeColliders.push_back(slot);
  PhysicsWorld::setHandle(c, 0);
  structureDirty = true;
}

// Just sets flags, so several changes in a row cost one rebuild at the next flush.
void PhysicsWorld::Impl::colliderShapeChanged(Collider& c) {
  if (ColliderSlot* s = find(c)) {
    s->shapeDirty = true;
    structureDirty = true;
  }
}

// The slot must be in range, its generation must match and it must hold this very component. The
// pointer is good until bodies grows, so do not keep it across addBody.
BodySlot* PhysicsWorld::Impl::find(const RigidBody& rb) {
  uint64_t h = PhysicsWorld::handleOf(rb);
  int slot = handleSlot(h);
  if (slot < 0 || slot >= static_cast<int>(bodies.size())) return nullptr;
  BodySlot& b = bodies[slot];
  return b.generation == handleGeneration(h) && b.rb == &rb ? &b : nullptr;
}

ColliderSlot* PhysicsWorld::Impl::find(const Collider& c) {
  uint64_t h = PhysicsWorld::handleOf(c);
  int slot = handleSlot(h);
  if (slot < 0 || slot >= static_cast<int>(colliders.size())) return nullptr;
  ColliderSlot& s = colliders[slot];
  return s.generation == handleGeneration(h) && s.collider == &c ? &s : nullptr;
}

RigidBody* PhysicsWorld::Impl::bodyOf(const ColliderSlot& s) const {
  return s.body >= 0 ? bodies[s.body].rb : nullptr;
}

// ---- Structure: who owns which collider, and the shapes ---------------------------------

int PhysicsWorld::Impl::ownerOf(const Collider& c) const {
  // Asked of every collider whenever one turns on or off: a body is told by its registered
  // type, not by a dynamic cast of every component up the tree.
  static const TypeInfo* const body = TypeRegistry::global().find<RigidBody>();
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    for (auto& comp : o->components()) {
      const TypeInfo* type = comp->typeInfo();
      if (type && body && !type->isA(*body)) continue;
      auto* rb = dynamic_cast<RigidBody*>(comp.get());
      if (!rb || rb->expired()) continue;
      int slot = handleSlot(PhysicsWorld::handleOf(*rb));
      // The nearest live body settles it. If that one is not registered here the collider counts
      // as static, and the search does not go further up.
      return slot >= 0 && slot < static_cast<int>(bodies.size()) && bodies[slot].rb == rb ? slot
                                                                                          : -1;
    }
  }
  return -1;
}

// Colliders are settled before bodies: placing or removing a solid one marks its body's compound
// dirty, and the second loop then rebuilds that compound once, however many of its colliders
// changed.
void PhysicsWorld::Impl::resolveStructure() {
  // Cleared first, so that a change marked while this runs is kept for the next flush.
  structureDirty = false;
  for (int i = 0; i < static_cast<int>(colliders.size()); ++i) {
    ColliderSlot& s = colliders[i];
    if (!s.collider) continue;
    bool want = s.collider->isActiveAndEnabled() && !s.collider->object().destroying();
    // A collider that is switched off keeps its slot and built shape, so switching it on again
    // needs no rebuild unless it was marked dirty.
    if (!want) {
      if (s.placed) unplace(i);
      continue;
    }
    int owner = ownerOf(*s.collider);
    if (s.placed && owner == s.body && !s.shapeDirty && s.trigger == s.collider->isTrigger)
      continue;
    if (s.placed) unplace(i);
    // After a failed build the shape stays dirty, so the next resolve tries again.
    if (s.shapeDirty && !buildShape(s)) continue;
    place(i, owner);
  }
  for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
    BodySlot& b = bodies[i];
    if (!b.rb) continue;
    bool want = b.rb->object().activeInHierarchy();
    if (b.compoundDirty) rebuildCompound(i);
    if (want && !b.inWorld)
      insertBody(b);
    else if (!want && b.inWorld)
      removeFromWorld(b);
  }
}

// Makes the Bullet shape with the object's scale worked into its dimensions. On false the slot has
// no shape and must not be placed.
bool PhysicsWorld::Impl::buildShape(ColliderSlot& s) {
  Collider& c = *s.collider;
  const std::string where = c.typeName() + " on " + c.object().path();
  if (s.shape) retired.push_back(std::move(s.shape));
  auto h = std::make_unique<ShapeHolder>();
  Vec3 scale = c.transform().lossyScale();
  if (!finite(scale)) {
    logWarning(where + ": the object's scale is not finite; the collider is left out");
    return false;
  }
  h->scale = scale;
  // Sizes use the magnitude of the scale; mesh vertices below use the signed scale, so a mirrored
  // object gives a mirrored mesh.
  Vec3 sc = absv(scale);
  auto clampExtent = [&](float v) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(v >= kMinExtent)) {
      logWarning(where + ": a shape size of " + std::to_string(v) + " is raised to " +
                 std::to_string(kMinExtent));
      return kMinExtent;
    }
    return v;
  };
  auto boxShape = [&](Vec3 full) {
    // Bullet takes half extents: size (2, 1, 0) at scale (3, 1, 1) gives (3, 0.5, 0), and the last
    // is then raised to 0.001.
    Vec3 half = Vec3::scale(absv(full), sc) * 0.5f;
    return std::make_unique<btBoxShape>(
        btVector3(clampExtent(half.x), clampExtent(half.y), clampExtent(half.z)));
  };
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    h->shape = boxShape(box->size);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    h->shape =
        std::make_unique<btSphereShape>(clampExtent(std::fabs(sphere->radius) * maxAxis(sc)));
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    int d = cap->direction;
    if (d < 0 || d > 2) {
      logWarning(where + ": direction " + std::to_string(d) + " is not 0, 1 or 2; Y is used");
      d = 1;
    }
    float axisScale = d == 0 ? sc.x : (d == 1 ? sc.y : sc.z);
    float sideScale =
        d == 0 ? std::max(sc.y, sc.z) : (d == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y));
    float r = clampExtent(std::fabs(cap->radius) * sideScale);
    // Bullet's capsule height leaves out the round ends. At scale 1, radius 0.5 and height 2 leave
    // a straight part of 1; a height below the diameter gives 0, which is a sphere.
    float cyl = std::max(0.f, std::fabs(cap->height) * axisScale - 2 * r);
    if (d == 0)
      h->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
    else if (d == 1)
      h->shape = std::make_unique<btCapsuleShape>(r, cyl);
    else
      h->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
  } else if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
    const Mesh* mesh = mc->mesh.get();
    if (!mesh || mesh->positions.empty() || mesh->indices.size() < 3) {
      logWarning(where + ": no mesh with triangles; the collider is left out");
      return false;
    }
    if (ownerOf(c) >= 0) {
      logWarning(where + ": a mesh collider on a moving body is replaced by its bounding box");
      Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
      h->shape = boxShape(hi - lo);
      // The box sits around the mesh's own centre, not the object's origin.
      s.local = btTransform::getIdentity();
    } else {
      for (Vec3 p : mesh->positions) {
        Vec3 q = Vec3::scale(p, scale);
        h->vertices.insert(h->vertices.end(), {q.x, q.y, q.z});
      }
      size_t bad = 0;
      const size_t n = mesh->positions.size();
      // One or two leftover indices are not used: with 8 of them, i takes 0 and 3.
      for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
        if (a >= n || b >= n || d >= n) {
          ++bad;
          continue;
        }
        h->indices.insert(h->indices.end(), {int(a), int(b), int(d)});
      }
      if (bad)
        logWarning(where + ": " + std::to_string(bad) + " triangles with bad indices skipped");
      if (h->indices.empty()) {
        logWarning(where + ": no valid triangles; the collider is left out");
        return false;
      }
      // The array keeps pointers into both vectors, so they must be complete before this line,
      // must not grow afterwards and must live as long as the shape. The holder owns all of them.
      h->meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(h->indices.size() / 3), h->indices.data(), 3 * sizeof(int),
          static_cast<int>(h->vertices.size() / 3), h->vertices.data(), 3 * sizeof(btScalar));
      h->shape = std::make_unique<btBvhTriangleMeshShape>(h->meshData.get(), true);
    }
  } else {
    logWarning(where + ": unknown collider shape; the collider is left out");
    return false;
  }
  h->shape->setUserIndex(static_cast<int>(&s - colliders.data()));
  s.shape = std::move(h);
  s.shapeDirty = false;
  return true;
}

// A mesh on a body is replaced by a box that Bullet centres on its own origin, so the middle of
// the mesh bounds is added: bounds from 0 to 4 on X shift it by 2. This reads s.body, so place()
// sets that first.
Vec3 PhysicsWorld::Impl::colliderCentre(const ColliderSlot& s) const {
  const Collider& c = *s.collider;
  Vec3 centre = c.center;
  if (auto* mc = dynamic_cast<const MeshCollider*>(&c); mc && mc->mesh && s.body >= 0)
    centre = centre + (mc->mesh->boundsMin() + mc->mesh->boundsMax()) * 0.5f;
  return centre;
}

btTransform PhysicsWorld::Impl::colliderWorldPose(const ColliderSlot& s) const {
  const Transform& t = s.collider->transform();
  return btTransform(bt(t.rotation()), bt(t.transformPoint(colliderCentre(s))));
}

// Worked out from the local transforms between the collider and the body, not from the two
// world poses: the same bits wherever the body stands, so the collider does not creep about
// the body by rounding as the body moves (and two runs, one of which looked at the world
// between its steps, keep the same shape).
btTransform PhysicsWorld::Impl::poseInBody(const ColliderSlot& s, const Transform& body) const {
  Vec3 p = colliderCentre(s);
  Quat q = Quat::identity();
  // Climbs towards the body, applying each level's scale, rotation and position. The body's own
  // scale is applied at the end, as Bullet's pose has none: a child at X = 1 under a body scaled
  // by 2 ends up at X = 2. For a collider on the body's own object the loop does not run.
  for (const Transform* t = &s.collider->transform(); t && t != &body; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * Vec3::scale(t->localScale(), p);
    q = t->localRotation() * q;
  }
  return btTransform(bt(q.normalized()), bt(Vec3::scale(body.lossyScale(), p)));
}

void PhysicsWorld::Impl::place(int slot, int owner) {
  ColliderSlot& s = colliders[slot];
  RW_ASSERT(s.collider && s.shape && !s.placed,
            "a collider is placed once, while registered and with its shape built");
  RW_ASSERT(owner < 0 || (owner < static_cast<int>(bodies.size()) && bodies[owner].rb),
            "a collider is placed on a registered body or none");
  s.body = owner;
  s.trigger = s.collider->isTrigger;
  s.placed = true;
  // Notes the transform version this pose was made from, so the next sync does not take it for a
  // move.
  s.syncedVersion = s.collider->transform().version();
  if (owner >= 0) {
    BodySlot& b = bodies[owner];
    s.local = poseInBody(s, b.rb->transform());
    if (s.trigger) {
      b.triggers.push_back(slot);
    } else {
      // A solid part gets no Bullet object; rebuildCompound makes it a child of the body's shape.
      // The code below serves static colliders and triggers.
      b.solids.push_back(slot);
      b.compoundDirty = true;
      return;
    }
  }
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape->shape.get());
  s.object->setUserIndex(kColliderObject);
  s.object->setUserIndex2(slot);
  int flags = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (owner >= 0) {
    // A trigger riding on a body: moved with it, never asleep, so it sees resting things.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setActivationState(DISABLE_DEACTIVATION);
    s.object->setWorldTransform(bodies[owner].body->getWorldTransform() * s.local);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    s.object->setWorldTransform(colliderWorldPose(s));
  }
  s.object->setCollisionFlags(flags);
  // Adding may call the pair filter at once, and mayTouch reads the user indices, the slot's
  // object and its body, so this comes last.
  world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                            btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::unplace(int slot) {
  ColliderSlot& s = colliders[slot];
  if (!s.placed) return;
  if (s.object) {
    world->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.body >= 0) {
    RW_ASSERT(s.body < static_cast<int>(bodies.size()) && bodies[s.body].rb,
              "a placed collider's body is registered");
    BodySlot& b = bodies[s.body];
    // This tests the flag as it was when placed; the component's isTrigger may have changed since.
    if (!s.trigger) b.compoundDirty = true;
    const size_t listed = std::erase(b.solids, slot) + std::erase(b.triggers, slot);
    RW_ASSERT(listed == 1, "a collider placed on a body is listed there once");
  }
  s.placed = false;
  s.body = -1;
  s.childIndex = -1;
}

void PhysicsWorld::Impl::rebuildCompound(int index) {
  BodySlot& b = bodies[index];
  b.compoundDirty = false;
  bool wasIn = b.inWorld;
  // Leaving and rejoining drops the contacts that named the old children.
  if (wasIn) removeFromWorld(b);
  auto compound = std::make_unique<btCompoundShape>();
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderSlot& s = colliders[b.solids[i]];
    RW_ASSERT(s.placed && s.body == index && !s.trigger && s.shape,
              "a body's solid colliders are placed on it with their shapes");
    // The child's number equals its place in solids. colliderAt relies on this to turn a contact's
    // child index into a collider, and syncBody to move the child.
    s.childIndex = static_cast<int>(i);
    compound->addChildShape(s.local, s.shape->shape.get());
  }
  // Bullet needs some shape even for a body without solid colliders. The pair and ray filters pass
  // over the placeholder.
  if (b.solids.empty()) compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  // The body takes the new shape before the assignment below frees the old one.
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.mass = -1;  // inertia follows the new shape
  if (wasIn) insertBody(b);
}

// ---- Bodies in the world ------------------------------------------------------------------

float PhysicsWorld::Impl::safeMass(BodySlot& b) const {
  // Bullet treats mass 0 as immovable, and negative, infinite or NaN masses have no meaning, so
  // these become 0.001.
  float m = b.rb->mass;
  return std::isfinite(m) && m > 0 ? m : kMinMass;
}

void PhysicsWorld::Impl::applyProperties(BodySlot& b, float step) {
  RigidBody& rb = *b.rb;
  // Comparing with the last applied values lets code write the fields directly. The step is
  // compared too, because damping is worked out from it.
  bool same = rb.mass == b.mass && rb.drag == b.drag && rb.angularDrag == b.angularDrag &&
              rb.useGravity == b.useGravity && rb.isKinematic == b.isKinematic &&
              rb.constraints == b.constraints && step == b.appliedStep;
  if (same) return;
  if (rb.mass != b.mass && !(std::isfinite(rb.mass) && rb.mass > 0))
    logWarning("RigidBody on " + rb.object().path() + ": mass " + std::to_string(rb.mass) +
               " is not positive; " + std::to_string(kMinMass) + " is used");
  if (b.inWorld && rb.isKinematic != b.kinematicInWorld) {
    // Bullet sorts bodies into static and moving lists when they join.
    removeFromWorld(b);
    b.mass = rb.mass, b.drag = rb.drag, b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity, b.isKinematic = rb.isKinematic;
    b.constraints = rb.constraints, b.appliedStep = step;
    insertBody(b);
    return;
  }
  b.mass = rb.mass, b.drag = rb.drag, b.angularDrag = rb.angularDrag;
  b.useGravity = rb.useGravity, b.isKinematic = rb.isKinematic;
  b.constraints = rb.constraints, b.appliedStep = step;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    float m = safeMass(b);
    btVector3 inertia(0, 0, 0);
    // 0.1 * m is the inertia of a solid sphere of radius 0.5, the placeholder's size: 2/5 * m *
    // 0.25.
    if (b.solids.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * m);
    else
      b.compound->calculateLocalInertia(m, inertia);
    body.setCollisionFlags(flags);
    body.setMassProps(m, inertia);
    // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so the state is forced;
    // otherwise the body could not fall asleep again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  body.updateInertiaTensor();
  body.setDamping(dampingFor(rb.drag, step), dampingFor(rb.angularDrag, step));
  int c = rb.constraints;
  // A factor of 0 stops impulses along that axis: freezing X and Z gives (0, 1, 0).
  body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                 c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                  c & kFreezeRotationZ ? 0 : 1));
  // The flag keeps Bullet from giving the body the world's gravity when it joins or when the
  // world's gravity is set.
  body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity && !rb.isKinematic ? bt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::insertBody(BodySlot& b) {
  if (b.inWorld) return;
  btRigidBody& body = *b.body;
  btTransform pose = poseOf(b.rb->transform());
  body.setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the difference between these two poses, so
  // both are set and the jump does not count as motion.
  body.setInterpolationWorldTransform(pose);
  b.syncedVersion = b.rb->transform().version();
  world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  b.kinematicInWorld = b.rb->isKinematic;
  applyProperties(b, lastStep);
  body.setGravity(b.rb->useGravity && !b.rb->isKinematic ? bt(gravity) : btVector3(0, 0, 0));
  // A kinematic body takes no stored velocity or forces; whatever is pending for it is dropped
  // below.
  if (!b.rb->isKinematic) {
    body.setLinearVelocity(bt(b.velocity));
    body.setAngularVelocity(bt(b.angularVelocity));
    body.applyCentralForce(bt(b.pendingForce));
    body.applyTorque(bt(b.pendingTorque));
    body.applyCentralImpulse(bt(b.pendingImpulse));
    body.applyTorqueImpulse(bt(b.pendingAngularImpulse));
  }
  b.pendingForce = b.pendingTorque = b.pendingImpulse = b.pendingAngularImpulse = Vec3{};
  body.activate(true);
  for (int t : b.triggers)
    if (colliders[t].object) colliders[t].object->setWorldTransform(pose * colliders[t].local);
}

void PhysicsWorld::Impl::removeFromWorld(BodySlot& b) {
  if (!b.inWorld) return;
  // Saved so that insertBody can give them back; this lets rebuildCompound take a moving body out
  // and in without stopping it.
  b.velocity = rw3(b.body->getLinearVelocity());
  b.angularVelocity = rw3(b.body->getAngularVelocity());
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::syncBody(BodySlot& b) {
  Transform& t = b.rb->transform();
  btRigidBody& body = *b.body;
  uint64_t v = t.version();
  if (v != b.syncedVersion) {
    b.syncedVersion = v;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
      logWarning("RigidBody on " + b.rb->object().path() +
                 ": the transform is not finite; the body stays where it was");
    } else {
      // Code that sets a transform teleports the body, kinematic or not, with no sweep.
      btTransform pose(bt(q), bt(p));
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
    }
    // A new scale rebuilds the shapes on the body's own object.
    for (int c : b.solids) {
      ColliderSlot& s = colliders[c];
      if (&s.collider->object() == &b.rb->object() &&
          !(s.collider->transform().lossyScale() == s.shape->scale))
        colliderShapeChanged(*s.collider);
    }
  }
  // This comes after the teleport above, so a requested move wins over it. The requests stay set
  // until writeBack has seen them.
  if (b.movePosition || b.moveRotation) {
    btTransform pose = body.getWorldTransform();
    if (b.movePosition) pose.setOrigin(bt(*b.movePosition));
    if (b.moveRotation) pose.setRotation(bt(*b.moveRotation));
    body.setWorldTransform(pose);
    // For a kinematic body the old interpolation pose is kept, and Bullet derives a velocity from
    // the difference: 0.1 units in a step of 0.02 makes a speed of 5.
    if (!b.rb->isKinematic) body.setInterpolationWorldTransform(pose);
    body.activate(true);
  }
  // Colliders on child objects may have been moved relative to the body by code.
  bool childMoved = false;
  for (int c : b.solids) {
    ColliderSlot& s = colliders[c];
    if (&s.collider->object() == &b.rb->object()) continue;
    uint64_t cv = s.collider->transform().version();
    if (cv == s.syncedVersion) continue;
    s.syncedVersion = cv;
    const btTransform local = poseInBody(s, b.rb->transform());
    if (local.getOrigin() == s.local.getOrigin() && local.getRotation() == s.local.getRotation())
      continue;
    s.local = local;
    // Passing false puts off the compound's bounds until all children have moved; they are then
    // recalculated once.
    b.compound->updateChildTransform(s.childIndex, local, false);
    childMoved = true;
  }
  if (childMoved) {
    b.compound->recalculateLocalAabb();
    // updateAabbs skips sleeping bodies, so the new bounds are set here.
    world->updateSingleAabb(&body);
  }
}

// Runs before the simulation. Bullet looks for contacts at the poses that begin a step, so a
// trigger and the solids it meets are compared at the same moment.
void PhysicsWorld::Impl::followBody(BodySlot& b) {
  const btTransform& pose = b.body->getWorldTransform();
  for (int t : b.triggers) {
    ColliderSlot& s = colliders[t];
    if (!s.object) continue;
    if (&s.collider->object() != &b.rb->object()) {
      uint64_t cv = s.collider->transform().version();
      if (cv != s.syncedVersion) {
        s.syncedVersion = cv;
        s.local = poseInBody(s, b.rb->transform());
      }
    }
    s.object->setWorldTransform(pose * s.local);
  }
}

void PhysicsWorld::Impl::syncStatic(ColliderSlot& s) {
  uint64_t v = s.collider->transform().version();
  if (v == s.syncedVersion) return;
  // Stored before the pose is tested, so a transform that is not finite is warned about once per
  // change and not at each flush.
  s.syncedVersion = v;
  // The new size is dealt with by resolveStructure later in the same flush, which also places the
  // collider at its new pose.
  if (!(s.collider->transform().lossyScale() == s.shape->scale)) {
    colliderShapeChanged(*s.collider);
    return;
  }
  btTransform pose = colliderWorldPose(s);
  if (!finite(rw3(pose.getOrigin())) || !finite(rwq(pose.getRotation()))) {
    logWarning(s.collider->typeName() + " on " + s.collider->object().path() +
               ": the transform is not finite; the collider stays where it was");
    return;
  }
  s.object->setWorldTransform(pose);
  world->updateSingleAabb(s.object.get());
}

// The order matters: syncing can mark shapes dirty for resolveStructure, and properties follow
// because bodies may just have joined or changed shape.
void PhysicsWorld::Impl::flush(float step) {
  for (auto& b : bodies)
    if (b.rb && b.inWorld) syncBody(b);
  for (auto& s : colliders)
    if (s.collider && s.placed && s.body < 0) syncStatic(s);
  if (structureDirty) resolveStructure();
  for (auto& b : bodies) {
    if (!b.rb || !b.inWorld) continue;
    applyProperties(b, step);
    if (!b.triggers.empty()) followBody(b);
  }
  // By now every compound that named an old shape has been rebuilt.
  retired.clear();
}

// ---- The step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  lastStep = dt;
  flush(dt);
  for (auto& b : bodies) {
    if (!b.rb || !b.inWorld) continue;
    // impactVelocity needs the motion from before the solver runs; afterwards a body that hit a
    // wall has already lost its speed.
    b.stepVelocity = rw3(b.body->getLinearVelocity());
    b.stepAngularVelocity = rw3(b.body->getAngularVelocity());
    b.stepCentre = rw3(b.body->getWorldTransform().getOrigin());
  }
  // With 0 substeps Bullet advances once by exactly dt and not in fixed slices.
  world->stepSimulation(dt, 0);
  writeBack();
  reportContacts();
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& b : bodies) {
    if (!b.rb || !b.inWorld) continue;
    bool moved = b.movePosition || b.moveRotation;
    b.movePosition.reset();
    b.moveRotation.reset();
    // Bullet does not move a kinematic body by itself, so it is written only after a requested
    // move; a sleeping dynamic body is skipped.
    if (b.rb->isKinematic ? !moved : !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Vec3 p = rw3(pose.getOrigin());
    Quat q = rwq(pose.getRotation());
    if (!finite(p) || !finite(q)) {
      logWarning("RigidBody on " + b.rb->object().path() +
                 ": the simulation went out of range; the body is reset to its transform");
      b.body->setWorldTransform(poseOf(b.rb->transform()));
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    b.rb->transform().setPositionAndRotation(p, q);
    // Without this the next syncBody would take the write for a teleport.
    b.syncedVersion = b.rb->transform().version();
  }
}

// For a body the index is a place in solids. If Bullet gives none that fits, a body with one solid
// part still has a clear answer; with several the result is -1 and callers drop the hit. For a
// collider's own object the index is not used.
int PhysicsWorld::Impl::colliderAt(const btCollisionObject& o, int index) const {
  int slot = o.getUserIndex2();
  if (o.getUserIndex() == kColliderObject) {
    RW_ASSERT(slot >= 0 && slot < static_cast<int>(colliders.size()) &&
                  colliders[slot].object.get() == &o,
              "a collider's Bullet object names the slot that owns it");
    return slot;
  }
  if (o.getUserIndex() != kBodyObject || slot < 0 || slot >= static_cast<int>(bodies.size()))
    return -1;
  RW_ASSERT(bodies[slot].body.get() == &o, "a body's Bullet object names the slot that owns it");
  const auto& solids = bodies[slot].solids;
  if (index >= 0 && index < static_cast<int>(solids.size())) return solids[index];
  return solids.size() == 1 ? solids[0] : -1;
}

// Takes slots and looks up serials. mayTouch passes -1 for a body with several solid parts, which
// counts as not ignored here; childPairAllowed then filters the parts one by one.
bool PhysicsWorld::Impl::ignored(int a, int b) const {
  if (a < 0 || b < 0 || a >= static_cast<int>(colliders.size()) ||
      b >= static_cast<int>(colliders.size()))
    return false;
  return ignoredPairs.count(pairKey(static_cast<int>(colliders[a].serial),
                                    static_cast<int>(colliders[b].serial))) > 0;
}

bool PhysicsWorld::Impl::mayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
  auto describe = [&](const btCollisionObject& o, int& body, int& collider) {
    int slot = o.getUserIndex2();
    if (o.getUserIndex() == kBodyObject) {
      RW_ASSERT(
          slot >= 0 && slot < static_cast<int>(bodies.size()) && bodies[slot].body.get() == &o,
          "a body's Bullet object names the slot that owns it");
      body = slot;
      const auto& solids = bodies[slot].solids;
      collider = solids.size() == 1 ? solids[0] : -1;
      return !solids.empty();
    }
    RW_ASSERT(slot >= 0 && slot < static_cast<int>(colliders.size()) &&
                  colliders[slot].object.get() == &o,
              "a collider's Bullet object names the slot that owns it");
    collider = slot;
    body = colliders[slot].body;
    return true;
  };
  int bodyA, bodyB, colA, colB;
  if (!describe(a, bodyA, colA) || !describe(b, bodyB, colB)) return false;
  if (bodyA < 0 && bodyB < 0) return false;  // static with static
  if (bodyA == bodyB) return false;          // parts of one body
  return ignoredPairs.empty() || !ignored(colA, colB);
}

// Gives one record for each touching pair, sorted by key. A pair can turn up in several points or
// manifolds; last skips repeats in a row cheaply, and the sort and unique remove the rest.
void PhysicsWorld::Impl::gatherContacts(std::vector<ContactRecord>& out) const {
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    uint64_t last = ~0ull;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet also keeps points that are still apart: a distance of 0.005 counts as touching,
      // 0.02 does not.
      if (pt.getDistance() > kTouchSlop) continue;
      int a = colliderAt(*m->getBody0(), pt.m_index0);
      int b = colliderAt(*m->getBody1(), pt.m_index1);
      if (a < 0 || b < 0 || a == b) continue;
      uint64_t key = pairKey(a, b);
      if (key == last) continue;
      last = key;
      if (!ignoredPairs.empty() && ignored(a, b)) continue;
      // The last value tells whether the lower slot, first in the key, is Bullet's body 0; the
      // sign of the normal depends on it.
      out.push_back({key, m, j, a < b});
    }
  }
  // Stable, so the point kept for a pair is its first in manifold order on every platform
  // (the standard libraries order equal elements differently).
  std::stable_sort(out.begin(), out.end(),
                   [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
  out.erase(
      std::unique(out.begin(), out.end(),
                  [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
      out.end());
}

// Holds copies and Refs and no pointers into Bullet, because hooks may remove objects while the
// list is being delivered. The collider in the lower slot is a.
struct PhysicsWorld::Impl::Event {
  enum Kind { Begin, Stay, End } kind;
  bool trigger;
  Ref<Collider> a, b;
  Vec3 point{}, normalTowardA{};
};

void PhysicsWorld::Impl::reportContacts() {
  std::vector<ContactRecord> now;
  now.reserve(touching.size() + 8);
  gatherContacts(now);
  std::vector<Event> events;
  auto listens = [&](int slot, HookMask bits) {
    ColliderSlot& s = colliders[slot];
    // Asks the collider's object first and then its body's, so that events without a listener are
    // not built.
    if (s.listeners.of(s.collider->object()) & bits) return true;
    return s.body >= 0 && (bodies[s.body].listeners.of(bodies[s.body].rb->object()) & bits);
  };
  auto consider = [&](Event::Kind kind, uint64_t key, const ContactRecord* rec) {
    int a = keyFirst(key), b = keySecond(key);
    if (!colliders[a].collider || !colliders[b].collider) return;
    bool trigger = colliders[a].collider->isTrigger || colliders[b].collider->isTrigger;
    HookMask bits;
    if (trigger)
      bits = hookBit(kind == Event::Begin  ? Hook::TriggerBegin
                     : kind == Event::Stay ? Hook::TriggerStay
                                           : Hook::TriggerEnd);
    else if (kind == Event::End)
      return;  // solid contacts have no end hook
    else
      bits = hookBit(kind == Event::Begin ? Hook::CollisionBegin : Hook::CollisionStay);
    if (!listens(a, bits) && !listens(b, bits)) return;
    Event e{kind, trigger, colliders[a].collider, colliders[b].collider};
    if (rec) {
      const btManifoldPoint& pt = rec->manifold->getContactPoint(rec->point);
      e.point = rw3(pt.getPositionWorldOnB());
      Vec3 n = rw3(pt.m_normalWorldOnB);  // points from body 1 towards body 0
      e.normalTowardA = rec->firstIsBody0 ? n : -n;
    }
    events.push_back(std::move(e));
  };
  size_t i = 0, j = 0;
  // Merges two sorted lists: old keys {3, 5} and new keys {5, 8} give an end for 3, a stay for 5
  // and a begin for 8.
  while (i < now.size() || j < touching.size()) {
    if (j == touching.size() || (i < now.size() && now[i].key < touching[j])) {
      consider(Event::Begin, now[i].key, &now[i]);
      ++i;
    } else if (i == now.size() || touching[j] < now[i].key) {
      consider(Event::End, touching[j], nullptr);
      ++j;
    } else {
      consider(Event::Stay, now[i].key, &now[i]);
      ++i, ++j;
    }
  }
  // Updated before any hook runs, because a hook that removes a collider reaches endPairsOf, which
  // must see this step's pairs.
  touching.resize(now.size());
  for (size_t k = 0; k < now.size(); ++k) touching[k] = now[k].key;
  if (quiet) return;
  // Hooks may destroy objects, move things or load scenes: every event re-checks its Refs.
  for (const Event& e : events) deliver(e);
}

// Tells both sides, a first. On each side the collider's object is told and then its body's
// object.
void PhysicsWorld::Impl::deliver(const Event& e) {
  auto receiversOf = [](Collider& c, SceneObject*& own, SceneObject*& body) {
    own = &c.object();
    RigidBody* rb = c.attachedRigidBody();
    // Left null when the body sits on the collider's own object, which would otherwise be told
    // twice.
    body = rb && &rb->object() != own ? &rb->object() : nullptr;
  };
  auto one = [&](const Ref<Collider>& self, const Ref<Collider>& other, Vec3 normal) {
    if (!self || !other) return;
    SceneObject *own, *bodyObj;
    receiversOf(*self, own, bodyObj);
    Ref<SceneObject> ownRef(own), bodyRef(bodyObj);
    Engine& engine = own->engine();
    if (e.trigger) {
      Hook hook = e.kind == Event::Begin  ? Hook::TriggerBegin
                  : e.kind == Event::Stay ? Hook::TriggerStay
                                          : Hook::TriggerEnd;
      if (ownRef && other) engine.deliverTrigger(*ownRef, hook, *other);
      if (bodyRef && other) engine.deliverTrigger(*bodyRef, hook, *other);
      return;
    }
    Collision c;
    c.collider = other.get();
    c.thisCollider = self.get();
    c.object = &other->object();
    c.rigidBody = other->attachedRigidBody();
    c.point = e.point;
    c.normal = normal;
    c.relativeVelocity = impactVelocity(*self, e.point) - impactVelocity(*other, e.point);
    Hook hook = e.kind == Event::Begin ? Hook::CollisionBegin : Hook::CollisionStay;
    if (ownRef && other) engine.deliverCollision(*ownRef, hook, c);
    if (bodyRef && other) engine.deliverCollision(*bodyRef, hook, c);
  };
  one(e.a, e.b, e.normalTowardA);
  one(e.b, e.a, -e.normalTowardA);
}

// Adds the spin's share at the point: with velocity (1, 0, 0) and a spin of 2 about Z, a point 1
// above the centre on Y moves at (-1, 0, 0). A static or unregistered collider gives zero.
Vec3 PhysicsWorld::Impl::impactVelocity(const Collider& c, Vec3 point) {
  ColliderSlot* s = find(c);
  if (!s || s->body < 0) return {};
  const BodySlot& b = bodies[s->body];
  return b.stepVelocity + Vec3::cross(b.stepAngularVelocity, point - b.stepCentre);
}

void PhysicsWorld::Impl::endPairsOf(int slot) {
  std::vector<uint64_t> ended;
  // The pairs are erased before anyone is told, so a hook that removes the other collider does not
  // end the same pair again.
  std::erase_if(touching, [&](uint64_t k) {
    bool mine = keyFirst(k) == slot || keySecond(k) == slot;
    if (mine) ended.push_back(k);
    return mine;
  });
  if (quiet) return;
  for (uint64_t k : ended) {
    // Looked up afresh for each pair, since a hook may have registered colliders and moved the
    // storage.
    ColliderSlot& a = colliders[keyFirst(k)];
    ColliderSlot& b = colliders[keySecond(k)];
    if (!a.collider || !b.collider || !(a.collider->isTrigger || b.collider->isTrigger)) continue;
    deliver(Event{Event::End, true, a.collider, b.collider});
  }
}

// ---- Body state -------------------------------------------------------------------------

Vec3 PhysicsWorld::Impl::velocity(const BodySlot& b) const {
  // The slot's copy is brought up to date when the body leaves the world; until then Bullet has
  // the current value.
  return b.inWorld ? rw3(b.body->getLinearVelocity()) : b.velocity;
}

Vec3 PhysicsWorld::Impl::angularVelocity(const BodySlot& b) const {
  return b.inWorld ? rw3(b.body->getAngularVelocity()) : b.angularVelocity;
}

void PhysicsWorld::Impl::setVelocity(BodySlot& b, Vec3 v) {
  if (!b.inWorld) {
    b.velocity = v;
    return;
  }
  btVector3 f = b.body->getLinearFactor();
  // Bullet's factor limits impulses but not a velocity set directly, so frozen axes are cleared
  // here: with X frozen, (3, 1, 0) becomes (0, 1, 0).
  b.body->setLinearVelocity(bt(v) * f);
  if (v.sqrLength() > 0) b.body->activate(true);
}

void PhysicsWorld::Impl::setAngularVelocity(BodySlot& b, Vec3 w) {
  if (!b.inWorld) {
    b.angularVelocity = w;
    return;
  }
  b.body->setAngularVelocity(bt(w) * b.body->getAngularFactor());
  if (w.sqrLength() > 0) b.body->activate(true);
}

// Acceleration and VelocityChange are multiplied by the mass, which Bullet divides out again: with
// mass 2, a change of 3 is an impulse of 6 and adds 3 to the speed. Outside the world the sums
// wait for insertBody.
void PhysicsWorld::Impl::addForce(BodySlot& b, Vec3 force, ForceMode mode) {
  if (b.rb->isKinematic) return;
  float m = safeMass(b);
  Vec3 f = mode == ForceMode::Acceleration ? force * m : force;
  Vec3 impulse = mode == ForceMode::VelocityChange ? force * m : force;
  bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
  if (!b.inWorld) {
    if (continuous)
      b.pendingForce += f;
    else
      b.pendingImpulse += impulse;
    return;
  }
  if (continuous)
    b.body->applyCentralForce(bt(f));
  else
    b.body->applyCentralImpulse(bt(impulse));
  b.body->activate(true);
}

void PhysicsWorld::Impl::addTorque(BodySlot& b, Vec3 torque, ForceMode mode) {
  if (b.rb->isKinematic) return;
  bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
  bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  if (perMass) {
    // Scaled by the body's inertia, so the spin changes by the same amount whatever its size.
    btVector3 inertia = b.body->getInvInertiaDiagLocal();
    // An axis with inverse inertia 0 cannot turn; it gets no torque, and the division by zero is
    // avoided.
    auto inv = [](btScalar v) { return v > 0 ? 1 / v : 0; };
    Quat q = rwq(b.body->getWorldTransform().getRotation());
    // The inertia is diagonal only in the body's own axes, so the torque is turned into them,
    // scaled and turned back.
    Vec3 local = q.inverse() * torque;
    local = {local.x * inv(inertia.x()), local.y * inv(inertia.y()), local.z * inv(inertia.z())};
    torque = q * local;
  }
  if (!b.inWorld) {
    if (continuous)
      b.pendingTorque += torque;
    else
      b.pendingAngularImpulse += torque;
    return;
  }
  if (continuous)
    b.body->applyTorque(bt(torque));
  else
    b.body->applyTorqueImpulse(bt(torque));
  b.body->activate(true);
}

void PhysicsWorld::Impl::addForceAtPosition(BodySlot& b, Vec3 force, Vec3 point, ForceMode mode) {
  Vec3 centre = rw3(b.body->getWorldTransform().getOrigin());
  // A body outside the world is not synced, so its place comes from the transform.
  if (!b.inWorld) centre = b.rb->transform().position();
  addForce(b, force, mode);
  addTorque(b, Vec3::cross(point - centre, force),
            mode == ForceMode::VelocityChange ? ForceMode::Impulse
            : mode == ForceMode::Acceleration ? ForceMode::Force
                                              : mode);
}

// ---- Queries, filters, settings -------------------------------------------------------------

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, bool t)
      : ClosestRayResultCallback(from, to), impl(w), hitTriggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kColliderObject)
      return hitTriggers || !impl.colliders[o->getUserIndex2()].trigger;
    return o->getUserIndex() == kBodyObject && !impl.bodies[o->getUserIndex2()].solids.empty();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound Bullet puts the child's number in this field, which is the place in solids
    // that colliderAt looks up.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int c = impl.colliderAt(*r.m_collisionObject, index);
    // Returning the present fraction lets the search go on as if this part had been missed.
    if (c < 0) return m_closestHitFraction;
    // Bullet reports a hit here only when it is closer than the best so far, so the last one
    // stored is the closest.
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const PhysicsWorld::Impl& impl;
  bool hitTriggers;
  int collider = -1;
};
}  // namespace

bool PhysicsWorld::Impl::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                                 bool hitTriggers) {
  hit = RaycastHit{};
  if (!finite(origin) || !finite(direction) || direction.sqrLength() < 1e-12f ||
      std::isnan(maxDistance)) {
    logWarning("Physics.raycast: the ray is not finite or has no direction; nothing is hit");
    return false;
  }
  if (!(maxDistance > 0)) return false;
  // Brings in whatever code changed since the last step, so the ray meets the scene as it stands
  // now.
  flush(lastStep);
  float length = std::min(maxDistance, kMaxRayLength);
  Vec3 dir = direction.normalized();
  btVector3 from = bt(origin), to = bt(origin + dir * length);
  RayCallback cb(from, to, *this, hitTriggers);
  world->rayTest(from, to, cb);
  if (!cb.hasHit() || cb.collider < 0) return false;
  ColliderSlot& s = colliders[cb.collider];
  hit.point = rw3(cb.m_hitPointWorld);
  hit.normal = rw3(cb.m_hitNormalWorld.normalized());
  // The hit comes as a fraction of the ray: 0.25 of a ray of 40 units is a distance of 10.
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = s.collider;
  hit.object = &s.collider->object();
  hit.rigidBody = bodyOf(s);
  return true;
}

void PhysicsWorld::Impl::ignore(Collider& a, Collider& b, bool on) {
  ColliderSlot* sa = find(a);
  ColliderSlot* sb = find(b);
  if (!sa || !sb || sa == sb) return;
  uint64_t key = pairKey(static_cast<int>(sa->serial), static_cast<int>(sb->serial));
  if (on)
    ignoredPairs.insert(key);
  else
    ignoredPairs.erase(key);
  // Forget the pair caches of both so Bullet looks at them afresh next step.
  for (ColliderSlot* s : {sa, sb}) {
    // A solid part shares its body's broadphase entry, so the pairs of the whole body are dropped.
    btCollisionObject* o =
        s->object ? s->object.get() : (s->body >= 0 ? bodies[s->body].body.get() : nullptr);
    if (o && o->getBroadphaseHandle())
      world->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
  }
  // The pair is forgotten without an end event, for triggers too.
  if (on) {
    int ia = static_cast<int>(sa - colliders.data()), ib = static_cast<int>(sb - colliders.data());
    std::erase(touching, pairKey(ia, ib));
  }
}

void PhysicsWorld::Impl::setGravity(Vec3 g) {
  if (!finite(g)) {
    logWarning("Physics.setGravity: gravity is not finite; it stays as it was");
    return;
  }
  gravity = g;
  world->setGravity(bt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each is set and woken here; otherwise
  // a resting body would keep the old pull.
  for (auto& b : bodies)
    if (b.rb && b.inWorld && b.rb->useGravity && !b.rb->isKinematic) {
      b.body->setGravity(bt(g));
      b.body->activate(true);
    }
}

void PhysicsWorld::Impl::sceneUnloading() {
  // With events held back and the pairs gone, removing the scene's colliders sends no trigger
  // ends.
  quiet = true;
  touching.clear();
  ignoredPairs.clear();
}

}  // namespace rw
