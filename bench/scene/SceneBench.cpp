// What a headless run costs before and while it races, in one process: the race scene
// loaded in a fresh engine (as a fresh process makes it: its art, templates and checks),
// the start scene's load and first frame, and each course raced to the gate by the demo
// driver at the verifier's step of 0.02 s, whose counters are the game time raced over the
// time it took (`x_realtime`) and over the processor time it took (`x_cpu`, which another
// program busy on the machine moves less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "app/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"

using namespace rw;

namespace {

constexpr float kStep = 0.02f;

void setUp(Engine& engine) {
  LogRecord::instance().setEcho(false);
  std::string error;
  if (!app::setUpEngine(engine, app::Options{}, error)) std::abort();
}

void BM_RaceSceneLoad(benchmark::State& state) {
  MenuManagerState::CurrentLevel = 5;
  MenuManagerState::CurrentRings = courseRingQuota(5);
  for (auto _ : state) {
    Engine engine;
    setUp(engine);
    benchmark::DoNotOptimize(engine.loadSceneNow(std::to_string(scenes::Race)));
  }
}
BENCHMARK(BM_RaceSceneLoad)->Unit(benchmark::kMillisecond);

void BM_StartSceneFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine;
    setUp(engine);
    benchmark::DoNotOptimize(engine.loadSceneNow("0"));
    engine.frame(1.f / 60);
  }
}
BENCHMARK(BM_StartSceneFirstFrame)->Unit(benchmark::kMillisecond);

// One course from the lights to the gate; the load is not timed.
void BM_CourseRaced(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double raced = 0, took = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine;
    setUp(engine);
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    engine.loadSceneNow(std::to_string(scenes::Race));
    auto* craft = engine.findObject("Boat")->getComponent<JetSkiControls>();
    craft->object().getComponent<RaceBot>()->setEnabled(true);
    const double from = engine.time().time;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    // The first course's hint cards wait for a tap each.
    for (int frame = 0; frame < 400 / kStep && !craft->MissionAccomplished && !craft->GameOver;
         ++frame) {
      engine.input().feedMouseButton(0, !craft->StartGame && level == 0 && frame % 2 == 0);
      engine.frame(kStep);
    }
    took += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    raced += engine.time().time - from;
    if (!craft->MissionAccomplished) state.SkipWithError("the demo driver did not finish");
  }
  state.counters["game_s"] = raced / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = took > 0 ? raced / took : 0;
  state.counters["x_cpu"] = cpu > 0 ? raced / cpu : 0;
}
BENCHMARK(BM_CourseRaced)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
