#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace rw;

namespace {

struct Contact {
  std::string kind;
  Collider* other;
  Collider* mine;  // collisions only
  std::string otherName;
  Vec3 point{}, normal{}, relativeVelocity{};
};

// Writes down every contact hook it receives, with the exact other collider.
class ContactRecorder : public Behaviour {
 public:
  std::vector<Contact> seen;
  void onCollisionBegin(const Collision& c) override { add("begin", c); }
  void onCollisionStay(const Collision& c) override { add("stay", c); }
  void onTriggerBegin(Collider& o) override { seen.push_back({"tbegin", &o, nullptr, name(o)}); }
  void onTriggerStay(Collider& o) override { seen.push_back({"tstay", &o, nullptr, name(o)}); }
  void onTriggerEnd(Collider& o) override { seen.push_back({"tend", &o, nullptr, name(o)}); }
  int count(const std::string& kind, const Collider* other = nullptr) const {
    int n = 0;
    for (auto& c : seen)
      if (c.kind == kind && (!other || c.other == other)) ++n;
    return n;
  }

 private:
  static std::string name(Collider& o) { return o.object().name(); }
  void add(const char* kind, const Collision& c) {
    seen.push_back({kind, c.collider, c.thisCollider, c.object ? c.object->name() : "", c.point,
                    c.normal, c.relativeVelocity});
  }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerPhysicsTypes();
  RW_REGISTER_TYPE(ContactRecorder, Behaviour, nullptr);
}

constexpr float kStep = 0.02f;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  PhysicsWorldTest() { installPhysics(engine); }

  SceneObject* box(const std::string& name, Vec3 pos, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject(name, parent);
    if (parent)
      o->transform().setLocalPosition(pos);
    else
      o->transform().setPosition(pos);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  RigidBody* body(SceneObject* o, bool gravity = true) {
    auto* rb = o->addComponent<RigidBody>();
    rb->useGravity = gravity;
    return rb;
  }
  BoxCollider* collider(SceneObject* o) { return o->getComponent<BoxCollider>(); }
  ContactRecorder* recorder(SceneObject* o) { return o->addComponent<ContactRecorder>(); }
  // One frame of one physics step each.
  void frames(int n) { engine.runFrames(n, kStep); }

  Engine engine;
};

TEST_F(PhysicsWorldTest, BodyFallingOntoStaticBoxBeginsOnceThenStays) {
  SceneObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  auto* onCrate = recorder(crate);
  auto* onFloor = recorder(floor);
  frames(120);

  EXPECT_EQ(onCrate->count("begin"), 1);
  EXPECT_EQ(onCrate->count("begin", collider(floor)), 1);
  EXPECT_GT(onCrate->count("stay", collider(floor)), 30);
  EXPECT_EQ(onFloor->count("begin", collider(crate)), 1);
  EXPECT_EQ(onCrate->seen.front().mine, collider(crate));
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, CollisionTellsPointNormalAndRelativeVelocityToEachSide) {
  SceneObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  auto* onCrate = recorder(crate);
  auto* onFloor = recorder(floor);
  frames(120);
  ASSERT_FALSE(onCrate->seen.empty());
  ASSERT_FALSE(onFloor->seen.empty());
  const Contact& mine = onCrate->seen.front();
  const Contact& theirs = onFloor->seen.front();
  EXPECT_EQ(mine.otherName, "Floor");
  EXPECT_EQ(theirs.otherName, "Crate");
  EXPECT_NEAR(mine.point.y, 0.5f, 0.05f);
  EXPECT_NEAR(mine.normal.y, 1.f, 1e-3f);     // from the floor towards the crate
  EXPECT_NEAR(theirs.normal.y, -1.f, 1e-3f);  // from the crate towards the floor
  EXPECT_LT(mine.relativeVelocity.y, -1.f);   // the crate was falling onto it
  EXPECT_GT(theirs.relativeVelocity.y, 1.f);
}

TEST_F(PhysicsWorldTest, TriggerEnteredByCompoundChildReportsThatChildAndOneEnd) {
  SceneObject* gate = box("Gate", {0, 0, 0}, {1, 2, 4});
  collider(gate)->isTrigger = true;
  auto* onGate = recorder(gate);

  SceneObject* craft = engine.createObject("Craft");
  craft->transform().setPosition({-4, 0, 0});
  RigidBody* rb = body(craft, false);
  SceneObject* hull = box("Hull", {0, 0, 0}, {1, 1, 1}, craft);
  SceneObject* mast = box("Mast", {0, 5, 0}, {1, 1, 1}, craft);  // passes above the gate
  auto* onHull = recorder(hull);
  auto* onCraft = recorder(craft);
  frames(1);
  rb->setVelocity({10, 0, 0});
  frames(100);

  EXPECT_EQ(onGate->count("tbegin"), 1);
  EXPECT_EQ(onGate->count("tbegin", collider(hull)), 1);
  EXPECT_EQ(onGate->count("tend", collider(hull)), 1);
  EXPECT_EQ(onGate->count("tbegin", collider(mast)), 0);
  EXPECT_GT(onGate->count("tstay", collider(hull)), 0);
  // Both the touching collider's object and its body's object hear about it, once each.
  EXPECT_EQ(onHull->count("tbegin", collider(gate)), 1);
  EXPECT_EQ(onCraft->count("tbegin", collider(gate)), 1);
  EXPECT_EQ(onCraft->count("tend", collider(gate)), 1);
  EXPECT_GT(craft->transform().position().x, 4.f);
}

TEST_F(PhysicsWorldTest, BodyOnSameObjectAsColliderHearsContactOnce) {
  box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  auto* rec = recorder(crate);
  frames(60);
  EXPECT_EQ(rec->count("begin"), 1);
}

struct LeaveCase {
  const char* name;
  bool destroy;
};

class LeavingTriggerTest : public PhysicsWorldTest,
                           public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTriggerTest, BodyThatGoesWhileInsideReportsItsEnd) {
  SceneObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  collider(zone)->isTrigger = true;
  auto* onZone = recorder(zone);
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  body(crate, false)->isKinematic = true;
  Collider* crateCollider = collider(crate);
  frames(5);
  ASSERT_EQ(onZone->count("tbegin", crateCollider), 1);

  if (GetParam().destroy)
    engine.destroy(crate);
  else
    crate->setActive(false);
  frames(5);

  EXPECT_EQ(onZone->count("tend", crateCollider), 1);
  EXPECT_EQ(onZone->seen.back().kind, "tend");
  // Told while the collider still existed: its object's name could be read.
  EXPECT_EQ(onZone->seen.back().otherName, "Crate");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTriggerTest,
                         ::testing::Values(LeaveCase{"destroyed", true},
                                           LeaveCase{"deactivated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, DestroyingTheTriggerTellsTheBodyInside) {
  SceneObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  collider(zone)->isTrigger = true;
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  body(crate, false);
  auto* onCrate = recorder(crate);
  frames(3);
  Collider* zoneCollider = collider(zone);
  engine.destroy(zone);
  frames(3);
  EXPECT_EQ(onCrate->count("tend", zoneCollider), 1);
}

TEST_F(PhysicsWorldTest, IgnoredPairReportsNothingAndDoesNotCollide) {
  SceneObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  auto* rec = recorder(crate);
  Physics::ignoreCollision(*collider(crate), *collider(floor));
  frames(60);
  EXPECT_TRUE(rec->seen.empty());
  EXPECT_LT(crate->transform().position().y, -1.f);
}

TEST_F(PhysicsWorldTest, IgnoredCompoundChildStillLetsItsSiblingCollide) {
  SceneObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* craft = engine.createObject("Craft");
  craft->transform().setPosition({0, 2, 0});
  body(craft);
  SceneObject* left = box("Left", {-1, 0, 0}, {1, 1, 1}, craft);
  SceneObject* right = box("Right", {1, 0, 0}, {1, 1, 1}, craft);
  auto* rec = recorder(craft);
  Physics::ignoreCollision(*collider(left), *collider(floor));
  frames(60);
  for (auto& c : rec->seen) EXPECT_EQ(c.mine, collider(right)) << c.kind;
  EXPECT_GT(rec->count("begin"), 0);
  EXPECT_GT(craft->transform().position().y, 0.f);
}

TEST_F(PhysicsWorldTest, RayHitsTheNearerBoxAndMissesBeyondItsLength) {
  SceneObject* near = box("Near", {0, 0, 5}, {1, 1, 1});
  box("Far", {0, 0, 10}, {1, 1, 1});
  SceneObject* veil = box("Veil", {0, 0, 2}, {1, 1, 0.1f});
  collider(veil)->isTrigger = true;

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, 100.f));
  EXPECT_EQ(hit.collider, collider(near));
  EXPECT_EQ(hit.object, near);
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));

  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, true));
  EXPECT_EQ(hit.collider, collider(veil));
}

TEST_F(PhysicsWorldTest, RayNamesTheCompoundChildAndItsBody) {
  SceneObject* craft = engine.createObject("Craft");
  RigidBody* rb = body(craft, false);
  box("Hull", {0, 0, 0}, {1, 1, 1}, craft);
  SceneObject* nose = box("Nose", {0, 0, 3}, {1, 1, 1}, craft);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, collider(nose));
  EXPECT_EQ(hit.object, nose);
  EXPECT_EQ(hit.rigidBody, rb);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedDv;  // for an input of 10 on a body of mass 2, one step of kStep
};

class ForceModeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepChangesVelocityAsTheModeSays) {
  SceneObject* o = box("Crate", {0, 0, 0}, {1, 1, 1});
  RigidBody* rb = body(o, false);
  rb->mass = 2.f;
  frames(1);
  rb->addForce({10, 0, 0}, GetParam().mode);
  frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
  // A continuous force is gone after its step.
  frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10 * kStep / 2},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10 * kStep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ForceGivenBeforeTheBodyJoinsActsOnItsFirstStep) {
  SceneObject* o = box("Bullet", {0, 0, 0}, {1, 1, 1});
  RigidBody* rb = body(o, false);
  rb->addForce({0, 0, 5000});
  frames(1);
  EXPECT_NEAR(rb->velocity().z, 5000 * kStep, 1e-3f);
}

TEST_F(PhysicsWorldTest, TorqueSpinsTheBodyAboutTheWorldAxis) {
  SceneObject* o = box("Crate", {0, 0, 0}, {1, 1, 1});
  RigidBody* rb = body(o, false);
  frames(1);
  rb->addTorque({0, 3, 0}, ForceMode::VelocityChange);
  frames(1);
  EXPECT_NEAR(rb->angularVelocity().y, 3.f, 0.05f);
  EXPECT_NEAR(rb->angularVelocity().x, 0.f, 1e-4f);
}

TEST_F(PhysicsWorldTest, RequestedMoveLandsOnThePositionAtTheNextStep) {
  for (bool kinematic : {true, false}) {
    SceneObject* o = box(kinematic ? "Kinematic" : "Dynamic", {0, 0, 0}, {1, 1, 1});
    RigidBody* rb = body(o, false);
    rb->isKinematic = kinematic;
    frames(1);
    rb->movePosition({3, 4, 5});
    rb->moveRotation(Quat::euler(0, 90, 0));
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    frames(1);
    Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_LT(Quat::angle(o->transform().rotation(), Quat::euler(0, 90, 0)), 0.1f);
    engine.destroyImmediate(o);
  }
}

TEST_F(PhysicsWorldTest, SettingTheTransformFromCodeMovesBodyAndStaticCollider) {
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  RigidBody* rb = body(crate, false);
  SceneObject* wall = box("Wall", {0, 0, 20}, {1, 1, 1});
  frames(1);
  crate->transform().setPosition({10, 0, 0});
  wall->transform().setPosition({-10, 0, 0});
  frames(1);
  EXPECT_NEAR(rb->position().x, 10.f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, crate);
  ASSERT_TRUE(Physics::raycast({-10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, wall);
  EXPECT_FALSE(Physics::raycast({0, 0, 15}, {0, 0, 1}, hit, 10.f));
}

TEST_F(PhysicsWorldTest, TimeScaleZeroRunsNoStep) {
  SceneObject* crate = box("Crate", {0, 10, 0}, {1, 1, 1});
  RigidBody* rb = body(crate);
  frames(5);
  Vec3 before = crate->transform().position();
  Vec3 v = rb->velocity();
  engine.setTimeScale(0);
  frames(30);
  EXPECT_EQ(crate->transform().position(), before);
  EXPECT_EQ(rb->velocity(), v);
  engine.setTimeScale(1);
  frames(1);
  EXPECT_LT(crate->transform().position().y, before.y);
}

TEST_F(PhysicsWorldTest, ColliderAddedUnderABodyJoinsItsCompound) {
  SceneObject* craft = engine.createObject("Craft");
  RigidBody* rb = body(craft, false);
  box("Hull", {0, 0, 0}, {1, 1, 1}, craft);
  frames(1);
  SceneObject* wing = box("Wing", {5, 0, 0}, {1, 1, 1}, craft);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, wing);
  EXPECT_EQ(hit.rigidBody, rb);
  engine.destroyImmediate(wing);
  EXPECT_FALSE(Physics::raycast({5, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsWorldTest, BadValuesFromGameplayAreIgnoredWithAWarning) {
  LogRecord::instance().setEcho(false);
  LogRecord::instance().takeNew();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SceneObject* crate = box("Crate", {0, 0, 0}, {0, 0, 0});  // zero size: clamped
  RigidBody* rb = body(crate, false);
  rb->mass = 0;
  frames(1);
  rb->setVelocity({nan, 0, 0});
  rb->addForce({std::numeric_limits<float>::infinity(), 0, 0});
  rb->movePosition({nan, nan, nan});
  crate->transform().setPosition({nan, 0, 0});
  frames(2);
  crate->transform().setPosition({0, 0, 0});
  rb->setVelocity({1, 0, 0});
  frames(1);
  auto log = LogRecord::instance().takeNew();
  LogRecord::instance().setEcho(true);
  int warnings = 0;
  for (auto& e : log) warnings += e.level == LogLevel::Warning;
  EXPECT_GE(warnings, 5);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_TRUE(Physics::raycast({rb->position().x, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsWorldTest, RegistryReachesBodyAndColliderFields) {
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  RigidBody* rb = body(crate, false);
  frames(1);
  const TypeInfo* bodyType = TypeRegistry::global().find("RigidBody");
  ASSERT_NE(bodyType, nullptr);
  const FieldInfo* vel = bodyType->field("velocity");
  ASSERT_NE(vel, nullptr);
  struct NoRefs : RefResolver {
    std::string checkObject(const std::string&) override { return "none"; }
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    std::string checkComponent(const std::string&, std::type_index) override { return "none"; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override {
      return nullptr;
    }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return nullptr; }
  } refs;
  EXPECT_EQ(vel->set(rb, Json::array({1, 2, 3}), refs), "");
  EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
  for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints",
                        "angularVelocity"})
    EXPECT_NE(bodyType->field(f), nullptr) << f;
  const TypeInfo* boxType = TypeRegistry::global().find("BoxCollider");
  ASSERT_NE(boxType, nullptr);
  EXPECT_EQ(boxType->field("size")->set(collider(crate), Json::array({4, 4, 4}), refs), "");
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
  for (const char* f : {"center", "isTrigger"}) EXPECT_NE(boxType->field(f), nullptr) << f;
}

}  // namespace
