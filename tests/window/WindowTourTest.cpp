// The scripted tour in the real window on the virtual display: every screenshot must
// show what the player would see at that moment — the menu's buttons, the craft where
// the race camera looks, the clock and the ring counter, the level-complete panel; and in
// the air combat's cockpit view, the target markers on the enemies the cockpit sees. Real
// SDL finger events hold the race's buttons, one finger each.
// Where each thing should be is read from the live game when the picture is taken.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/JetSkiControls.h"
#include "tests/window/ScreenImage.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace rw;
using rw::test::colourDistance;
using rw::test::Image;

namespace {

// What the game says should be in a picture when it is taken.
struct Expected {
  std::vector<Rect> buttons;
  std::vector<std::pair<Rect, Color>> texts;  // where a text is, in its colour
  std::optional<Vec2> craft;
  std::optional<Rect> panel;
  std::optional<std::pair<Vec2, Vec2>> needle;  // the pivot and the tip of the speedometer's needle
};

Rect rectOf(Engine& e, const std::string& name) {
  SceneObject* o = e.findActiveObject(name);
  if (!o) return {};
  auto* r = o->getComponent<UiRect>();
  return r ? r->screenRect() : Rect{};
}

std::pair<Rect, Color> textOf(Engine& e, const std::string& name) {
  SceneObject* o = e.findActiveObject(name);
  auto* t = o ? o->getComponent<UiText>() : nullptr;
  return {rectOf(e, name), t ? t->color : Color::white()};
}

class WindowTour : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    // A folder of this run's own: tours run side by side on a shared machine.
    dir = std::filesystem::temp_directory_path() /
          ("ringwake-window-tour-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::Options options;
    app::Platform platform;
    platform.audio = openSoundDevice();
    ASSERT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
    session = WindowSession::open(engine, WindowOptions{.vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
    ASSERT_TRUE(engine.loadSceneNow("0"));
  }

  Expected expectedFor(const std::string& shot) {
    Expected x;
    if (shot == "menu.png") {
      if (SceneObject* menu = engine.findActiveObject("MainPanel"))
        for (Transform* c : menu->transform().children())
          if (c->object().activeInHierarchy() && c->object().getComponent<UiButton>())
            x.buttons.push_back(c->object().getComponent<UiRect>()->screenRect());
    }
    if (shot == "race.png") {
      if (SceneObject* boat = engine.findObject("Boat"); boat && Camera::main()) {
        Vec3 s = Camera::main()->worldToScreenPoint(boat->transform().position());
        if (s.z > 0) x.craft = Vec2{s.x, s.y};
      }
      x.texts = {textOf(engine, "Clock"), textOf(engine, "RingCounter")};
      if (SceneObject* n = engine.findActiveObject("Needle")) {
        const auto q = n->getComponent<UiRect>()->screenQuad();
        x.needle = {(q[0] + q[2]) * 0.5f, (q[2] + q[3]) * 0.5f};
      }
    }
    if (shot == "complete.png") x.panel = rectOf(engine, "CompletePanel");
    return x;
  }

  Engine engine;
  std::unique_ptr<WindowSession> session;
  std::filesystem::path dir;
  std::map<std::string, Expected> shots;
};

}  // namespace

TEST_F(WindowTour, ScreenshotsShowTheMenuTheCraftTheClockAndTheCompletePanel) {
  std::ostringstream out;
  // 30 frames a second: the same tour in half the frames, which matters on the software
  // renderer of a small CI machine.
  const float dt = 1.f / 30.f;
  app::ScriptRunner runner(engine, dt, out);
  runner.setFrameStep([&] { session->frame(dt); });
  runner.setScreenshot([&](const std::string& file) {
    std::string why;
    if (!session->screenshot(dir / file, why)) return why;
    shots[file] = expectedFor(file);
    return std::string();
  });
  std::ifstream script(RINGWAKE_TOUR_SCRIPT);
  ASSERT_TRUE(script.good());
  ASSERT_EQ(runner.run(script), app::ScriptRunner::kOk) << out.str();

  for (const char* name : {"menu.png", "garage.png", "levels.png", "race.png", "complete.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(shots.count(name));
    Image img;
    ASSERT_TRUE(img.load((dir / name).string()));
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 720);
    EXPECT_GT(img.stats({0, 0, 1280, 720}).spread, 12.0) << "the picture is not a flat colour";
  }

  Image menu;
  ASSERT_TRUE(menu.load((dir / "menu.png").string()));
  const Expected& m = shots["menu.png"];
  ASSERT_GE(m.buttons.size(), 3u) << "the main panel has its buttons";
  for (Rect b : m.buttons) {
    auto inside = menu.stats(b);
    // The button stands out from the backdrop beside it, and carries a light label.
    Rect beside{b.x + b.width * 1.6f, b.y, b.width * 0.5f, b.height};
    if (beside.x + beside.width > 1280) beside.x = b.x - b.width * 1.1f;
    EXPECT_GT(colourDistance(inside, menu.stats(beside)), 15.0)
        << "button at " << b.x << "," << b.y;
    EXPECT_GT(inside.white + inside.spread / 255.0, 0.02) << "a label on the button";
  }

  Image race;
  ASSERT_TRUE(race.load((dir / "race.png").string()));
  const Expected& r = shots["race.png"];
  ASSERT_TRUE(r.craft.has_value()) << "the craft is in front of the race camera";
  Rect craft{r.craft->x - 30, r.craft->y - 30, 60, 60};
  Rect water{r.craft->x < 640 ? r.craft->x + 300 : r.craft->x - 360, r.craft->y - 30, 60, 60};
  EXPECT_GT(colourDistance(race.stats(craft), race.stats(water)), 12.0)
      << "the craft differs from the water beside it";
  // The craft's wake: the foam trail widens behind the craft towards the camera, where the
  // dial covers its middle; its two edges show either side of the dial, lighter than the
  // open water farther out at the same height.
  auto luma = [&](float dx) {
    return race.stats({r.craft->x + dx, r.craft->y - 240, 40, 50}).luma;
  };
  EXPECT_GT((luma(-160) + luma(120)) / 2, (luma(-250) + luma(260)) / 2 + 15.0)
      << "foam behind the craft";
  for (auto [t, ink] : r.texts) {
    ASSERT_GT(t.width, 0.f) << "clock and ring counter are on screen";
    EXPECT_GT(race.stats(t, ink).matching, 0.01) << "text drawn at " << t.x << "," << t.y;
  }
  // The needle is drawn turned as the race turned it: red along it, the dark dial behind it.
  ASSERT_TRUE(r.needle.has_value()) << "the speedometer is on screen";
  auto [pivot, tip] = *r.needle;
  auto box = [](Vec2 at) { return Rect{at.x - 3, at.y - 3, 6, 6}; };
  const auto along = race.stats(box(pivot + (tip - pivot) * 0.6f));
  const auto behind = race.stats(box(pivot - (tip - pivot) * 0.6f));
  EXPECT_GT(along.r - along.b, 60.0) << "the needle's red between the hub and the tip";
  EXPECT_GT(colourDistance(along, behind), 60.0) << "the dial, not the needle, opposite the tip";

  Image complete;
  ASSERT_TRUE(complete.load((dir / "complete.png").string()));
  const Expected& c = shots["complete.png"];
  ASSERT_TRUE(c.panel.has_value());
  ASSERT_GT(c.panel->width, 0.f) << "the level-complete panel is up";
  EXPECT_GT(complete.stats(*c.panel).spread, 8.0) << "the panel shows its content";

  // Renderers sharing a mesh and a material go out as one instanced draw.
  const WindowRunReport report = session->report();
  EXPECT_GT(report.meanTriangles, 0.0);
  EXPECT_GT(report.meanObjectsDrawn, 2.0 * report.meanDrawCalls)
      << report.meanDrawCalls << " draws for " << report.meanObjectsDrawn << " objects";
}

// In the cockpit view the target markers sit where the cockpit camera sees the enemies, not
// where the chase camera (switched off) would have put them.
TEST_F(WindowTour, CockpitMarkersAreProjectedFromTheCockpitCamera) {
  ASSERT_TRUE(engine.loadSceneNow("air-combat"));
  std::ostringstream out;
  const float dt = 1.f / 30.f;
  app::ScriptRunner runner(engine, dt, out);
  runner.setFrameStep([&] { session->frame(dt); });
  runner.setScreenshot([&](const std::string& file) {
    std::string why;
    return session->screenshot(dir / file, why) ? std::string() : why;
  });
  // The first enemies come in ahead after a few seconds; C switches to the cockpit.
  std::istringstream script(
      "{\"seconds\": 5}\n{\"tap\": \"C\"}\n{\"frames\": 3}\n{\"screenshot\": "
      "\"air_cockpit.png\"}\n");
  ASSERT_EQ(runner.run(script), app::ScriptRunner::kOk) << out.str();

  Camera* cockpit = nullptr;
  for (Camera* c : engine.findComponents<Camera>())
    if (c->enabled()) cockpit = c;
  ASSERT_NE(cockpit, nullptr);
  ASSERT_EQ(cockpit->object().name(), "Cockpit") << "C switched to the cockpit view";
  std::vector<Rect> markers;
  for (const GuiCommand& c : GuiSystem::current()->commands())
    if (c.kind == "texture" && c.texture == "target_marker") markers.push_back(c.rect);
  ASSERT_FALSE(markers.empty()) << "an enemy ahead is marked";
  const float h = engine.app().screenSize().y;
  for (Rect m : markers) {
    // Each marker is centred on an enemy as the cockpit camera projects it.
    bool onAnEnemy = false;
    for (SceneObject* e : engine.findAllWithTag("Enemy")) {
      Vec3 s = cockpit->worldToScreenPoint(e->transform().position());
      const float cx = m.x + std::floor(m.width / 2), cy = m.y + std::floor(m.height / 2);
      onAnEnemy |= s.z > 0 && std::fabs(cx - s.x) < 1.f && std::fabs(cy - (h - s.y)) < 1.f;
    }
    EXPECT_TRUE(onAnEnemy) << "marker at " << m.x << "," << m.y;
  }
}

namespace {
// A finger event as a touch screen would put it in SDL's queue (positions 0..1, top-left).
void pushFinger(Uint32 type, SDL_FingerID finger, Vec2 pixels) {
  SDL_Event e{};
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = pixels.x / 1280.f;
  e.tfinger.y = 1.f - pixels.y / 720.f;
  SDL_PushEvent(&e);
}
}  // namespace

// Real SDL finger events reach the race's hold buttons, each finger its own.
TEST_F(WindowTour, TwoFingersOnTheScreenHoldTwoRaceButtons) {
  std::ostringstream out;
  const float dt = 1.f / 30.f;
  app::ScriptRunner runner(engine, dt, out);
  runner.setFrameStep([&] { session->frame(dt); });
  std::istringstream start(
      "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": 1}}\n"
      "{\"load\": 2}\n{\"frames\": 3}\n"
      // The lights are not waited for: the race is let go at once.
      "{\"set\": \"/Player/Boat:JetSkiControls\", \"fields\": {\"StartGame\": true}}\n");
  ASSERT_EQ(runner.run(start), app::ScriptRunner::kOk) << out.str();
  auto* craft = engine.findObject("Boat")->getComponent<JetSkiControls>();
  ASSERT_TRUE(craft->StartGame);
  const Vec2 accelerate = rectOf(engine, "Accelerate").center();
  const Vec2 turnRight = rectOf(engine, "TurnRight").center();
  pushFinger(SDL_FINGERDOWN, 11, accelerate);
  session->frame(dt);
  pushFinger(SDL_FINGERDOWN, 12, turnRight);
  session->frame(dt);
  EXPECT_TRUE(craft->SpeedCheck);
  EXPECT_TRUE(craft->TurnRightCheck);
  for (int i = 0; i < 10; ++i) session->frame(dt);
  EXPECT_TRUE(craft->SpeedCheck) << "a finger held still stays down";
  EXPECT_GT(craft->speed, 0.f);
  pushFinger(SDL_FINGERUP, 11, accelerate);
  session->frame(dt);
  EXPECT_FALSE(craft->SpeedCheck);
  EXPECT_TRUE(craft->TurnRightCheck) << "lifting one finger lets go of only its button";
  pushFinger(SDL_FINGERMOTION, 12, {640, 400});
  session->frame(dt);
  EXPECT_FALSE(craft->TurnRightCheck) << "sliding off the button lets it go";
  pushFinger(SDL_FINGERUP, 12, {640, 400});
  session->frame(dt);
}
