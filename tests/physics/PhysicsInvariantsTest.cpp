// The physics world's slot bookkeeping checks itself. These tests break it on purpose, from
// inside, as an engine bug would: the process stops at the fault and names it, where the
// world would otherwise go on with one body's slot holding another.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

using namespace rw;

namespace {

class PhysicsInvariantsDeathTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerPhysicsTypes(); }
  void SetUp() override {
#ifdef RINGWAKE_NO_ASSERTS
    GTEST_SKIP() << "this build compiles the invariant checks out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  SceneObject* body(const char* name) {
    SceneObject* o = engine.createObject(name);
    o->addComponent<BoxCollider>();
    o->addComponent<RigidBody>();
    return o;
  }
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);
};

TEST_F(PhysicsInvariantsDeathTest, ALiveBodySlotHandedOutAgainStopsTheNextBody) {
  body("First");
  world.impl().freeBodies.push_back(0);
  EXPECT_DEATH(body("Second"), "invariant broken: a free body slot holds no body");
}

TEST_F(PhysicsInvariantsDeathTest, ACollidersBulletObjectNamingAnotherSlotStopsTheStep) {
  SceneObject* floor = engine.createObject("Floor");
  floor->addComponent<BoxCollider>()->size = {10, 1, 10};
  body("Falling")->transform().setPosition({0, 0.9f, 0});
  engine.runFrames(2, 1.f / 50);
  world.impl().colliders[0].object->setUserIndex2(1);
  EXPECT_DEATH(engine.runFrames(2, 1.f / 50),
               "invariant broken: a collider's Bullet object names the slot that owns it");
}

}  // namespace
