// CourseRace: one course raced from its lights to its finish gate with a driver of our own,
// in an engine as the game runs it (the race scene, its physics, the craft's own driving),
// headless and as fast as the machine goes: one physics step a frame. The course tools and
// the course test drive the courses through it.
//
// A driver is a DriveInputSource: it hands the craft one input a physics step, as a player's
// keys and buttons would, through the time trial's recorder as theirs do (RunRecorder: the
// physics started afresh at the release, the course fingerprinted). The run's time is
// counted in physics steps from the release to the step in which the gate accepts the
// craft, and a finished run comes back as the run file the game would keep.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "race/DriveInput.h"
#include "race/RunFile.h"

namespace rw {
class JetSkiControls;
}

namespace rw::courselab {

// Something solid to try on a course before it goes in the course table: a rock or island
// (a sphere of `size` radius) or a wall (`size` long, turned to `heading`).
struct TrialObstacle {
  bool wall = false;
  Vec3 position;
  float size = 1;
  float heading = 0;
};

struct CourseRunResult {
  bool finished = false;           // the gate accepted the craft with the quota
  bool failed = false;             // the clock ran out, or the gate turned the craft away
  int32_t rings = 0;               // rings passed
  int64_t steps = 0;               // physics steps from the release to the finish (or to the end)
  float time = 0;                  // those steps in seconds: the run's time
  float timeLeft = 0;              // on the race's clock at the end
  float clock = 0;                 // the clock at the release: the course's time allowed
  int32_t knocks = 0;              // times the speed was knocked down to 2
  std::vector<int64_t> ringSteps;  // the step of each ring passed, from the release
  std::optional<RunFile> run;      // a finished run as its file
};

// The run file at `path`, read and checked (RunFile::decode); nothing, with the reason in
// `error`, when it cannot be.
std::optional<RunFile> readRunFile(const std::string& path, std::string& error);

class CourseRace {
 public:
  // Quiet: the engine's log is not echoed; no ghost is raced.
  CourseRace();
  ~CourseRace();

  // Races `level` (quota from the course table) with `driver`, which takes over the craft's
  // input from the start; stops at the finish, a failure, or after `maxSteps` steps past
  // the release. `afterStep`, when set, sees the craft after every physics step of the race.
  // Loads `level`'s race as the level selection would and runs its first frame, the first
  // course's hint cards put away; the craft then waits for the lights. Null when the scene
  // does not load.
  JetSkiControls* load(int level);

  CourseRunResult race(int level, std::shared_ptr<DriveInputSource> driver,
                       int64_t maxSteps = 200 * 50,
                       const std::function<void(const JetSkiControls&)>& afterStep = {});

  // Put on every course this harness loads from now on, beside the course's own.
  void setTrialObstacles(std::vector<TrialObstacle> obstacles) { trials_ = std::move(obstacles); }

  Engine& engine() { return engine_; }
  // The physics step every race here runs with, seconds.
  float step() const;

 private:
  void placeTrials();

  Engine engine_;
  std::vector<TrialObstacle> trials_;
};

}  // namespace rw::courselab
