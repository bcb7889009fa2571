// The race's looks that code carries: each level's sky given to the race camera.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "race/LevelSky.h"
#include "race/RaceModule.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

TEST(LevelSkyTest, GivesTheMainCameraItsSkyColour) {
  registerRaceTypes();
  LogRecord::instance().setEcho(false);
  Engine engine;
  SceneObject* cam = engine.createObject("MainCamera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  auto* sky = engine.createObject("Sun")->addComponent<LevelSky>();
  sky->background = Color{0.9f, 0.5f, 0.4f, 1};
  engine.frame(kDt);
  EXPECT_EQ(camera->background.r, 0.9f);
  EXPECT_EQ(camera->background.g, 0.5f);
  EXPECT_EQ(camera->background.b, 0.4f);
}

}  // namespace
}  // namespace rw::test
