// What verifying a run costs: the demo driver's best run of each course, raced once before
// measuring, replayed by one verifier on one engine as the board's workers replay runs one
// after another (on one core: the engine runs on one thread). `race_s_per_s` is seconds of
// racing replayed per second of wall time; `bytes` the run file's size and `time_s` the
// run's time.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "app/RunVerifier.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "platform/input/Input.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/RunFile.h"

using namespace rw;

namespace {

class Runs {
 public:
  static Runs& get() {
    static Runs runs;
    return runs;
  }
  Engine& engine() { return engine_; }
  // The course's run file, raced by the demo driver the first time it is asked for.
  const std::string& of(int level) {
    auto it = files_.find(level);
    if (it != files_.end()) return it->second;
    engine_.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    engine_.loadSceneNow(std::to_string(scenes::Race));
    auto* craft = engine_.findComponent<JetSkiControls>();
    craft->object().getComponent<RaceBot>()->setEnabled(true);
    for (int frame = 0; frame < 60 * 200 && !craft->result().won(); ++frame) {
      engine_.input().feedMouseButton(0, !craft->StartGame && frame % 2 == 0);
      engine_.frame(1.f / 60);
    }
    engine_.frame(1.f / 60);
    return files_[level] = engine_.saves().read(RunFile::fileName(level)).bytes;
  }

 private:
  Runs() {
    LogRecord::instance().setEcho(false);
    std::string error;
    app::setUpEngine(engine_, app::Options{}, error);
  }
  Engine engine_;
  std::map<int, std::string> files_;
};

void BM_VerifyRun(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Runs& runs = Runs::get();
  const std::string& file = runs.of(level);
  app::RunVerifier verifier(runs.engine());
  double raced = 0, time = 0;
  for (auto _ : state) {
    const app::RunVerdict v = verifier.verify(file);
    if (!v.valid()) state.SkipWithError(v.reason.c_str());
    raced += v.raceSeconds;
    time = v.time ? *v.time / 100.0 : 0;
  }
  state.counters["race_s_per_s"] = benchmark::Counter(raced, benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(file.size());
  state.counters["time_s"] = time;
}
BENCHMARK(BM_VerifyRun)
    ->DenseRange(0, kCourseCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
