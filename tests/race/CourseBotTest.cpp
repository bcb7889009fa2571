// The ten shipped courses, driven by the bot through the race scene as the game loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "app/EngineSetup.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/CourseMarks.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/RingPointer.h"
#include "race/TimeTrial.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

struct RaceResult {
  bool finished = false;
  bool failed = false;
  float timeLeft = 0;  // on the clock when the gate accepted the craft
  int rings = 0;
  double gameSeconds = 0;
  float trialTime = 0;  // the time trial's time of the run
  int medal = 0;
};

class CourseRun {
 public:
  CourseRun() {
    LogRecord::instance().setEcho(false);
    std::string error;
    EXPECT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
    // The way is checked as a player sees it, arrow and all.
    RenderSystem::current()->setPicturesSeen(true);
  }

  // Races one level; with `drive` off the craft is left idle.
  RaceResult race(int level, bool drive) {
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    RaceResult r;
    if (!engine.loadSceneNow(std::to_string(scenes::Race))) {
      ADD_FAILURE() << "the race scene did not load";
      return r;
    }
    SceneObject* boat = engine.findObject("Boat");
    auto* craft = boat ? boat->getComponent<JetSkiControls>() : nullptr;
    if (!craft) {
      ADD_FAILURE() << "no craft";
      return r;
    }
    if (drive) boat->addComponent<RaceBot>();
    const double start = engine.time().time;
    for (int frame = 0; frame < 60 * 400; ++frame) {
      // The hint cards of the first level wait for a tap each.
      const bool hinting = !craft->StartGame && level == 0;
      engine.input().feedMouseButton(0, hinting && frame % 2 == 0);
      engine.frame(kDt);
      if (everyFrame) everyFrame(*craft);
      if (craft->MissionAccomplished) {
        r.finished = true;
        break;
      }
      if (craft->GameOver) {
        r.failed = true;
        break;
      }
    }
    engine.input().feedMouseButton(0, false);
    r.timeLeft = craft->TimeLeft;
    if (auto* trial = engine.findComponent<TimeTrial>()) {
      r.trialTime = trial->LastTime;
      r.medal = trial->Medal;
    }
    r.rings = HurdleContState::RingsPassed;
    r.gameSeconds = engine.time().time - start;
    return r;
  }

  Engine engine;
  std::function<void(JetSkiControls&)> everyFrame;  // after each frame of a race
};

bool inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

// Whether the player can see the next mark, worked out from the screen as drawn: the mark
// in front of the camera and on the screen, its centre under none of the interface's
// pictures (every active picture under the canvas but the full-screen ones and the way
// arrow itself) and no island, rock or wall between it and the camera.
class WayCheck {
 public:
  explicit WayCheck(Engine& e) : engine_(e) {}

  void operator()(JetSkiControls& craft) {
    const std::clock_t start = std::clock();
    check(craft);
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }

  int frames = 0, hidden = 0;
  double seconds = 0;  // processor time the checking took

 private:
  void check(JetSkiControls& craft) {
    if (!craft.StartGame || craft.MissionAccomplished || craft.GameOver) return;
    CourseMark mark;
    Camera* camera = Camera::main();
    auto* pointer = engine_.findComponent<RingPointer>();
    ASSERT_TRUE(nextCourseMark(engine_, mark) && camera && pointer);
    ++frames;
    const Vec3 at = mark.transform->position();
    const CameraView v = camera->view();
    const Vec3 s = camera->worldToScreenPoint(at);
    const bool inView = s.z > v.nearClip && inside(v.pixelRect, {s.x, s.y}) &&
                        !underInterface({s.x, s.y}, *pointer) && !behindScenery(v.position, at);
    if (inView) return;
    ++hidden;
    UiImage* arrow = pointer->arrow.get();
    ASSERT_NE(arrow, nullptr);
    if (!arrow->object().activeInHierarchy()) {
      ADD_FAILURE() << "frame " << engine_.time().frameCount << ": the mark at " << at.x << ", "
                    << at.z << " is out of sight and nothing points to it";
      return;
    }
    // The arrow points from where it stands to the mark (to its side when it is behind).
    const Rect r = arrow->object().getComponent<UiRect>()->screenRect();
    const Vec2 from{r.x + r.width / 2, r.y + r.height / 2};
    Vec2 to{s.x - from.x, s.y - from.y};
    if (s.z <= v.nearClip) {
      const Vec3 rel = at - v.position;
      to = {Vec3::dot(rel, v.rotation * Vec3::right()), Vec3::dot(rel, v.rotation * Vec3::up())};
    }
    const float want = std::atan2(to.y, to.x) * kRad2Deg;
    EXPECT_LT(std::fabs(deltaAngle(pointer->pointingAngle(), want)), 25.f)
        << "frame " << engine_.time().frameCount;
    const Vec3 craftAt = craft.transform().position();
    const int metres =
        static_cast<int>(std::lround(std::hypot(at.x - craftAt.x, at.z - craftAt.z)));
    EXPECT_EQ(pointer->distance->text, std::to_string(metres) + " m");
  }

  bool underInterface(Vec2 p, const RingPointer& pointer) {
    SceneObject* canvas = engine_.findObject("Canvas");
    if (canvas != canvas_.get()) {
      // A new race scene: its pictures, once. The old canvas is held by a reference, which
      // reads null once it is gone, since the new one may be made at the same address.
      canvas_ = canvas;
      pictures_.clear();
      std::vector<SceneObject*> pending{canvas};
      while (!pending.empty()) {
        SceneObject* o = pending.back();
        pending.pop_back();
        if (!o || o == &pointer.arrow->object()) continue;
        if (auto* image = o->getComponent<UiImage>(); image && o->getComponent<UiRect>())
          pictures_.push_back({image, o->getComponent<UiRect>()->screenRect()});
        for (Transform* c : o->transform().children()) pending.push_back(&c->object());
      }
    }
    const Vec2 screen = engine_.app().screenSize();
    for (const auto& [image, r] : pictures_) {
      if (!image->object().activeInHierarchy() || image->color.a <= 0.05f) continue;
      if (r.width * r.height < screen.x * screen.y / 2 && inside(r, p)) return true;
    }
    return false;
  }
  static bool behindScenery(Vec3 eye, Vec3 mark) {
    Vec3 from = eye;
    for (int i = 0; i < 4; ++i) {
      const Vec3 d = mark - from;
      RaycastHit hit;
      if (d.length() < 1.f || !Physics::raycast(from, d, hit, d.length() - 1.f)) return false;
      Transform* first = hit.object ? hit.object->transform().root()->child(0) : nullptr;
      if (!first || !first->object().compareTag("Player")) return true;
      from = hit.point + d * (0.05f / d.length());
    }
    return false;
  }
  Engine& engine_;
  Ref<SceneObject> canvas_;
  std::vector<std::pair<UiImage*, Rect>> pictures_;  // the interface's pictures, laid out
};

// The demo driver, which corners as the craft allows and does not look out for rocks,
// finishes every course, and at every frame of every race the next mark is in plain view
// or the way arrow points to it with its distance.
TEST(CourseBot, FinishesEveryCourseShowingTheWay) {
  CourseRun run;
  WayCheck way(run.engine);
  run.everyFrame = std::ref(way);
  double gameSeconds = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  std::printf(
      "| level | rings passed / quota | clock | spare | share of the clock | time trial |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (int level = 0; level < kCourseCount; ++level) {
    const RaceResult r = run.race(level, true);
    gameSeconds += r.gameSeconds;
    const float allowed = kCourseBaseTime + courseFor(level)->timeBonus;
    // Levels numbered as the level selection shows them.
    static const char* const kMedals[] = {"no", "bronze", "silver", "gold", "wake"};
    std::printf("| %d | %d / %d | %.0f s | %.2f s | %.0f%% | %.2f s, %s |%s\n", level + 1, r.rings,
                courseRingQuota(level), allowed, r.timeLeft, 100.0 * r.timeLeft / allowed,
                r.trialTime, kMedals[std::clamp(r.medal, 0, 4)], r.finished ? "" : " NOT finished");
    std::printf("  (the next mark out of sight in %d of %d frames, the arrow showing the way)\n",
                way.hidden, way.frames);
    way.frames = way.hidden = 0;
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_GE(r.rings, courseRingQuota(level)) << "level " << level;
    EXPECT_GT(r.timeLeft, 0.f) << "level " << level;
    // The time trial counts the run in physics steps and the clock in frames: they agree to a
    // step and a frame.
    EXPECT_NEAR(r.trialTime, allowed - r.timeLeft, 0.02f + kDt) << "level " << level;
  }
  // A figure to watch, not a check: the ten races back to back against the wall clock, and
  // the processor time they took (which a busy machine disturbs less).
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf(
      "ten courses: %.0f s of game time in %.3f s, %.3f s of processor time of which "
      "%.3f s checking the way: the races alone ran at %.0fx real time\n",
      gameSeconds, wall, cpu, way.seconds, gameSeconds / (cpu - way.seconds));
}

// The first course's hint cards tell the quota and the rings the course has, as the
// level button names the quota.
TEST(CourseBot, TheFirstCoursesHintNamesItsQuotaAndItsRings) {
  CourseRun run;
  MenuManagerState::CurrentLevel = 0;
  ASSERT_TRUE(run.engine.loadSceneNow(std::to_string(scenes::Race)));
  auto* craft = run.engine.findComponent<JetSkiControls>();
  ASSERT_NE(craft, nullptr);
  const std::string quota = "at least " + std::to_string(courseRingQuota(0)) + "\nof the " +
                            std::to_string(courseRings(0).size()) + " rings";
  int naming = 0;
  for (const Ref<SceneObject>& card : craft->Hints) {
    ASSERT_TRUE(card);
    Transform* text = card->transform().find("Text");
    auto* words = text ? text->object().getComponent<UiText>() : nullptr;
    ASSERT_NE(words, nullptr);
    naming += words->text.find(quota) != std::string::npos;
  }
  EXPECT_EQ(naming, 1);
}

// The fastest a craft can be over a course: from rest to top speed (0.1 a step) and then
// flat out along the legs, cutting every ring by its whole width.
float fastestLine(int level, float step) {
  constexpr float kTopSpeed = 25.1f, kRingWidth = 8.f;
  const float accelSeconds = kTopSpeed / 0.1f * step;
  const float accelDistance = kTopSpeed / 2 * accelSeconds;
  float length = 0;
  for (const CourseLeg& leg : courseFor(level)->legs) length += leg.length;
  const float cut = kRingWidth * static_cast<float>(courseRings(level).size());
  return accelSeconds + (length - accelDistance - cut) / kTopSpeed;
}

TEST(CourseBot, MedalTimesRiseFromWakeToBronzeBetweenTheFastestLineAndTheClock) {
  for (int level = 0; level < kCourseCount; ++level) {
    const MedalTimes m = courseMedalTimes(level);
    const float allowed = kCourseBaseTime + courseFor(level)->timeBonus;
    EXPECT_LT(m.wake, m.gold) << "level " << level;
    EXPECT_LT(m.gold, m.silver) << "level " << level;
    EXPECT_LT(m.silver, m.bronze) << "level " << level;
    EXPECT_LE(m.bronze, allowed) << "level " << level << ": slower than the clock allows";
    EXPECT_GT(m.wake, fastestLine(level, 0.02f)) << "level " << level << ": beyond any craft";
  }
  EXPECT_EQ(courseMedalTimes(kCourseCount).bronze, 0.f);
}

TEST(CourseBot, AnIdleCraftFailsOnTime) {
  CourseRun run;
  const RaceResult r = run.race(3, false);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(r.timeLeft, 0.f);
  const float allowed = kCourseBaseTime + courseFor(3)->timeBonus;
  EXPECT_NEAR(r.gameSeconds, 4 + allowed, 0.1) << "the lights, then the whole clock";
}

}  // namespace
}  // namespace rw::test
