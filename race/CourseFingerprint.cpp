/*
 * Feeds what a course's simulation depends on into one StateHash and returns its value. Course
 * numbers, clock and gravity go in first, then the colliders, the rigid bodies and the craft's
 * InsPos places. For a collider or body, addObject() adds where it sits in the scene and
 * addFields() its registered settings.
 */
#include "race/CourseFingerprint.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/StateHash.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

// Bumped when what goes into the hash changes, so old and new hashes never meet.
constexpr const char* kFingerprintVersion = "ringwake course 1";

void addPlace(StateHash& h, const Transform& t) {
  h.add(t.position()).add(t.rotation()).add(t.lossyScale());
}

// The component's settings as the registry reads them, field by field.
void addFields(StateHash& h, const Component& c) {
  h.add(c.typeName());
  // Without type info the type name alone is added. Otherwise registering or renaming a field of a
  // collider or body alters what is hashed.
  if (const TypeInfo* type = c.typeInfo())
    for (const FieldInfo* f : type->fields()) h.add(f->name).add(f->get(c).dump());
}

void addObject(StateHash& h, const SceneObject& o) {
  h.add(o.path());
  for (const SceneObject* up = &o; up; up = up->parent()) h.add(up->tag());
  // Names only: settings are hashed just for colliders and rigid bodies.
  for (const auto& c : o.components()) h.add(c->typeName());
  addPlace(h, o.transform());
}

}  // namespace

uint64_t courseDataHash(const JetSkiControls& craft, float clock) {
  Engine& engine = craft.engine();
  const int level = craft.course().level();
  StateHash h;
  h.add(kFingerprintVersion).add(static_cast<int32_t>(level)).add(courseRingQuota(level));
  h.add(clock);
  if (const PhysicsWorld* world = engine.subsystem<PhysicsWorld>()) h.add(world->gravity());
  for (const Collider* c : engine.findComponents<Collider>()) {
    addObject(h, c->object());
    addFields(h, *c);
    if (const auto* mc = dynamic_cast<const MeshCollider*>(c); mc && mc->mesh) {
      // The geometry itself is added, so an edited mesh counts even under an unchanged name.
      for (Vec3 p : mc->mesh->positions) h.add(p);
      for (uint32_t i : mc->mesh->indices) h.add(static_cast<uint64_t>(i));
    }
  }
  for (const RigidBody* rb : engine.findComponents<RigidBody>()) {
    addObject(h, rb->object());
    addFields(h, *rb);
  }
  // An unset place is skipped without a mark.
  for (const Ref<Transform>& place : craft.InsPos)
    if (const Transform* t = place.get()) h.add(t->position()).add(t->rotation());
  return h.value();
}

}  // namespace rw
