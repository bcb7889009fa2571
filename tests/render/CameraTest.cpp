/*
 * Checks the camera's mapping between world and screen, and the rules that pick the main and the
 * current camera. Screen points are in pixels from the bottom left, with the distance along the
 * view direction as z. The mapping depends on the screen size held by the engine's app services,
 * the camera's viewport and field of view, and its object's transform, so the tests set those and
 * compare points. Camera selection is static and follows tags, activity and the enabled flag as
 * they change.
 */
#include <gtest/gtest.h>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"

using namespace rw;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRenderTypes(); }
  Engine engine;
  SceneObject* eye = engine.createObject("Eye");
  Camera* camera = eye->addComponent<Camera>();

  // The size lives in the app services, not in the camera, so the next projection picks it up
  // without a call to the camera.
  void setScreen(float w, float h) { engine.app().setScreenSize({w, h}); }
};

TEST_F(CameraTest, ProjectionTable) {
  struct Case {
    const char* what;
    Vec2 screen;
    Vec3 camPos, camEuler, world;
    Vec3 want;  // x, y pixels from bottom-left; z distance in front
  };
  // With a 90 degree vertical field of view, a point at height d at distance d sits on
  // the top edge; horizontally the edge is at aspect * d.
  const Case cases[] = {
      {"ahead", {1280, 720}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"odd width", {1281, 721}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640.5f, 360.5f, 10}},
      {"top edge", {1280, 720}, {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {640, 720, 10}},
      {"right edge",
       {1280, 720},
       {0, 0, 0},
       {0, 0, 0},
       {10 * 1280.f / 720.f, 0, 10},
       {1280, 360, 10}},
      {"up right",
       {1280, 720},
       {0, 0, 0},
       {0, 0, 0},
       {2, 2.5f, 10},
       {640 + 0.2f * 360, 360 + 0.25f * 360, 10}},
      {"moved camera", {1280, 720}, {5, 1, -3}, {0, 0, 0}, {5, 1, 7}, {640, 360, 10}},
      {"turned right", {1280, 720}, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {640, 360, 10}},
      {"turned, left of view",
       {1280, 720},
       {0, 0, 0},
       {0, 90, 0},
       {10, 0, 2},
       {640 - 0.2f * 360, 360, 10}},
  };
  // At 90 degrees the tangent of the half angle is 1, so on a 720 pixel high screen one unit of
  // slope is 360 pixels. The point {2, 2.5, 10} has slopes 0.2 and 0.25 and lands at 640 + 72 =
  // 712, 360 + 90 = 450.
  camera->fieldOfView = 90.f;
  for (const Case& c : cases) {
    setScreen(c.screen.x, c.screen.y);
    eye->transform().setPosition(c.camPos);
    eye->transform().setEulerAngles(c.camEuler);
    Vec3 s = camera->worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.want.x, 1e-2f) << c.what;
    EXPECT_NEAR(s.y, c.want.y, 1e-2f) << c.what;
    EXPECT_NEAR(s.z, c.want.z, 1e-4f) << c.what;
  }
}

TEST_F(CameraTest, PointBehindGivesNegativeDistance) {
  // The sign of z is what tells a point behind from one in front; turning the camera round makes
  // the same point positive.
  EXPECT_NEAR(camera->worldToScreenPoint({0, 0, -7}).z, -7.f, 1e-5f);
  eye->transform().setEulerAngles({0, 180, 0});
  EXPECT_NEAR(camera->worldToScreenPoint({0, 0, -7}).z, 7.f, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
  setScreen(1281, 719);
  camera->fieldOfView = 47.f;
  eye->transform().setPosition({3, -2, 8});
  // All three angles are non-zero, so an inverse that applied the rotations in another order would
  // miss the points.
  eye->transform().setEulerAngles({12, 250, 5});
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{10, 4, -20}, Vec3{-30, 2, 40}}) {
    Vec3 s = camera->worldToScreenPoint(p);
    Vec3 back = camera->screenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
  }
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoint) {
  eye->transform().setEulerAngles({0, 30, 0});
  // The z of 25 is a depth along the view direction, not a length along the ray, so only
  // directions are compared below.
  Vec3 target = camera->screenToWorldPoint({100, 600, 25});
  Ray r = camera->screenPointToRay({100, 600});
  EXPECT_NEAR(r.direction.length(), 1.f, 1e-5f);
  Vec3 toTarget = (target - r.origin).normalized();
  EXPECT_NEAR(Vec3::dot(toTarget, r.direction), 1.f, 1e-5f);
  // The ray starts on the near plane rather than at the camera's position.
  EXPECT_NEAR(camera->worldToScreenPoint(r.origin).z, camera->nearClip, 1e-4f);
}

TEST_F(CameraTest, ViewportUsesItsPartOfTheScreen) {
  camera->viewport = {0.5f, 0, 0.5f, 1};
  Vec3 s = camera->worldToScreenPoint({0, 0, 10});
  // The right half spans 640 to 1280, so its centre is at 640 + 320 = 960. The aspect is that of
  // the half as well, not of the whole screen.
  EXPECT_NEAR(s.x, 960.f, 1e-3f);
  EXPECT_NEAR(camera->aspect(), 640.f / 720.f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_EQ(Camera::main(), nullptr);  // untagged
  SceneObject* a = engine.createObject("A");
  auto* disabled = a->addComponent<Camera>();
  disabled->setEnabled(false);
  a->setTag("MainCamera");
  SceneObject* b = engine.createObject("B");
  auto* second = b->addComponent<Camera>();
  b->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  disabled->setEnabled(true);
  // Enabled last, yet it comes first: the order in which cameras were enabled does not count. The
  // steps after this rule out one candidate at a time, by activity and then by tag.
  EXPECT_EQ(Camera::main(), disabled);
  a->setActive(false);
  EXPECT_EQ(Camera::main(), second);
  b->setTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CurrentIsTheRenderingCameraElseMain) {
  auto& render = installRender(engine);
  eye->setTag("MainCamera");
  EXPECT_EQ(Camera::current(), camera);
  SceneObject* other = engine.createObject("Cockpit");
  auto* cockpit = other->addComponent<Camera>();
  render.setRenderingCamera(cockpit);
  EXPECT_EQ(Camera::current(), cockpit);
  // Destroying the rendering camera must also clear the render system's hold on it; current() then
  // falls back to the main camera with no further call.
  engine.destroyImmediate(other);
  EXPECT_EQ(Camera::current(), camera);
}

}  // namespace
