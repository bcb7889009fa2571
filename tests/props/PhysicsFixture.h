// A real physics world stepped in whole 0.02 s steps, one frame per step, plus helpers
// to build small bodies and read back the log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "props/PropsModule.h"

namespace rw::test {

constexpr float kStep = 0.02f;

class PhysicsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerPropsTypes(); }
  Engine engine;
  PhysicsWorld& world = installPhysics(engine);

  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
    engine.time().fixedDeltaTime = kStep;
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  // One frame that runs exactly one physics step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }

  // A weightless ball: no gravity and no drag, so only what the game does moves it.
  RigidBody* ball(const std::string& name, Vec3 position, float mass, float radius = 0.5f,
                  SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject(name, parent);
    o->transform().setPosition(position);
    auto* body = o->addComponent<RigidBody>();
    body->mass = mass;
    body->useGravity = false;
    body->drag = 0;
    body->angularDrag = 0;
    o->addComponent<SphereCollider>()->radius = radius;
    return body;
  }

  static bool logged(LogLevel level, const std::string& part) {
    for (const auto& e : LogRecord::instance().entries())
      if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace rw::test
