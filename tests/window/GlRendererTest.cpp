// The renderer in the real window: it keeps a flat set of GL objects while the air
// combat's rays are drawn frame after frame (a minute of firing, in simulated time on a
// small window so it stays cheap on the software renderer), and it blends see-through
// surfaces farthest first.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/EngineSetup.h"
#include "platform/backend/GlRenderer.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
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
  // first explosion's mesh, the first enemy missile's).
  fire(20);
  const GlObjectCounts start = countGlObjects();
  EXPECT_GT(start.buffers, 0);
  for (int block = 0; block < 6; ++block) {
    fire(10);
    const GlObjectCounts now = countGlObjects();
    std::printf("after %d s: %d buffers, %d vertex arrays, %d textures\n", 20 + 10 * (block + 1),
                now.buffers, now.vertexArrays, now.textures);
    SCOPED_TRACE(testing::Message() << "after " << 20 + 10 * (block + 1) << " s of firing");
    EXPECT_EQ(now.buffers, start.buffers);
    EXPECT_EQ(now.vertexArrays, start.vertexArrays);
    EXPECT_EQ(now.textures, start.textures);
  }
}

// Two see-through panels, red in front of blue, half opaque each, over a black sky: drawn
// farthest first the middle of the picture is half red and a quarter blue. Each panel's
// material is made first in one of the two scenes, so neither the order the materials were
// made in nor where they sit in memory can pass for the right order.
TEST(GlRenderer, SeeThroughSurfacesBlendFarthestFirst) {
  if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
  LogRecord::instance().setEcho(false);
  const auto shot = std::filesystem::temp_directory_path() /
                    ("ringwake-see-through-" + std::to_string(::getpid()) + ".png");
  for (bool redMadeFirst : {true, false}) {
    SCOPED_TRACE(redMadeFirst ? "red made first" : "blue made first");
    Engine engine;
    std::string why;
    app::Options options;
    options.screen = {64, 64};
    ASSERT_TRUE(app::setUpEngine(engine, options, why)) << why;
    auto session = WindowSession::open(
        engine, WindowOptions{.width = 64, .height = 64, .vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
    auto* camera = engine.createObject("Camera")->addComponent<Camera>();
    camera->background = Color::black();
    auto panel = MeshBuilder::planeGrid("panel", 4, 4, 1, 1);  // one face, turned to the camera
    auto seeThrough = [](const char* name, Color c) {
      auto m = std::make_shared<Material>(name);
      m->shading = Shading::Unlit;
      m->color = c;
      return m;
    };
    std::shared_ptr<Material> red, blue;
    if (redMadeFirst) red = seeThrough("red", {1, 0, 0, 0.5f});
    blue = seeThrough("blue", {0, 0, 1, 0.5f});
    if (!redMadeFirst) red = seeThrough("red", {1, 0, 0, 0.5f});
    for (auto [z, material] : {std::pair{5.f, red}, std::pair{10.f, blue}}) {
      SceneObject* o = engine.createObject(material->name());
      o->transform().setPosition({0, 0, z});
      o->transform().setRotation(Quat::euler(-90, 0, 0));
      auto* r = o->addComponent<MeshRenderer>();
      r->mesh = panel;
      r->sharedMaterial = material;
    }
    ASSERT_TRUE(session->frame(1.f / 60));
    ASSERT_TRUE(session->screenshot(shot, why)) << why;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    const unsigned char* mid = px + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
    EXPECT_NEAR(mid[0], 128, 12) << "the near red over the rest";
    EXPECT_NEAR(mid[2], 64, 12) << "the far blue under it";
    stbi_image_free(px);
  }
  std::filesystem::remove(shot);
}

}  // namespace
