// The smallest air-combat world: an engine with physics, audio, rendering (headless) and
// the immediate-mode GUI on a 1280 x 720 screen, stepped one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include "aircombat/AirCombatModule.h"
#include "aircombat/FlightSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Gui.h"

namespace rw::test {

class AirFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAirCombatTypes(); }
  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
    installPhysics(engine);
    installAudio(engine);
    installRender(engine);
    installGui(engine);
    Gui::skin = nullptr;
    Gui::color = Color::white();
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  void screen(float w, float h) { engine.app().setScreenSize({w, h}); }
  void frames(int n = 1) { engine.runFrames(n, dt); }

  // An aircraft with a weightless body so only the flight model moves it.
  FlightSystem* plane(const std::string& name = "Plane", Vec3 at = {},
                      Quat rot = Quat::identity()) {
    auto* o = engine.createObject(name);
    o->transform().setPositionAndRotation(at, rot);
    auto* body = o->addComponent<RigidBody>();
    body->useGravity = false;
    return o->addComponent<FlightSystem>();
  }
  // A camera object; tagged "MainCamera" when `main`.
  Camera* camera(const std::string& name, SceneObject* parent = nullptr, bool main = false) {
    auto* o = engine.createObject(name, parent);
    if (main) o->setTag("MainCamera");
    return o->addComponent<Camera>();
  }
  const std::vector<GuiCommand>& gui() const { return GuiSystem::current()->commands(); }
  const GuiCommand* guiText(const std::string& text) const {
    for (auto& c : gui())
      if (c.text == text) return &c;
    return nullptr;
  }
  // Presses and releases the mouse at a GUI point (origin top-left), one frame each.
  void click(Vec2 guiPoint) {
    float h = engine.app().screenSize().y;
    engine.input().feedMousePosition({guiPoint.x, h - guiPoint.y});
    engine.input().feedMouseButton(0, true);
    frames(1);
    engine.input().feedMouseButton(0, false);
    frames(1);
  }
  void touches(std::vector<Touch> t) { engine.input().feedTouches(std::move(t)); }

  Engine engine;
  const float dt = 1.f / 50.f;
};

inline Touch touch(int id, float x, float y, TouchPhase phase) {
  Touch t;
  t.fingerId = id;
  t.position = {x, y};
  t.phase = phase;
  return t;
}

}  // namespace rw::test
