/*
 * Runs whole races in an engine and reports how they went. The constructor sets the engine up,
 * load() brings in one course and its trial obstacles, and race() hands the craft to a driver and
 * advances frame by frame until the finish, a failure or the step limit. The level and quota go in
 * through MenuManagerState, and the rings passed come back through HurdleContState, so both are
 * shared with the game's own code.
 */
#include "CourseRace.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/EngineSetup.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"
#include "race/RunRecorder.h"
#include "race/TimeTrial.h"

namespace rw::courselab {

std::optional<RunFile> readRunFile(const std::string& path, std::string& error) {
  // Binary mode keeps the bytes as they are on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + " cannot be read";
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto run = RunFile::decode(bytes.str(), error);
  if (!run) error = path + ": the run file " + error;
  return run;
}

CourseRace::CourseRace() {
  // Turned off before the engine is set up, so that setup is quiet too.
  LogRecord::instance().setEcho(false);
  std::string error;
  if (!app::setUpEngine(engine_, app::Options{}, error))
    std::fprintf(stderr, "courselab: the engine did not start: %s\n", error.c_str());
  engine_.prefs().setInt(prefkeys::GhostOff, 1);
}

CourseRace::~CourseRace() = default;

float CourseRace::step() const { return engine_.time().fixedDeltaTime; }

JetSkiControls* CourseRace::load(int level) {
  // Every level loads the same scene, so the level and its quota must be set before the load.
  MenuManagerState::CurrentLevel = level;
  MenuManagerState::CurrentRings = courseRingQuota(level);
  if (!engine_.loadSceneNow(std::to_string(scenes::Race))) return nullptr;
  SceneObject* boat = engine_.findObject("Boat");
  auto* craft = boat ? boat->getComponent<JetSkiControls>() : nullptr;
  if (!craft) return nullptr;
  placeTrials();
  // The first frame starts the race; the first course's hint cards then wait for a tap
  // each, which the race proper does not: they are put away at once.
  engine_.frame(step());
  if (craft->HintsInt < static_cast<int32_t>(craft->Hints.size())) {
    for (auto& card : craft->Hints)
      if (card) card->setActive(false);
    craft->HintsInt = static_cast<int32_t>(craft->Hints.size());
  }
  return craft;
}

// Under a group tagged as the course's edge is, so a knock into one costs what a knock into
// the course's own does.
void CourseRace::placeTrials() {
  if (trials_.empty()) return;
  SceneObject* group = engine_.createObject("TrialObstacles");
  group->setTag("Boundary");
  for (const TrialObstacle& t : trials_) {
    SceneObject* o = engine_.createObject(t.wall ? "TrialWall" : "TrialRock", group);
    o->transform().setPosition(t.position);
    o->transform().setRotation(Quat::euler(0, t.heading, 0));
    if (t.wall) {
      // The length lies along the wall's own Z: heading 0 runs it along world Z, a quarter turn
      // along world X.
      o->addComponent<BoxCollider>()->setSize({kCourseWallThickness, kCourseWallHeight, t.size});
    } else {
      o->addComponent<SphereCollider>()->setRadius(t.size);
    }
  }
}

CourseRunResult CourseRace::race(int level, std::shared_ptr<DriveInputSource> driver,
                                 int64_t maxSteps,
                                 const std::function<void(const JetSkiControls&)>& afterStep) {
  CourseRunResult r;
  JetSkiControls* craft = load(level);
  auto* trial = engine_.findComponent<TimeTrial>();
  RunRecorder* recorder = trial ? trial->run() : nullptr;
  // The result then has neither `finished` nor `failed` set and zero steps; a run stopped by
  // `maxSteps` has neither set too, but its steps are counted.
  if (!craft || !recorder) return r;
  // Handed over before the wait for the lights, so the driver is in place at the release.
  recorder->setInput(std::move(driver));
  const float dt = step();
  for (int frame = 0; !craft->StartGame && frame < 1000; ++frame) engine_.frame(dt);
  r.clock = craft->TimeLeft;
  float lastSpeed = craft->speed;
  while (r.steps < maxSteps) {
    engine_.frame(dt);
    ++r.steps;
    // Only the change to 2 counts: speeds of 14, 2, 2, 2.1 make one knock.
    if (craft->speed == 2.f && lastSpeed != 2.f) ++r.knocks;
    lastSpeed = craft->speed;
    // Catches up with the ring count, so two rings passed in step 410 would enter 410 twice.
    while (static_cast<int32_t>(r.ringSteps.size()) < HurdleContState::RingsPassed)
      r.ringSteps.push_back(r.steps);
    if (afterStep) afterStep(*craft);
    if (craft->MissionAccomplished) {
      r.finished = true;
      // The recorder must see the craft in its finished state before it is asked for the run.
      recorder->observe(*craft);
      if (recorder->finished()) r.run = recorder->runFile(level, dt, Random::seed());
      break;
    }
    if (craft->GameOver) {
      r.failed = true;
      break;
    }
  }
  r.rings = HurdleContState::RingsPassed;
  r.time = static_cast<float>(r.steps) * dt;
  r.timeLeft = craft->TimeLeft;
  return r;
}

}  // namespace rw::courselab
