// A race scene built in code for the flow tests: the craft hierarchy of CraftFixture,
// race panels, hint cards, lights, clock and ring counter, a quit panel, the
// cross-promotion panel, ten ring-position containers and ten environment templates
// (each with its first ring and a finish gate with its viewpoint), the ad manager and
// the offline ad networks. Counts of panels, hints and lights can be cut down to show
// that short lists in the scene do not break the race.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/ads/OfflineAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/HurdleCont.h"
#include "race/JetSkiControls.h"
#include "race/MissionComplete.h"
#include "race/RaceModule.h"
#include "race/SmoothFollow.h"

namespace rw::test {

// Sizes of the lists that build() makes; zero leaves a list empty. build() reads them when the
// race scene loads, so a test sets layout before startRace. Cases fill the struct by position, so
// the order of the fields matters.
struct RaceLayout {
  int panels = 6;
  int hints = 3;
  int lights = 4;
  int ringPositions = 3;  // per level
};

// The engine owns the scene objects. The raw pointers here are borrowed, and build() sets them
// again at each load of the race scene, so a copy taken before a reload must not be used after it.
// nextButton stays null until a scene with more than three panels is built.
class RaceFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  static constexpr float kDt = 1.f / 60.f;
  static constexpr float kBaseTime = 60.f;

  Engine engine;
  OfflineAds* ads = nullptr;
  RaceLayout layout;
  JetSkiControls* craft = nullptr;
  SceneObject* boat = nullptr;
  std::vector<SceneObject*> hullColliders;
  std::vector<SceneObject*> panels, hints, lights;
  UiText* clock = nullptr;
  UiText* counter = nullptr;
  SceneObject* nextButton = nullptr;
  std::vector<std::shared_ptr<Texture>> paints;
  std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("Button");

  void SetUp() override {
    LogRecord::instance().setEcho(false);
    // These three are statics that outlive a test, so they are zeroed here whatever the test
    // before left in them.
    MenuManagerState::CurrentLevel = 0;
    MenuManagerState::CurrentRings = 0;
    HurdleContState::RingsPassed = 0;
    installPhysics(engine);
    installAudio(engine);
    installUi(engine);
    ads = &installOfflineAds(engine, OfflineAdsSettings{});
    engine.createObject("Ads")->addComponent<AdsManager>();
    engine.runFrames(3, kDt);
    for (int i = 0; i < 3; ++i)
      paints.push_back(std::make_shared<Texture>("paint" + std::to_string(i)));
    engine.registerScene({scenes::Start, "start", [](std::string&) {
                            return [](Engine& e) { e.createObject("StartRoot"); };
                          }});
    // The lambda captures the fixture, not a copy of layout, so changes made in a test body still
    // count when the scene is built.
    engine.registerScene(
        {scenes::Race, "race", [this](std::string&) { return [this](Engine& e) { build(e); }; }});
  }
  void TearDown() override {
    MenuManagerState::CurrentLevel = 0;
    MenuManagerState::CurrentRings = 0;
  }

  // Loads the race for a level and runs its first frame.
  void startRace(int level, int quota = 0) {
    // The race takes its level from here as it starts, so the statics are set before the load.
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = quota;
    ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
    engine.frame(kDt);
    // Throws away the ad calls made while the race came up, so that adCalls() returns those the
    // test itself causes.
    ads->takeCalls();
  }
  void frames(int n) { engine.runFrames(n, kDt); }
  // Rounds up to whole frames. The small subtraction keeps float error from adding one: 0.6 s
  // means 36 frames, and a quotient of 36.00001 would otherwise become 37.
  void seconds(float s) { frames(static_cast<int>(std::ceil(s / kDt - 1e-4f))); }
  // Taps the screen once (the primary pointer goes down in the next frame).
  void tap() {
    engine.input().feedMouseButton(0, true);
    frames(1);
    // The release needs a frame of its own; without it a second tap would look like one long
    // press.
    engine.input().feedMouseButton(0, false);
    frames(1);
  }
  // Lets the lights go out and the race start.
  void skipLights() {
    // Cards are tapped away when the level is exactly 0, one tap for each. The 4.1 s that follow
    // are 246 frames, a few more than the lights take, so the race clock has already run a little
    // on return.
    for (int i = 0; i < layout.hints && MenuManagerState::CurrentLevel == 0; ++i) tap();
    seconds(4.1f);
  }
  SceneObject* find(const std::string& name) { return engine.findObject(name); }
  std::vector<HurdleCont*> rings() { return engine.findComponents<HurdleCont>(true); }
  MissionComplete* gate() { return engine.findComponent<MissionComplete>(true); }
  Collider& hull(size_t i) { return *hullColliders.at(i)->getComponent<BoxCollider>(); }

  // The race ring template: a trigger with HurdleCont.
  static std::shared_ptr<Template> ringTemplate() {
    return std::make_shared<CodeTemplate>("Ring", [](Engine& e) {
      SceneObject* r = e.createObject("Ring");
      r->addComponent<BoxCollider>()->isTrigger = true;
      r->addComponent<HurdleCont>();
      return r;
    });
  }

  // Lays one level along the z axis: first ring at 1000, finish gate at 2000, with the positions
  // from build() starting at 1100. The instance shares its name with the level's container under
  // RingPositions, so a lookup by that name could find either.
  std::shared_ptr<Template> environment(int level) {
    return std::make_shared<CodeTemplate>(
        "Level" + std::to_string(level),
        [level](Engine& e) {
          SceneObject* env = e.createObject("Level" + std::to_string(level));
          SceneObject* first = e.createObject("FirstRing", env);
          first->transform().setPosition({0, 0, 1000});
          first->addComponent<BoxCollider>()->isTrigger = true;
          first->addComponent<HurdleCont>();
          SceneObject* g = e.createObject("FinishGate", env);
          g->transform().setPosition({0, 0, 2000});
          g->addComponent<BoxCollider>()->isTrigger = true;
          SceneObject* view = e.createObject("CamPos1", env);
          view->transform().setPosition({50, 20, 2000});
          view->transform().setEulerAngles({20, -90, 0});
          // The gate keeps a bare pointer to the viewpoint's transform; both hang under env, so
          // they go together.
          g->addComponent<MissionComplete>()->CamPos1 = &view->transform();
          return env;
        },
        Vec3{0, 0, 0});
  }

  SceneObject* uiText(Engine& e, const std::string& name, SceneObject* parent, UiText*& out) {
    SceneObject* o = e.createObject(name, parent);
    out = o->addComponent<UiText>();
    return o;
  }

  void build(Engine& e) {
    // Each load fills the lists again. Without clearing, index 0 would still be an object of the
    // scene before.
    panels.clear();
    hints.clear();
    lights.clear();
    hullColliders.clear();
    SceneObject* root = e.createObject("Player");
    boat = e.createObject("Boat", root);
    boat->setTag("Player");
    auto* body = boat->addComponent<RigidBody>();
    // Nothing in the scene holds the craft up, so gravity is off and its height frozen.
    body->useGravity = false;
    body->constraints = kFreezeRotation | kFreezePositionY;
    SceneObject* model = e.createObject("Model", boat);
    SceneObject* hullRoot = e.createObject("Hull", boat);
    for (const char* n : {"HullFront", "HullBack"}) {
      SceneObject* h = e.createObject(n, hullRoot);
      h->addComponent<BoxCollider>();
      hullColliders.push_back(h);
    }
    craft = boat->addComponent<JetSkiControls>();
    craft->Ring = ringTemplate();
    craft->TimeLeft = kBaseTime;
    craft->Button = click;
    craft->Textures = {paints.begin(), paints.end()};
    for (const char* n : {"Body", "Seat"}) {
      SceneObject* part = e.createObject(n, model);
      part->addComponent<MeshRenderer>();
      craft->JetSkiPart.emplace_back(part);
    }

    SceneObject* cam = e.createObject("MainCamera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->addComponent<SmoothFollow>()->target = &boat->transform();
    cam->transform().setPosition({0, 5, -10});
    SceneObject* clicks = e.createObject("ButtonClick");
    clicks->addComponent<AudioSource>();
    craft->ButtonClick = clicks;
    SceneObject* music = e.createObject("Music");
    music->addComponent<AudioSource>();
    craft->Music = music;

    SceneObject* canvas = e.createObject("Canvas");
    for (int i = 0; i < layout.panels; ++i) {
      SceneObject* p = e.createObject("Panel" + std::to_string(i), canvas);
      // Tests go by the index: 0 is shown while racing, 1 on pause, 2 on failure, 3 on completion
      // and 5 while loading.
      p->setActive(i == 0);
      panels.push_back(p);
      craft->MenuPanel.emplace_back(p);
    }
    if (layout.panels > 3) {
      nextButton = e.createObject("Next", panels[3]);
      auto* b = nextButton->addComponent<UiButton>();
      // The click handler is named by strings, so renaming the class or method elsewhere breaks
      // the button without a compile error.
      b->onClick.push_back({boat, "JetSkiControls", "NextLevel", {}});
      e.createObject("Menu", panels[3])
          ->addComponent<UiButton>()
          ->onClick.push_back({boat, "JetSkiControls", "MainMenu", {}});
    }
    for (int i = 0; i < layout.hints; ++i) {
      SceneObject* h = e.createObject("Hint" + std::to_string(i), canvas);
      h->setActive(false);
      hints.push_back(h);
      craft->Hints.emplace_back(h);
    }
    for (int i = 0; i < layout.lights; ++i) {
      SceneObject* l = e.createObject("Light" + std::to_string(i), canvas);
      l->setActive(false);
      lights.push_back(l);
      craft->Lights.emplace_back(l);
    }
    uiText(e, "Clock", canvas, clock);
    craft->Clock = clock;
    uiText(e, "Rings", canvas, counter);
    craft->Collectables = counter;
    SceneObject* quit = e.createObject("QuitPanel", canvas);
    quit->setActive(false);
    craft->QuitPanel = quit;
    SceneObject* b1 = e.createObject("TurnLeft", canvas);
    SceneObject* b2 = e.createObject("TurnRight", canvas);
    craft->Button1 = b1;
    craft->Button2 = b2;
    // No field of the craft is set to this panel; tests look it up by name, so the name must stay.
    e.createObject("CrossAdsPanel", canvas);

    SceneObject* positions = e.createObject("RingPositions");
    // One container and one template per course are added in the same pass, so that the index
    // equals the level in both lists. Positions are 100 apart: on level 4 the second lies at (4,
    // 0, 1200).
    for (int level = 0; level < kCourseCount; ++level) {
      SceneObject* c = e.createObject("Level" + std::to_string(level), positions);
      c->setActive(false);
      for (int i = 0; i < layout.ringPositions; ++i)
        e.createObject("P" + std::to_string(i + 1), c)
            ->transform()
            .setPosition({float(level), 0, 1000.f + 100.f * float(i + 1)});
      craft->InsPositions.emplace_back(&c->transform());
      craft->Env.push_back(environment(level));
    }
  }

  std::vector<std::string> adCalls() {
    std::vector<std::string> out;
    // Reading empties the record, so a second call returns just what happened since. Entries look
    // like "lumo.show".
    for (const auto& c : ads->takeCalls()) out.push_back(c.network + "." + c.call);
    return out;
  }
};

}  // namespace rw::test
