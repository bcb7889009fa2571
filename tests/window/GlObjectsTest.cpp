// The renderer in the real window keeps a flat set of GL objects while the air combat's
// rays are drawn frame after frame: a minute of firing, in simulated time on a small
// window so it stays cheap on the software renderer.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/EngineSetup.h"
#include "platform/backend/GlRenderer.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Log.h"
#include "platform/render/LineDrawer.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/WeaponController.h"

using namespace rw;

namespace {

bool raysDrawn(Engine& e) {
  for (LineDrawer* l : e.findComponents<LineDrawer>())
    if (l->enabled() && l->positionCount() >= 2) return true;
  return false;
}

TEST(GlObjects, StayFlatOverAMinuteOfFiringInAirCombat) {
  if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
  LogRecord::instance().setEcho(false);
  Engine engine;
  std::string why;
  app::Options options;
  options.screen = {320, 180};
  ASSERT_TRUE(app::setUpEngine(engine, options, why)) << why;
  auto session = WindowSession::open(
      engine, WindowOptions{.width = 320, .height = 180, .vsync = false, .frameCap = 0}, why);
  ASSERT_NE(session, nullptr) << why;
  ASSERT_TRUE(engine.loadSceneNow("air-combat"));
  SceneObject* player = engine.findObject("Player");
  ASSERT_NE(player, nullptr);
  auto* weapons = player->getComponent<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  weapons->CurrentWeapon = 1;  // the ray gun
  // Enemies shoot back; the player must last the minute to keep firing.
  if (auto* health = player->getComponent<DamageManager>()) health->HP = 1000000;

  const float dt = 1.f / 20.f;
  auto fire = [&](float seconds) {
    int withRays = 0, frames = 0;
    for (; frames < static_cast<int>(seconds / dt); ++frames) {
      engine.input().feedMouseButton(0, true);
      ASSERT_TRUE(session->frame(dt));
      withRays += raysDrawn(engine);
    }
    EXPECT_GT(withRays, frames / 2) << "rays were drawn in most frames";
  };
  // The first seconds make what every later frame reuses (meshes, pictures, the font, the
  // first explosion's mesh).
  fire(10);
  const GlObjectCounts start = countGlObjects();
  EXPECT_GT(start.buffers, 0);
  for (int block = 0; block < 6; ++block) {
    fire(10);
    const GlObjectCounts now = countGlObjects();
    std::printf("after %d s: %d buffers, %d vertex arrays, %d textures\n", 10 + 10 * (block + 1),
                now.buffers, now.vertexArrays, now.textures);
    SCOPED_TRACE(testing::Message() << "after " << 10 + 10 * (block + 1) << " s of firing");
    EXPECT_EQ(now.buffers, start.buffers);
    EXPECT_EQ(now.vertexArrays, start.vertexArrays);
    EXPECT_EQ(now.textures, start.textures);
  }
}

}  // namespace
