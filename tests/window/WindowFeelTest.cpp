// The race's feel in the real window on the virtual display, checked in its screenshots:
// a second after each ring of two courses the next ring is on screen, clear of the
// interface, and drawn glowing; the panels dim everything of the race beneath them; the
// level-complete medal clears the banner and the last course's panel has no hole; the
// sun's glare leaves the turn buttons as they are; the sun's glitter lies on the water as
// a broad path from its reflection towards the horizon; a full-screen ad picked up in the
// menu stays over the race scene once it has loaded; settings open on their first tab,
// marked.
//
// The races run without drawing; only the moments checked are drawn, which keeps the
// test short on the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "platform/ads/AdPlacement.h"
#include "platform/ads/OfflineAds.h"
#include "platform/backend/AdOverlay.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "race/CourseMarks.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "tests/window/ScreenImage.h"

using namespace rw;
using rw::test::colourDistance;
using rw::test::Image;

namespace {

constexpr float kDt = 1.f / 60.f;

class WindowFeel : public ::testing::Test {
 protected:
  void open(bool adsStayUntilClosed) {
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    LogRecord::instance().setEcho(false);
    savedAds_ = offlineAdsSettings();
    dir = std::filesystem::temp_directory_path() / "ringwake-window-feel";
    std::filesystem::create_directories(dir);
    std::string why;
    app::Platform platform;
    platform.adsStayUntilClosed = adsStayUntilClosed;
    ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, why, std::move(platform))) << why;
    session = WindowSession::open(engine, WindowOptions{.vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
  }
  void TearDown() override {
    offlineAdsSettings() = savedAds_;
    MenuManagerState::CurrentLevel = 0;
    MenuManagerState::CurrentRings = 0;
  }

  void race(int level) {
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
    HurdleContState::RingsPassed = 0;
    craft = engine.findComponent<JetSkiControls>();
    ASSERT_NE(craft, nullptr);
    craft->object().getComponent<RaceBot>()->setEnabled(true);
    engine.frame(kDt);
  }
  // Game time without drawing; the first course's hint cards are tapped away on the way.
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      const bool hinting = craft && !craft->StartGame && MenuManagerState::CurrentLevel == 0;
      engine.input().feedMouseButton(0, hinting && i % 2 == 0);
      engine.frame(kDt);
    }
    engine.input().feedMouseButton(0, false);
  }
  Image shot(const std::string& name) {
    std::string why;
    Image img;
    EXPECT_TRUE(session->screenshot(dir / name, why)) << why;
    EXPECT_TRUE(img.load((dir / name).string())) << name;
    return img;
  }
  Rect rectOf(const std::string& name) {
    SceneObject* o = engine.findActiveObject(name);
    auto* r = o ? o->getComponent<UiRect>() : nullptr;
    EXPECT_NE(r, nullptr) << name;
    return r ? r->screenRect() : Rect{};
  }
  static Rect inner(Rect r, float share) {
    const float dx = r.width * (1 - share) / 2, dy = r.height * (1 - share) / 2;
    return {r.x + dx, r.y + dy, r.width * share, r.height * share};
  }
  // The pictures of the race interface that hide the water behind them.
  std::vector<Rect> plates() {
    std::vector<Rect> out;
    std::vector<SceneObject*> pending{engine.findObject("Canvas")};
    while (!pending.empty()) {
      SceneObject* o = pending.back();
      pending.pop_back();
      if (!o || !o->activeInHierarchy()) continue;
      auto* image = o->getComponent<UiImage>();
      if (image && o->getComponent<UiRect>()) {
        const Rect r = o->getComponent<UiRect>()->screenRect();
        if (r.width * r.height < 1280 * 720 / 2) out.push_back(r);
      }
      for (Transform* c : o->transform().children()) pending.push_back(&c->object());
    }
    return out;
  }
  void click(const std::string& element) {
    SceneObject* o = engine.findActiveObject(element);
    ASSERT_NE(o, nullptr) << element;
    const Vec2 at = o->getComponent<UiRect>()->screenRect().center();
    // The pointer moves there first, as a real mouse would.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<int>(at.x);
    move.motion.y = static_cast<int>(720 - at.y);
    SDL_PushEvent(&move);
    session->frame(kDt);
    for (bool down : {true, false}) {
      SDL_Event ev{};
      ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = static_cast<int>(at.x);
      ev.button.y = static_cast<int>(720 - at.y);
      SDL_PushEvent(&ev);
      session->frame(kDt);
    }
    session->frame(kDt);
  }

  Engine engine;
  std::unique_ptr<WindowSession> session;
  std::filesystem::path dir;
  JetSkiControls* craft = nullptr;

 private:
  OfflineAdsSettings savedAds_;
};

TEST_F(WindowFeel, ASecondAfterEachRingTheNextIsOnScreenClearOfTheInterfaceAndGlowing) {
  open(false);
  int checked = 0;
  for (int level : {0, 1}) {
    race(level);
    int counted = 0;
    for (int frame = 0; frame < 60 * 60 && !craft->MissionAccomplished; ++frame) {
      run(kDt);
      if (HurdleContState::RingsPassed == counted) continue;
      counted = HurdleContState::RingsPassed;
      run(1.f);
      CourseMark mark;
      ASSERT_TRUE(nextCourseMark(engine, mark));
      const std::string name = "level" + std::to_string(level) + "_ring" + std::to_string(counted);
      SCOPED_TRACE(name);
      const Image img = shot(name + ".png");
      const Vec3 s = Camera::main()->worldToScreenPoint(mark.transform->position());
      ASSERT_GT(s.z, 0.f) << "in front of the camera";
      EXPECT_TRUE(s.x > 40 && s.x < 1240 && s.y > 40 && s.y < 680)
          << "on screen at " << s.x << ", " << s.y;
      for (const Rect& r : plates())
        EXPECT_FALSE(r.contains({s.x, s.y})) << "under the interface at " << r.x << ", " << r.y;
      if (!mark.isGate) {
        // The hoop and its glow, drawn where the ring is, against the water beside it.
        const float reach = std::max(6.f, 4.f * 720 / (2 * 0.577f * s.z));
        const Rect ring{s.x - reach, s.y - reach, 2 * reach, 2 * reach};
        const Rect water{s.x + (s.x < 640 ? 3 : -5) * reach, s.y - reach, 2 * reach, 2 * reach};
        EXPECT_GT(colourDistance(img.stats(ring), img.stats(water)), 25.0);
      }
      ++checked;
    }
    ASSERT_TRUE(craft->MissionAccomplished);
  }
  EXPECT_EQ(checked, static_cast<int>(courseRings(0).size() + courseRings(1).size()));
}

TEST_F(WindowFeel, PanelsDimTheRaceBeneathTheMedalClearsTheBannerAndTheGlareLeavesTheButtons) {
  open(false);
  race(1);
  run(4.6f);
  const Image racing = shot("racing.png");
  const Rect lights = rectOf("LightBar"), dial = rectOf("Speedometer");
  const Rect turn = inner(rectOf("TurnLeft"), 0.5f);
  // The quit dialog and the pause panel each dim the lights and the dial under them.
  engine.input().feedKey(Key::Escape, true);
  run(kDt * 3);
  engine.input().feedKey(Key::Escape, false);
  ASSERT_TRUE(engine.findObject("QuitPanel")->activeSelf());
  const Image quit = shot("quit.png");
  EXPECT_LT(quit.stats(lights).luma, 0.8 * racing.stats(lights).luma);
  EXPECT_LT(quit.stats(dial).luma, 0.8 * racing.stats(dial).luma);
  craft->QuitNo();
  craft->Pause();
  run(kDt * 2);
  EXPECT_LT(shot("pause.png").stats(lights).luma, 0.8 * racing.stats(lights).luma);
  craft->Resume();
  // The medal on the complete panel's rim hangs clear below the banner at the top.
  craft->LevelCompleted();
  run(kDt * 3);
  const Image complete = shot("complete.png");
  const Rect banner = adplace::banner("320x50", "top", {{1280, 720}, 1, {}});
  EXPECT_GT(complete.stats(inner(banner, 0.9f)).spread, 5.0) << "the banner is up";
  const Rect medal = rectOf("Medal");
  EXPECT_LT(medal.y + medal.height, banner.y - 10) << "the medal clears the banner";

  // On the last course the buttons close up about the middle of the card's free space:
  // no hole above them where "Next level" was.
  race(9);
  craft->LevelCompleted();
  run(kDt * 3);
  const Image last = shot("last_complete.png");
  EXPECT_FALSE(engine.findObject("NextLevel")->activeSelf());
  const Rect card = rectOf("Card");
  const Rect first = rectOf("Restart"), lastButton = rectOf("MainMenu");
  // The space between the column and the lowest of the panel's other contents above it
  // (title, results), against the space between the column and the card's bottom.
  float lowest = card.y + card.height;
  for (Transform* c : engine.findObject("CompletePanel")->transform().children()) {
    SceneObject& o = c->object();
    auto* r = o.getComponent<UiRect>();
    if (!o.activeSelf() || !r || o.getComponent<UiButton>() || o.name() == "Card") continue;
    const Rect rr = r->screenRect();
    if (rr.y >= first.y + first.height) lowest = std::min(lowest, rr.y);
  }
  const float above = lowest - (first.y + first.height), below = lastButton.y - card.y;
  EXPECT_LT(std::fabs(above - below), 40.f) << above << " above the buttons, " << below << " below";
  EXPECT_GT(last.stats(inner(first, 0.6f)).white, 0.02) << "a button's label where it stands";

  // Turning for the second ring of the last course, the low sun's glare lies on the water
  // to the left: the turn button shows as it does anywhere else.
  race(9);
  run(11.8f);
  const Image glare = shot("glare.png");
  EXPECT_LT(colourDistance(glare.stats(turn), racing.stats(turn)), 4.0);
}

TEST_F(WindowFeel, TheSunsGlitterIsABroadPathFromItsReflectionTowardsTheHorizon) {
  open(false);
  // Course 6 heads towards a sun 26 degrees high, a little to the right of the way; two and
  // a half seconds after the lights the craft is on open water, short of the first rock.
  race(6);
  run(6.5f);
  const Image img = shot("glitter.png");
  Camera* cam = Camera::main();
  Light* sun = engine.findComponent<Light>();
  ASSERT_TRUE(cam && sun);
  const Vec3 toSun = -sun->transform().forward(), eye = cam->transform().position();
  const Vec3 mirror = cam->worldToScreenPoint(eye + Vec3{toSun.x, -toSun.y, toSun.z} * 100.f);
  const Vec3 horizon = cam->worldToScreenPoint(eye + Vec3{toSun.x, 0, toSun.z} * 1000.f);
  ASSERT_GT(mirror.z, 0.f);
  ASSERT_TRUE(mirror.x > 100 && mirror.x < 1180 && mirror.y > 0 && mirror.y < horizon.y)
      << "the sun's reflection on screen, below the horizon: " << mirror.x << ", " << mirror.y;
  // Between the reflection and the horizon, above the reflection's brightest part: the
  // path, against open water as high on the screen well to the side.
  const float low = mirror.y + 0.25f * (horizon.y - mirror.y),
              high = mirror.y + 0.6f * (horizon.y - mirror.y);
  const Rect path{mirror.x - 50, low, 100, high - low};
  const Rect side{mirror.x + (mirror.x > 640 ? -450.f : 350.f), low, 100, high - low};
  const auto lit = img.stats(path), open = img.stats(side);
  EXPECT_GT(lit.luma, open.luma + 90) << lit.luma << " on the path, " << open.luma << " beside it";
}

TEST_F(WindowFeel, SettingsOpenMarkedOnTheirFirstTabAndAnAdStaysUpAcrossTheSceneLoad) {
  open(true);  // as in play: a full-screen ad stays until it is closed
  ASSERT_TRUE(engine.loadSceneNow("0"));
  // The start scene hands over to the menu; its splash takes the pointer for 3 s.
  for (int i = 0; i < 220; ++i) engine.frame(kDt);
  ASSERT_EQ(engine.activeSceneIndex(), 1);
  for (int i = 0; i < 3; ++i) session->frame(kDt);  // what the window said meanwhile
  click("Settings");
  const Image settings = shot("settings.png");
  const auto open = settings.stats(inner(rectOf("ControlsTabButton"), 0.6f));
  const auto closed = settings.stats(inner(rectOf("SoundTabButton"), 0.6f));
  EXPECT_GT(open.r, open.b + 40) << "the open tab is marked";
  EXPECT_GT(closed.b, closed.r + 40);
  EXPECT_GT(settings.stats(rectOf("ControlsTab")).spread, 10.0) << "and shows its page";
  // Back by the Escape key, which asks for no ad (the Back button would bring one).
  for (bool down : {true, false}) {
    SDL_Event key{};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&key);
    session->frame(kDt);
  }
  ASSERT_TRUE(engine.findObject("MainPanel")->activeSelf());
  click("Play");
  click("Level0");
  OfflineAds* ads = engine.subsystem<OfflineAds>();
  ASSERT_NE(ads, nullptr);
  ASSERT_EQ(ads->fullScreenAds().size(), 1u) << "picking a level brings an ad";
  for (int i = 0; i < 80; ++i) engine.frame(kDt);
  session->frame(kDt);
  session->frame(kDt);
  ASSERT_EQ(engine.activeSceneIndex(), 2);
  EXPECT_EQ(ads->fullScreenAds().size(), 1u) << "still up over the race";
  const Image raceLoaded = shot("ad_over_race.png");
  const auto card = raceLoaded.stats(inner(adplace::card({{1280, 720}, 1, {}}), 0.5f));
  EXPECT_GT(card.b, card.g + 20) << "the ad's card, not the race";
  EXPECT_GT(card.r, card.g);
}

}  // namespace
