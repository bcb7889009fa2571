// The smallest race scene the driving and camera tests need, built in code: a root
// whose first child is the craft Boat (tagged Player, rigid body, its visible model as
// first child, its hull colliders two levels below it), a camera with SmoothFollow,
// a quit panel, and a wall behind the craft whose parent is tagged Boundary.
#pragma once

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "race/JetSkiControls.h"
#include "race/RaceModule.h"
#include "race/SmoothFollow.h"

namespace rw::test {

constexpr float kStep = 0.02f;

class CraftFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  Engine engine;
  JetSkiControls* craft = nullptr;
  SceneObject* boat = nullptr;
  SceneObject* quitPanel = nullptr;
  SceneObject* camera = nullptr;
  std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("Button");

  void SetUp() override {
    LogRecord::instance().setEcho(false);
    installPhysics(engine);
    installAudio(engine);
    MenuManagerState::CurrentLevel = 1;  // no hint cards: the lights start at once
    engine.registerScene({scenes::Race, "craft-test",
                          [this](std::string&) { return [this](Engine& e) { build(e); }; }});
    ASSERT_TRUE(engine.loadSceneNow("craft-test"));
  }
  void TearDown() override { MenuManagerState::CurrentLevel = 0; }

  void build(Engine& e) {
    SceneObject* root = e.createObject("CraftRoot");
    boat = e.createObject("Boat", root);
    boat->setTag("Player");
    auto* body = boat->addComponent<RigidBody>();
    body->useGravity = false;
    body->constraints = kFreezeRotation | kFreezePositionY;
    e.createObject("Model", boat);
    SceneObject* hull = e.createObject("Hull", boat);
    auto* box = e.createObject("HullCollider", hull)->addComponent<BoxCollider>();
    box->size = {1.2f, 1.f, 3.f};
    craft = boat->addComponent<JetSkiControls>();
    craft->Button = click;

    SceneObject* clicks = e.createObject("ButtonClick");
    clicks->addComponent<AudioSource>();
    craft->ButtonClick = clicks;
    quitPanel = e.createObject("QuitPanel");
    quitPanel->setActive(false);
    craft->QuitPanel = quitPanel;

    camera = e.createObject("MainCamera");
    camera->setTag("MainCamera");
    camera->addComponent<Camera>();
    camera->addComponent<SmoothFollow>()->target = &boat->transform();

    SceneObject* walls = e.createObject("Walls");
    walls->setTag("Boundary");
    SceneObject* wall = e.createObject("WallBehind", walls);
    wall->transform().setPosition({0, 0, -12});
    wall->addComponent<BoxCollider>()->size = {40, 6, 2};
  }

  // Runs until onStart has run, then lets the craft drive as if the lights had gone out.
  void startRace() {
    engine.frame(kStep);
    craft->StartGame = true;
    craft->LightsCheck = false;
  }
  void steps(int n) { engine.runFrames(n, kStep); }
  void setTilt(int32_t mode) { engine.prefs().setInt(prefkeys::TiltCont, mode); }
  float yaw() const { return boat->transform().eulerAngles().y; }
  // The visible model's roll about its forward axis, signed, degrees.
  float modelRoll() const {
    float z = craft->child0->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

}  // namespace rw::test
