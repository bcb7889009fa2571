/*
 * Builds small scenes of boxes in a real engine, steps them at a fixed 0.02 s and checks what
 * gameplay sees of the physics: contact and trigger hooks, ray hits, forces, requested moves,
 * pauses and registry fields. The fixture gives a test its own engine, and a recorder component on
 * an object keeps the hooks it receives so they can be counted afterwards. The later tests build
 * the same scene twice with one difference, a past, a removal time or a ray cast, and compare
 * hashes step by step, so the slightest drift in a float fails them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace rw;

namespace {

// One hook call as it was received. Trigger hooks carry no contact data, so for them `mine` is
// null and the three vectors stay zero.
struct Contact {
  std::string kind;
  Collider* other;
  Collider* mine;  // collisions only
  // Copied while the hook runs, so it can still be read after the other object has been destroyed.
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
  // Matches on kind, and on the other collider by address alone; a null `other` counts the kind
  // whatever was touched. Nothing is read through the pointer, so a collider that is already gone
  // can still be asked about.
  int count(const std::string& kind, const Collider* other = nullptr) const {
    int n = 0;
    for (auto& c : seen)
      if (c.kind == kind && (!other || c.other == other)) ++n;
    return n;
  }

 private:
  static std::string name(Collider& o) { return o.object().name(); }
  // Shared by the begin and stay hooks. A collision that names no object is recorded with a blank
  // name instead of being dereferenced.
  void add(const char* kind, const Collision& c) {
    seen.push_back({kind, c.collider, c.thisCollider, c.object ? c.object->name() : "", c.point,
                    c.normal, c.relativeVelocity});
  }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  // Runs once per fixture suite and again in each restart helper, all in one process, so
  // registering a type a second time has to be harmless.
  registerPhysicsTypes();
  RW_REGISTER_TYPE(ContactRecorder, Behaviour, nullptr);
}

// Passed as the frame time as well, which is what keeps frames and steps equal in number:
// frames(60) is 60 steps, or 1.2 seconds of simulated time.
constexpr float kStep = 0.02f;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  // The engine is a member, so it is already built when this body runs, and googletest makes a new
  // fixture for each test: no body or contact carries over from one to the next.
  PhysicsWorldTest() { installPhysics(engine); }

  // `pos` is local to the parent when there is one and a world position otherwise. The box has a
  // collider and no body, so it is static unless body() is called on it or it sits under an object
  // that has a body.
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

// The floor's top is at 0.5 and the crate's half height is 0.5, so it comes to rest with its
// centre at 1.0. It has a gap of 1 to fall; with gravity near 9.8 that takes about 23 of the 120
// steps, which leaves far more than the 30 stays asked for.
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
  // The first entry is the begin, taken at the moment of landing. Later stays would show a crate
  // at rest, with no falling speed left to check.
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

// The hull and the mast share one body but are separate colliders, so the gate has to name the
// part that touched it and not the craft as a whole.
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
  // That is 0.2 per step. Gate and hull each reach 0.5 along x, so they overlap while the craft is
  // between -1 and 1, roughly ten steps, and a craft past 4 has certainly left.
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

// A hook goes to the collider's object and to its body's object. Here the two are the same object,
// and telling both without comparing them would count the landing twice.
TEST_F(PhysicsWorldTest, BodyOnSameObjectAsColliderHearsContactOnce) {
  box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  auto* rec = recorder(crate);
  frames(60);
  EXPECT_EQ(rec->count("begin"), 1);
}

// The name becomes the end of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct LeaveCase {
  const char* name;
  bool destroy;
};

class LeavingTriggerTest : public PhysicsWorldTest,
                           public ::testing::WithParamInterface<LeaveCase> {};

// The crate is kinematic and stays at the zone's centre, so no movement can cause the end; it can
// come only from the crate being destroyed or deactivated.
TEST_P(LeavingTriggerTest, BodyThatGoesWhileInsideReportsItsEnd) {
  SceneObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  collider(zone)->isTrigger = true;
  auto* onZone = recorder(zone);
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  body(crate, false)->isKinematic = true;
  // Fetched before the crate goes. Afterwards it serves only as an address to match against the
  // recorded contacts and must not be dereferenced.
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

// The reverse of the case above: the trigger disappears, and the body that was inside still has to
// hear its end.
TEST_F(PhysicsWorldTest, DestroyingTheTriggerTellsTheBodyInside) {
  SceneObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  collider(zone)->isTrigger = true;
  SceneObject* crate = box("Crate", {0, 0, 0}, {1, 1, 1});
  body(crate, false);
  auto* onCrate = recorder(crate);
  frames(3);
  // Kept as an address to compare with, since the zone it belongs to is destroyed on the next
  // line.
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
  // A crate stopped by the floor would rest at 1.0, so anything below -1 has passed right through
  // it.
  EXPECT_LT(crate->transform().position().y, -1.f);
}

// Ignoring is per collider pair and not per body. Only the right box can hold the craft up, off
// its centre, so the craft may tip; the height check therefore asks just that it has not fallen
// through.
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
  // The direction has length 2 on purpose. The near box's face is at 5 - 0.5 = 4.5, and getting
  // that distance shows it is measured in world units, not in multiples of the direction. The veil
  // at 2 is passed over because triggers are left out by default.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, 100.f));
  EXPECT_EQ(hit.collider, collider(near));
  EXPECT_EQ(hit.object, near);
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  // A length of 4 ends short of the face at 4.5.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}));

  // The last argument lets triggers be hit, and the veil's face at 1.95 then comes before the near
  // box.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, true));
  EXPECT_EQ(hit.collider, collider(veil));
}

// Coming down from z = 10, the ray meets the nose at 3.5 before the hull at 0.5. The hit's object
// is the child that was struck, while its body is the one on the parent.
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
  // A mass other than 1 tells the modes apart. At mass 1, Force and Acceleration would give the
  // same result, and so would Impulse and VelocityChange.
  rb->mass = 2.f;
  frames(1);
  rb->addForce({10, 0, 0}, GetParam().mode);
  frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
  // A continuous force is gone after its step.
  frames(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-5f);
}

// With the numbers in: Force 10 * 0.02 / 2 = 0.1, Impulse 10 / 2 = 5, VelocityChange 10, and
// Acceleration 10 * 0.02 = 0.2. The first two are divided by the mass, and the first and last are
// spread over the step.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10 * kStep / 2},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10 * kStep}),
    [](const auto& info) { return std::string(info.param.name); });

// The force arrives before any step has run with this body, so it has to be kept until then. The
// expected speed, 5000 * 0.02 = 100, is that of a body left at a mass of 1.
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
  // This mode sets the spin directly, 3 about y, whatever the box's inertia.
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
    // The move is only a request so far: the transform must not change before the step that
    // carries it out.
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    frames(1);
    Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_LT(Quat::angle(o->transform().rotation(), Quat::euler(0, 90, 0)), 0.1f);
    // The second pass sends its box to the same spot, where a leftover from the first would
    // overlap it and push it away.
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
  // The wall used to stand at z = 20, within this ray's reach of 15 to 25, so a miss shows that no
  // collider stayed behind there.
  EXPECT_FALSE(Physics::raycast({0, 0, 15}, {0, 0, 1}, hit, 10.f));
}

// Frames go on while the scale is 0, but the body must not change at all, hence the exact
// comparisons. One frame after the scale returns is enough for it to fall again.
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
  // No frame runs between adding the wing and this ray, so the query itself has to take the new
  // collider into the compound. The same goes for its removal below.
  ASSERT_TRUE(Physics::raycast({5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, wing);
  EXPECT_EQ(hit.rigidBody, rb);
  engine.destroyImmediate(wing);
  EXPECT_FALSE(Physics::raycast({5, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsWorldTest, BadValuesFromGameplayAreIgnoredWithAWarning) {
  LogRecord::instance().setEcho(false);
  // Empties the record, so that entries logged earlier are not counted as warnings of this test.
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
  // Back to a finite position, so the checks at the end show the body still works after the bad
  // input.
  crate->transform().setPosition({0, 0, 0});
  rb->setVelocity({1, 0, 0});
  frames(1);
  auto log = LogRecord::instance().takeNew();
  LogRecord::instance().setEcho(true);
  int warnings = 0;
  for (auto& e : log) warnings += e.level == LogLevel::Warning;
  // Six bad values went in: the zero size, the zero mass, and a velocity, a force, a move and a
  // position that were not finite. At least five of them have to be reported.
  EXPECT_GE(warnings, 5);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  // The ray can only hit if the box given a size of zero still has some extent.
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
  // The fields set in this test are plain vectors and refer to no object or asset, so a resolver
  // that finds nothing is enough.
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
  // A size of 4 puts the top at 2. The ray is cast without a step in between, so the value set
  // through the registry must already have reached the collision shape.
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
  for (const char* f : {"center", "isTrigger"}) EXPECT_NE(boxType->field(f), nullptr) << f;
}

// A pile of boxes tumbling onto a floor between two walls, every pose and speed set to the
// bit, so two engines that build it hold the same state.
void buildPile(Engine& engine) {
  auto wall = [&](const char* name, Vec3 at, Vec3 size) {
    SceneObject* o = engine.createObject(name);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>()->size = size;
  };
  wall("Floor", {0, 0, 0}, {20, 1, 20});
  wall("West", {-3, 2, 0}, {1, 4, 20});
  wall("East", {3, 2, 0}, {1, 4, 20});
  for (int i = 0; i < 6; ++i) {
    // pilePoses() finds the crates by these names and the same count of 6, so a change to either
    // has to be made in both places.
    SceneObject* o = engine.createObject("Crate" + std::to_string(i));
    // The crates climb from (-1.5, 1.2, 0) to (1.5, 5.7, 0.5), between wall faces at x = -2.5 and
    // 2.5. The tilt, speed and spin vary with i so that they tumble and keep making new contacts.
    o->transform().setPosition({-1.5f + 0.6f * static_cast<float>(i), 1.2f + 0.9f * i, 0.1f * i});
    o->transform().setRotation(Quat::euler(7.f * i, 11.f * i, 13.f * i));
    o->addComponent<BoxCollider>()->size = {1, 1, 1};
    auto* rb = o->addComponent<RigidBody>();
    rb->setVelocity({2.f - 0.7f * i, -1.f, 0.3f * i});
    rb->setAngularVelocity({0.5f * i, 0.2f, -0.1f * i});
  }
}

// Where the pile's boxes are, to the bit.
uint64_t pilePoses(Engine& engine) {
  StateHash h;
  for (int i = 0; i < 6; ++i) {
    const Transform& t = engine.findObject("Crate" + std::to_string(i))->transform();
    // Only the crates go into the hash. The markers differ between the runs being compared, and
    // including them would make the hashes differ even when the pile does not.
    h.add(t.position()).add(t.rotation());
  }
  return h.value();
}

// The hash of every step of the pile's first two seconds after a restart.
std::vector<uint64_t> pileAfterRestart(bool withHistory) {
  // These tests use plain TEST without the fixture, so nothing else has registered the types for
  // them.
  registerTypes();
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);
  if (withHistory) {
    // Another scene's worth of colliders made and gone, and steps that built up Bullet's
    // broadphase: none of it may reach the pile.
    std::vector<SceneObject*> old;
    for (int i = 0; i < 40; ++i) {
      SceneObject* o = engine.createObject("Old" + std::to_string(i));
      o->transform().setPosition({static_cast<float>(i % 7), 0.5f * i, 0});
      o->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
      // Every third box gets a body, 14 of the 40, so the past holds moving bodies as well as
      // static colliders.
      if (i % 3 == 0) o->addComponent<RigidBody>();
      old.push_back(o);
    }
    engine.runFrames(90, kStep);
    for (SceneObject* o : old) engine.destroyImmediate(o);
    engine.runFrames(13, kStep);
  }
  buildPile(engine);
  // Called after the pile is built and before its first step, in both runs, so that they start
  // from the same point although one engine has already run 103 frames.
  world.restart();
  std::vector<uint64_t> hashes;
  for (int i = 0; i < 100; ++i) {
    engine.frame(kStep);
    hashes.push_back(world.stateHash());
  }
  return hashes;
}

TEST(PhysicsRestart, AWorldRestartedAfterOtherScenesPlaysStepForStepAsAFreshOne) {
  const std::vector<uint64_t> fresh = pileAfterRestart(false);
  const std::vector<uint64_t> afterHistory = pileAfterRestart(true);
  ASSERT_EQ(fresh.size(), afterHistory.size());
  // Stops at the first step that differs, since a drift carries on into the steps after it. Entry
  // 0 was taken after the first step, hence the 1 added in the message.
  for (size_t i = 0; i < fresh.size(); ++i)
    ASSERT_EQ(fresh[i], afterHistory[i]) << "the two worlds part at step " << i + 1;
  // The pile moved: the hashes are of a world that changes.
  EXPECT_NE(fresh.front(), fresh.back());
}

// The poses of the pile at every step, with trigger markers among its boxes (as a race's
// passed rings) taken away one by one from the step given: when a removal comes, which
// changes only Bullet's bookkeeping, must not move the pile.
std::vector<uint64_t> pileWithMarkersGoneFrom(int firstStep) {
  registerTypes();
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);
  buildPile(engine);
  std::vector<SceneObject*> markers;
  for (int i = 0; i < 24; ++i) {
    SceneObject* m = engine.createObject("Marker" + std::to_string(i));
    // This spreads the markers over x from -2.4 to 2.2 and y from 0.6 to 1.8, between the walls
    // and low down, where the crates land.
    m->transform().setPosition({-2.4f + 0.2f * i, 0.6f + 0.3f * (i % 5), -0.5f + 0.1f * (i % 4)});
    auto* c = m->addComponent<BoxCollider>();
    c->size = {0.3f, 0.3f, 0.3f};
    c->isTrigger = true;
    markers.push_back(m);
  }
  world.restart();
  std::vector<uint64_t> poses;
  for (int step = 1; step <= 100; ++step) {
    engine.frame(kStep);
    poses.push_back(pilePoses(engine));
    const int gone = step - firstStep;
    // One marker goes after each step, in a scattered order: 0, 7, 14, 21, then 28 % 24 = 4. As 7
    // and 24 share no factor, the 24 turns pick each marker exactly once and none is destroyed
    // twice. Starting from step 3 the last one goes after step 26, and starting from 17 after step
    // 40.
    if (gone >= 0 && gone < static_cast<int>(markers.size()))
      engine.destroyImmediate(markers[static_cast<size_t>((gone * 7) % 24)]);
  }
  return poses;
}

// The two runs hold different markers from step 4 until the later one loses its last after step
// 40; the crates must match throughout and in the steps that follow.
TEST(PhysicsRestart, ThePileDoesNotCareWhenTriggersAmongItGo) {
  const std::vector<uint64_t> early = pileWithMarkersGoneFrom(3);
  const std::vector<uint64_t> late = pileWithMarkersGoneFrom(17);
  for (size_t i = 0; i < early.size(); ++i)
    ASSERT_EQ(early[i], late[i]) << "the piles part at step " << i + 1;
}

// A craft like the race's: a body whose hull is two boxes on a child object, turned and
// pushed along a wall each step. With `look`, something looks at the world between the steps
// (a ray cast, as the race's way arrow does once a frame when the picture is seen).
std::vector<uint64_t> hullAlongAWall(bool look) {
  registerTypes();
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);
  SceneObject* wall = engine.createObject("Wall");
  // Far out on the course, where a float's rounding is a good part of a millimetre.
  wall->transform().setPosition({300, 0, 510});
  wall->addComponent<BoxCollider>()->size = {40, 4, 1};
  SceneObject* craft = engine.createObject("Craft");
  // The wall's near face is at 509.5 and the hull reaches 1.6 ahead of the craft, so its nose
  // starts exactly at the wall, where a tiny rounding difference can decide whether there is
  // contact.
  craft->transform().setPosition({300, 0, 507.9f});
  auto* rb = craft->addComponent<RigidBody>();
  rb->useGravity = false;
  // Contacts may not turn or lift the body, so its heading comes from the rotate() below alone.
  rb->constraints = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ | kFreezePositionY;
  SceneObject* hull = engine.createObject("Hull", craft);
  for (float z : {0.8f, -0.8f}) {
    SceneObject* part = engine.createObject("Part", hull);
    part->transform().setLocalPosition({0, 0, z});
    part->addComponent<BoxCollider>()->size = {1.2f, 1, 1.6f};
  }
  world.restart();
  std::vector<uint64_t> hashes;
  for (int step = 0; step < 150; ++step) {
    Transform& t = craft->transform();
    t.rotate(Vec3::up(), 1.5f);
    // Moves 0.3 along the heading plus a steady 0.05 along the wall, so the hull presses against
    // the wall, scrapes it and leaves it as it turns.
    rb->movePosition(t.position() + t.forward() * 0.3f + Vec3{0.05f, 0, 0});
    engine.frame(kStep);
    hashes.push_back(world.stateHash());
    if (look) {
      RaycastHit hit;
      // The result is not used; the cast itself is what is tested, because a query may take in
      // pending changes before it answers. At the wall's face the ray is at 5 - 0.2 * 29.5 = -0.9,
      // within the wall's height, so it does cross the scene's colliders.
      Physics::raycast({300, 5, 480}, {0, -0.2f, 1}, hit);
    }
  }
  return hashes;
}

TEST(PhysicsRestart, LookingAtTheWorldBetweenStepsChangesNothingItSimulates) {
  const std::vector<uint64_t> unseen = hullAlongAWall(false);
  const std::vector<uint64_t> seen = hullAlongAWall(true);
  for (size_t i = 0; i < unseen.size(); ++i)
    ASSERT_EQ(unseen[i], seen[i]) << "the worlds part at step " << i + 1;
}

TEST_F(PhysicsWorldTest, RestartKeepsMotionContactsAndIgnoredPairs) {
  SceneObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate);
  // It spans y from 0 to 1 and so sits half inside the floor, whose top is at 0.5. Without gravity
  // it stays there while the pair is ignored, and would be pushed up if the restart forgot that.
  SceneObject* ghost = box("Ghost", {3, 0.5f, 0}, {1, 1, 1});
  body(ghost, false);
  Physics::ignoreCollision(*collider(ghost), *collider(floor));
  auto* onCrate = recorder(crate);
  frames(60);
  ASSERT_EQ(onCrate->count("begin", collider(floor)), 1);
  RigidBody* slider = crate->getComponent<RigidBody>();
  // This gives 0.04 per step. The check after one step asks for half of that, which leaves room
  // for friction on the floor.
  slider->setVelocity({2, 0, 0});
  const uint64_t before = engine.subsystem<PhysicsWorld>()->stateHash();
  engine.subsystem<PhysicsWorld>()->restart();
  EXPECT_EQ(engine.subsystem<PhysicsWorld>()->stateHash(), before)
      << "nothing changes until a step";
  const float x = crate->transform().position().x;
  const int stays = onCrate->count("stay", collider(floor));
  frames(1);
  EXPECT_EQ(onCrate->count("begin", collider(floor)), 1) << "the contact under way goes on";
  EXPECT_EQ(onCrate->count("stay", collider(floor)), stays + 1);
  EXPECT_GT(crate->transform().position().x, x + 0.02f) << "the crate kept its speed";
  // At 0.04 a step the crate slides no more than 1.2 further, which keeps its side short of the
  // ghost's at 2.5, so only the floor could move the ghost.
  frames(30);
  EXPECT_NEAR(ghost->transform().position().y, 0.5f, 1e-4f) << "still ignored by the floor";
}

}  // namespace
