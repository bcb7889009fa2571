// Costs of the time trial. The ghost's own work (a pose between two samples, a sample kept
// every physics step, a file written and read once a race) next to one whole frame of the
// headless race on level 1 driven by the demo driver, with the time trial recording the run
// and replaying the best one's ghost, and with the time trial switched off; the two frame
// figures are read off side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "race/CourseTable.h"
#include "race/GhostTrack.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/TimeTrial.h"

using namespace rw;

namespace {

// A 90 s run on a winding line, at the default physics step.
GhostTrack longTrack() {
  GhostTrack track;
  track.level = 9;
  track.time = 9000;  // hundredths: the 90 s the samples cover
  for (int i = 0; i < 4500; ++i) {
    const float t = i * 0.02f;
    track.samples.push_back({{std::sin(t) * 200, 0, t * 20},
                             Quat::euler(0, t * 30, 0),
                             Quat::euler(std::sin(t) * 5, 0, std::sin(t * 3) * 30),
                             {0, 0.1f, 0}});
  }
  return track;
}

// The race scene on level 1 with the demo driver at the wheel, raced again whenever a race
// ends. The first race, driven before measuring, leaves the best run whose ghost the later
// races replay.
class Race {
 public:
  Race() {
    LogRecord::instance().setEcho(false);
    std::string error;
    if (!app::setUpEngine(engine_, app::Options{}, error)) stop(error);
    MenuManagerState::CurrentLevel = 1;
    MenuManagerState::CurrentRings = courseRingQuota(1);
    start(true);
    while (!craft_->MissionAccomplished) engine_.frame(kDt);
  }

  void start(bool trial) {
    if (!engine_.loadSceneNow(std::to_string(scenes::Race)))
      stop("the race scene could not be loaded (is the game's data beside the executable?)");
    SceneObject* boat = engine_.findObject("Boat");
    craft_ = boat ? boat->getComponent<JetSkiControls>() : nullptr;
    if (!craft_) stop("the race scene has no craft");
    craft_->object().getComponent<RaceBot>()->setEnabled(true);
    engine_.findComponent<TimeTrial>()->setEnabled(trial);
    trial_ = trial;
  }

  // One frame; a finished race is raced again outside the timing.
  void frame(benchmark::State& state, bool trial) {
    if (craft_->MissionAccomplished || craft_->GameOver || trial != trial_) {
      state.PauseTiming();
      start(trial);
      state.ResumeTiming();
    }
    engine_.frame(kDt);
  }

  static constexpr float kDt = 1.f / 60;

 private:
  [[noreturn]] static void stop(const std::string& why) {
    std::fprintf(stderr, "bench_race: %s\n", why.c_str());
    std::exit(2);
  }

  Engine engine_;
  JetSkiControls* craft_ = nullptr;
  bool trial_ = true;
};

Race& race() {
  static Race r;
  return r;
}

}  // namespace

static void BM_GhostPoseBetweenSamples(benchmark::State& state) {
  const GhostTrack track = longTrack();
  double at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(track.poseAt(at));
    at = at > 89 ? 0 : at + 0.0069;
  }
}
BENCHMARK(BM_GhostPoseBetweenSamples);

static void BM_GhostSampleKept(benchmark::State& state) {
  const GhostPose pose{{1, 0, 2}, Quat::euler(0, 30, 0), Quat::euler(3, 0, 12), {0, 0.1f, 0}};
  GhostTrack track;
  for (auto _ : state) {
    if (track.samples.size() >= GhostTrack::kMaxSamples) track.samples.clear();
    track.samples.push_back(pose);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GhostSampleKept);

static void BM_GhostFileEncode90s(benchmark::State& state) {
  const GhostTrack track = longTrack();
  for (auto _ : state) benchmark::DoNotOptimize(track.encode());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(track.encode().size()));
}
BENCHMARK(BM_GhostFileEncode90s)->Unit(benchmark::kMicrosecond);

static void BM_GhostFileDecode90s(benchmark::State& state) {
  const std::string bytes = longTrack().encode();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(GhostTrack::decode(bytes, error));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GhostFileDecode90s)->Unit(benchmark::kMicrosecond);

// arg 1: the time trial records the run and replays the ghost; arg 0: it is switched off.
static void BM_RaceFrame(benchmark::State& state) {
  Race& r = race();
  const bool trial = state.range(0) == 1;
  for (auto _ : state) r.frame(state, trial);
}
BENCHMARK(BM_RaceFrame)
    ->ArgName("trial")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
