// The physics world's insides: the only header that sees Bullet. It is private to
// ringwake_physics (Bullet is linked privately, so gameplay code cannot include it).
//
// Bookkeeping: every RigidBody and Collider gets a slot at once when it joins its
// object (a generation-checked handle on the component points at it); Bullet objects
// are built lazily in flush(), just before a step or a ray cast, from what changed.
// Contacts are kept as a sorted list of collider-slot pairs per step and diffed.
//
// What always holds of it, checked with RW_ASSERT where it is kept: a slot on a free list
// holds nothing; a collider placed on a body is listed once in that body's solids or
// triggers, and a body's solids are placed on it with their shapes built; every Bullet
// object's user index names the slot that owns it, which is how contacts and ray hits find
// their colliders.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace rw {

// Which hooks the behaviours of one object implement, refreshed when its component
// count changes, so contacts nobody listens to cost nothing.
struct ListenerCache {
  size_t count = SIZE_MAX;
  HookMask mask = 0;
  HookMask of(const SceneObject& o);
};

// A built shape and the data it points into.
struct ShapeHolder {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::unique_ptr<btCollisionShape> shape;
  Vec3 scale{1, 1, 1};  // the lossy scale it was built for
};

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderSlot {
  Collider* collider = nullptr;  // valid while registered
  uint32_t generation = 0;
  uint32_t serial = 0;  // never reused; names the collider in ignored pairs
  int body = -1;        // owning body slot while placed, -1 when static
  int childIndex = -1;  // index in the body's compound (solid colliders)
  bool placed = false;
  bool shapeDirty = true;
  bool trigger = false;  // as placed
  std::unique_ptr<ShapeHolder> shape;
  std::unique_ptr<btCollisionObject> object;       // static colliders and triggers
  btTransform local = btTransform::getIdentity();  // pose relative to the body
  uint64_t syncedVersion = 0;
  ListenerCache listeners;
};

struct BodySlot {
  RigidBody* rb = nullptr;  // valid while registered
  uint32_t generation = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // stands in while no solid collider is placed
  std::vector<int> solids;                     // collider slots, in compound child order
  std::vector<int> triggers;                   // collider slots that follow the body
  bool inWorld = false;
  bool compoundDirty = true;
  uint64_t syncedVersion = 0;
  // Designer values as last applied, to notice edits between steps.
  float mass = -1, drag = -1, angularDrag = -1, appliedStep = -1;
  bool useGravity = true, isKinematic = false, kinematicInWorld = false;
  int32_t constraints = -1;
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
  // Kept while the body is not simulated, applied when it joins the world.
  Vec3 velocity{}, angularVelocity{};
  // Motion as the step began: contacts report the speed of the impact, not what the
  // solver left after resolving it.
  Vec3 stepVelocity{}, stepAngularVelocity{}, stepCentre{};
  Vec3 pendingForce{}, pendingTorque{}, pendingImpulse{}, pendingAngularImpulse{};
  ListenerCache listeners;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // ---- Registration (called from component notifications) ----
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void structureChanged() { structureDirty = true; }
  void colliderShapeChanged(Collider& c);
  BodySlot* find(const RigidBody& rb);
  ColliderSlot* find(const Collider& c);
  RigidBody* bodyOf(const ColliderSlot& s) const;

  // ---- Stepping ----
  // Brings Bullet in line with the scene: ownership, shapes, properties, moved transforms.
  void flush(float step);
  void step(float dt);

  // ---- Body state ----
  Vec3 velocity(const BodySlot& b) const;
  void setVelocity(BodySlot& b, Vec3 v);
  Vec3 angularVelocity(const BodySlot& b) const;
  void setAngularVelocity(BodySlot& b, Vec3 w);
  void addForce(BodySlot& b, Vec3 force, ForceMode mode);
  void addTorque(BodySlot& b, Vec3 torque, ForceMode mode);
  void addForceAtPosition(BodySlot& b, Vec3 force, Vec3 point, ForceMode mode);

  // ---- Queries and filters ----
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers);
  void ignore(Collider& a, Collider& b, bool on);
  bool ignored(int a, int b) const;
  bool mayTouch(const btCollisionObject& a, const btCollisionObject& b) const;
  // The collider slot a contact or ray hit on `o` names (child `index` of a compound).
  int colliderAt(const btCollisionObject& o, int index) const;
  void setGravity(Vec3 g);

  void sceneUnloading();
  void sceneLoaded() { quiet = false; }

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ColliderSlot> colliders;
  std::vector<int> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<int> freeBodies;
  uint32_t nextSerial = 1;
  bool structureDirty = false;
  // No hooks while the scene is being torn down.
  bool quiet = false;
  Vec3 gravity{0, -9.81f, 0};
  float lastStep = 0.02f;
  std::unordered_set<uint64_t> ignoredPairs;  // serial pairs
  std::vector<uint64_t> touching;             // sorted slot pairs touching after the last step
  std::vector<std::unique_ptr<ShapeHolder>> retired;  // shapes a compound may still name

 private:
  struct ContactRecord {
    uint64_t key;
    const btPersistentManifold* manifold;
    int point;
    bool firstIsBody0;  // the pair's lower slot is the manifold's body 0
  };
  struct Event;

  void resolveStructure();
  int ownerOf(const Collider& c) const;
  void place(int slot, int owner);
  void unplace(int slot);
  bool buildShape(ColliderSlot& s);
  void rebuildCompound(int body);
  void applyProperties(BodySlot& b, float step);
  void insertBody(BodySlot& b);
  void removeFromWorld(BodySlot& b);
  void syncBody(BodySlot& b);
  void syncStatic(ColliderSlot& s);
  void followBody(BodySlot& b);
  void writeBack();
  Vec3 colliderCentre(const ColliderSlot& s) const;
  btTransform colliderWorldPose(const ColliderSlot& s) const;
  // The collider's pose in the frame of `body`, its owner's transform.
  btTransform poseInBody(const ColliderSlot& s, const Transform& body) const;
  void gatherContacts(std::vector<ContactRecord>& out) const;
  void reportContacts();
  void endPairsOf(int slot);
  void deliver(const Event& e);
  Vec3 impactVelocity(const Collider& c, Vec3 point);
  float safeMass(BodySlot& b) const;
};

}  // namespace rw
