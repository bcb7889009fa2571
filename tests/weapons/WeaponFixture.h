// A small air-combat world for the weapon tests: an engine with physics and audio,
// an empty shot template, and helpers to build armed aircraft.
#pragma once

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/WeaponController.h"
#include "platform/weapons/WeaponsModule.h"

namespace rw::test {

class WeaponFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerWeaponsTypes(); }
  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
    installPhysics(engine);
    installAudio(engine);
    shot = std::make_shared<CodeTemplate>("Shot", [](Engine& e) { return e.createObject("Shot"); });
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  // An aircraft with one launcher per entry of `rates` (seconds between shots).
  SceneObject* aircraft(const std::string& name, std::vector<float> rates) {
    auto* o = engine.createObject(name);
    for (size_t i = 0; i < rates.size(); ++i) {
      auto* gun = engine.createObject(name + "Gun" + std::to_string(i), o);
      auto* l = gun->addComponent<WeaponLauncher>();
      l->Missile = shot;
      l->FireRate = rates[i];
    }
    o->addComponent<WeaponController>();
    return o;
  }
  int shotsInScene() const {
    int n = 0;
    for (auto* r : engine.roots()) n += r->name() == "Shot" && !r->destroying();
    return n;
  }
  void frames(int n) { engine.runFrames(n, dt); }

  Engine engine;
  std::shared_ptr<CodeTemplate> shot;
  const float dt = 1.f / 50.f;  // one physics step per frame
};

}  // namespace rw::test
