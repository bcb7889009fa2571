/*
 * Checks that an AddForce component pushes and twists its rigid body for a single physics step and
 * then leaves it alone. The tests build a prop, step the simulation, and compare the body's motion
 * with the Force and TurqueForce held by the component. Random draws are written back into those
 * same two fields, so they must be read after the first step, not before. Without a rigid body the
 * fields stay as set and a warning is logged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "props/AddForce.h"
#include "tests/props/PhysicsFixture.h"

using namespace rw;
using namespace rw::test;

namespace {

constexpr float kMass = 2.f;

class AddForceTest : public PhysicsFixture {
 protected:
  // A prop whose push acts over the first physics step after it starts.
  AddForce* prop(Vec3 force, bool randomForce, Vec3 torque, bool randomTorque,
                 bool withBody = true) {
    engine.beginBuild();
    SceneObject* o = nullptr;
    if (withBody) {
      o = &ball("Prop", {0, 0, 0}, kMass)->object();
    } else {
      o = engine.createObject("Prop");
    }
    // The fields are set after the component is added but before endBuild, so the prop is fully
    // configured when the build closes.
    auto* a = o->addComponent<AddForce>();
    a->Force = force;
    a->RandomForce = randomForce;
    a->TurqueForce = torque;
    a->RandomTurque = randomTorque;
    engine.endBuild();
    return a;
  }
  // Dereferences the lookup, so it is only for props built with a body.
  static RigidBody& body(AddForce* a) { return *a->object().getComponent<RigidBody>(); }
};

// Compares direction only, because the angular speed also depends on the body's inertia. The
// length checks keep a near-zero vector from being normalised, and a dot product near 1 also
// rejects opposite vectors.
void expectParallel(Vec3 a, Vec3 b) {
  ASSERT_GT(a.length(), 1e-6f);
  ASSERT_GT(b.length(), 1e-6f);
  EXPECT_NEAR(Vec3::dot(a.normalized(), b.normalized()), 1.f, 1e-3f);
}

TEST_F(AddForceTest, FixedForceAndTorqueActForOneStep) {
  AddForce* a = prop({10, 0, -4}, false, {0, 3, 0}, false);
  step();
  // 10 N for 0.02 s on 2 kg.
  const Vec3 v = body(a).velocity();
  EXPECT_NEAR(v.x, 0.1f, 1e-4f);
  EXPECT_NEAR(v.y, 0.f, 1e-4f);
  EXPECT_NEAR(v.z, -0.04f, 1e-4f);
  expectParallel(body(a).angularVelocity(), {0, 3, 0});
  step(5);
  EXPECT_NEAR(body(a).velocity().x, 0.1f, 1e-4f) << "the push is given once, at start";
  EXPECT_EQ(a->Force, (Vec3{10, 0, -4}));
}

struct BoundCase {
  const char* label;
  Vec3 bound;
};

class RandomBounds : public AddForceTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(RandomBounds, DrawnForceAndTorqueStayWithinTheBoundsAndAreWhatIsApplied) {
  const Vec3 bound = GetParam().bound;
  const Vec3 size{std::fabs(bound.x), std::fabs(bound.y), std::fabs(bound.z)};
  Vec3 lowest{1e9f, 1e9f, 1e9f}, highest{-1e9f, -1e9f, -1e9f};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Random::setSeed(seed);
    AddForce* a = prop(bound, true, bound, true);
    step();
    for (const Vec3 drawn : {a->Force, a->TurqueForce}) {
      EXPECT_LE(std::fabs(drawn.x), size.x);
      EXPECT_LE(std::fabs(drawn.y), size.y);
      EXPECT_LE(std::fabs(drawn.z), size.z);
      lowest = {std::min(lowest.x, drawn.x), std::min(lowest.y, drawn.y),
                std::min(lowest.z, drawn.z)};
      highest = {std::max(highest.x, drawn.x), std::max(highest.y, drawn.y),
                 std::max(highest.z, drawn.z)};
    }
    const Vec3 v = body(a).velocity();
    EXPECT_NEAR(v.x, a->Force.x * kStep / kMass, 1e-4f);
    EXPECT_NEAR(v.y, a->Force.y * kStep / kMass, 1e-4f);
    EXPECT_NEAR(v.z, a->Force.z * kStep / kMass, 1e-4f);
    if (a->TurqueForce.length() > 1e-3f) expectParallel(body(a).angularVelocity(), a->TurqueForce);
    // The next seed spawns its ball at the same origin, so this one has to be gone first or the
    // two would overlap.
    engine.destroyImmediate(&a->object());
  }
  // Both signs come up on every axis with room to move; a zero bound draws exactly zero.
  for (auto [lo, hi, s] :
       {std::tuple{lowest.x, highest.x, size.x}, std::tuple{lowest.y, highest.y, size.y},
        std::tuple{lowest.z, highest.z, size.z}}) {
    if (s == 0.f) {
      EXPECT_EQ(lo, 0.f);
      EXPECT_EQ(hi, 0.f);
    } else {
      // With a bound of -4 the size is 4, so the 80 pooled draws must reach below -1.2 and above
      // 1.2, whatever the sign of the bound.
      EXPECT_LT(lo, -0.3f * s);
      EXPECT_GT(hi, 0.3f * s);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomBounds,
                         ::testing::Values(BoundCase{"TenZeroFive", {10, 0, 5}},
                                           BoundCase{"NegativeX", {-4, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AddForceTest, WithoutARigidBodyNothingChangesEvenWithRandomDraws) {
  AddForce* a = prop({10, 0, 5}, true, {1, 2, 3}, true, /*withBody=*/false);
  step(2);
  EXPECT_EQ(a->Force, (Vec3{10, 0, 5}));
  EXPECT_EQ(a->TurqueForce, (Vec3{1, 2, 3}));
  EXPECT_TRUE(logged(LogLevel::Warning, "no RigidBody"));
}

}  // namespace
