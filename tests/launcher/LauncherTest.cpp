/*
 * Checks the path from a held fire button to projectiles in the physics world. Pointer events go
 * to the button, its PointerButton drives the RocketLauncher, and the launcher copies a template
 * that the test supplies. Copies carry a tag, by which tests count them and find their bodies.
 * Some tests call the launcher directly, to look at a shot without the button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "race/PointerButton.h"
#include "race/RaceModule.h"
#include "race/RocketLauncher.h"

using namespace rw;

namespace {

constexpr float kBulletMass = 0.5f;

// Weightless projectiles with no drag, tagged so the test can count and read them. Their
// colliders are triggers so rounds made on the same spot do not shove each other apart.
std::shared_ptr<Template> projectile(const std::string& name, bool withBody) {
  // The name and flag are captured by value because the template outlives this call and runs the
  // lambda later, when a copy is made.
  return std::make_shared<CodeTemplate>(name, [name, withBody](Engine& e) {
    SceneObject* o = e.createObject(name);
    o->setTag(name);
    // Without a body the copy can still be counted but not pushed, which the broken setup test
    // relies on.
    if (withBody) {
      auto* body = o->addComponent<RigidBody>();
      body->mass = kBulletMass;
      body->useGravity = false;
      body->drag = 0;
      auto* shape = o->addComponent<SphereCollider>();
      shape->radius = 0.05f;
      shape->isTrigger = true;
    }
    return o;
  });
}

class LauncherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  Engine engine;
  // Physics and UI are installed by member initialisers, so both must stay declared after engine.
  PhysicsWorld& world = installPhysics(engine);
  UiSystem& ui = installUi(engine);
  SceneObject* craft = nullptr;
  SceneObject* rocketMuzzle = nullptr;
  SceneObject* bulletMuzzle = nullptr;
  RocketLauncher* launcher = nullptr;
  SceneObject* fireButton = nullptr;
  PointerButton* trigger = nullptr;

  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
    engine.beginBuild();
    craft = engine.createObject("Craft");
    // The rocket muzzle looks along +x; the bullet muzzle sits elsewhere and looks along +z,
    // so a bullet shows both where it was made and which axis pushed it.
    rocketMuzzle = engine.createObject("RocketMuzzle", craft);
    rocketMuzzle->transform().setPosition({0, 1, 2});
    rocketMuzzle->transform().setEulerAngles({0, 90, 0});
    bulletMuzzle = engine.createObject("BulletMuzzle", craft);
    bulletMuzzle->transform().setPosition({3, 0, 0});
    launcher = craft->addComponent<RocketLauncher>();
    launcher->heliFirePosition = rocketMuzzle;
    launcher->BulletPos = bulletMuzzle;
    launcher->bullet = projectile("Bullet", true);
    launcher->rocket = projectile("Rocket", true);
    fireButton = engine.createObject("FireButton");
    fireButton->addComponent<UiButton>();
    trigger = fireButton->addComponent<PointerButton>();
    // The link the button fires through; the broken setup test cuts it to see what a press does
    // without a launcher.
    trigger->rl = launcher;
    engine.endBuild();
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  size_t count(const std::string& tag) const { return engine.findAllWithTag(tag).size(); }
  // Sends the event straight to the button object, so the button needs no place on a screen.
  void press() { uiPointerEvent(engine, *fireButton, PointerEventKind::Down); }
  void release() { uiPointerEvent(engine, *fireButton, PointerEventKind::Up); }
};

TEST_F(LauncherTest, HeldButtonFiresOneBulletPerFrameAndStopsTheFrameAfterRelease) {
  const float dt = 1.f / 60.f;
  // A frame before the press shows that nothing fires by itself.
  engine.frame(dt);
  EXPECT_EQ(count("Bullet"), 0u);
  press();
  std::vector<size_t> perFrame;
  for (int i = 0; i < 5; ++i) {
    engine.frame(dt);
    // Counting after each frame catches a skipped frame or a double shot that a final total of
    // five could hide.
    perFrame.push_back(count("Bullet"));
  }
  EXPECT_EQ(perFrame, (std::vector<size_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(trigger->MoveForward);
  release();
  // Three frames give a button that kept firing time to show itself; the total has to stay at
  // five.
  engine.runFrames(3, dt);
  EXPECT_FALSE(trigger->MoveForward);
  EXPECT_EQ(count("Bullet"), 5u);
}

struct RateCase {
  int fps;
};

class FireRate : public LauncherTest, public ::testing::WithParamInterface<RateCase> {};

// Fire follows frames and not the clock: the same second gives 60 bullets at 60 fps and 30 at 30
// fps.
TEST_P(FireRate, OneSecondHeldFiresOneBulletPerRenderedFrame) {
  const int fps = GetParam().fps;
  press();
  engine.runFrames(fps, 1.f / float(fps));
  EXPECT_EQ(count("Bullet"), size_t(fps));
}

INSTANTIATE_TEST_SUITE_P(Rates, FireRate, ::testing::Values(RateCase{60}, RateCase{30}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

struct StepCase {
  float step;
};

class BulletImpulse : public LauncherTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BulletImpulse, EachBulletGetsFiveThousandTimesTheStepAlongTheRocketMuzzleAxis) {
  const float step = GetParam().step;
  // Set before the first shot, since the push a bullet gets depends on the step.
  engine.time().fixedDeltaTime = step;
  press();
  engine.runFrames(3, 1.f / 60.f);
  release();
  // A frame of 1/60 s is shorter than a step of 0.02 s, so a frame can pass without a physics
  // step. These extra frames let the last bullet's push take effect before its speed is read.
  engine.runFrames(3, 1.f / 60.f);
  auto bullets = engine.findAllWithTag("Bullet");
  // Stops the test here on a wrong count; with no bullets the loop below would check nothing and
  // pass.
  ASSERT_EQ(bullets.size(), 3u);
  // Force times step over mass: 5000 × 0.02 / 0.5 = 200 m/s, and 100 m/s for the 0.01 s step.
  const float speed = RocketLauncher::kBulletForce * step / kBulletMass;
  for (SceneObject* b : bullets) {
    const Vec3 v = b->getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.x, speed, speed * 1e-3f) << "pushed along the rocket muzzle's forward (+x)";
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    EXPECT_NEAR(v.z, 0.f, 1e-3f);
    // Made at the bullet muzzle: still on its y and z, and never behind it along x.
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(p.y, 0.f, 1e-3f);
    EXPECT_NEAR(p.z, 0.f, 1e-3f);
    // Bullets have flown for different times, so x has a lower bound only.
    EXPECT_GE(p.x, 3.f - 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, BulletImpulse, ::testing::Values(StepCase{0.02f}, StepCase{0.01f}),
                         [](const auto& info) {
                           // Rounded to whole milliseconds, which gives names such as Step20ms; a
                           // decimal point is not allowed in a test name.
                           return "Step" + std::to_string(std::lround(info.param.step * 1000)) +
                                  "ms";
                         });

TEST_F(LauncherTest, RocketIsPlacedAtTheRocketMuzzleWithNoForce) {
  launcher->Missile_shot();
  // Ten frames span several physics steps, so a push or gravity would have moved the rocket off
  // the muzzle by now.
  engine.runFrames(10, 1.f / 60.f);
  auto rockets = engine.findAllWithTag("Rocket");
  ASSERT_EQ(rockets.size(), 1u);
  SceneObject* r = rockets[0];
  const Vec3 p = r->transform().position();
  EXPECT_NEAR(Vec3::distance(p, {0, 1, 2}), 0.f, 1e-4f);
  EXPECT_NEAR(Quat::angle(r->transform().rotation(), rocketMuzzle->transform().rotation()), 0.f,
              0.01f);
  EXPECT_NEAR(r->getComponent<RigidBody>()->velocity().length(), 0.f, 1e-5f);
  EXPECT_EQ(count("Bullet"), 0u);
}

TEST_F(LauncherTest, BrokenSetupsWarnAndKeepTheGameRunning) {
  launcher->bullet = projectile("Bullet", false);
  launcher->Bullet_shots();
  EXPECT_EQ(count("Bullet"), 1u) << "the copy is made, only the push is missing";
  // From here neither template exists, so the two calls below must return without making a copy,
  // and the count stays at the one bullet from before.
  launcher->bullet.reset();
  launcher->rocket.reset();
  launcher->Bullet_shots();
  launcher->Missile_shot();
  // With its launcher gone, the button is held for four frames, enough to tell a warning per press
  // from one per frame.
  trigger->rl.reset();
  press();
  engine.runFrames(4, 1.f / 60.f);
  EXPECT_EQ(count("Bullet"), 1u);
  int noLauncherWarnings = 0;
  for (const auto& e : LogRecord::instance().entries())
    if (e.level == LogLevel::Warning && e.text.find("no rocketLauncher") != std::string::npos)
      ++noLauncherWarnings;
  EXPECT_EQ(noLauncherWarnings, 1) << "once per press, not once per frame";
  bool noRigidBody = false, noTemplate = false;
  for (const auto& e : LogRecord::instance().entries()) {
    noRigidBody |= e.text.find("has no RigidBody") != std::string::npos;
    noTemplate |= e.text.find("no bullet template") != std::string::npos;
  }
  EXPECT_TRUE(noRigidBody);
  EXPECT_TRUE(noTemplate);
}

}  // namespace
