// ringwake_soak: seeded random play through every shipped scene, cycle after cycle: the
// start scene, the front end, the race on each of the ten courses, air combat and the
// helicopter. The game is set up and driven exactly as `ringwake --headless --script`
// does; the player is RandomPlayer. Prints one JSON line per cycle and a summary; exits 1
// on a non-finite transform, an error in the log, or live objects or memory that climb
// between cycles.
//
//   ringwake_soak [--frames N] [--cycles N] [--stage-seconds S] [--seed N]
//                 [--memory-slack-mib M] [--ads LIST] [--prefs FILE]
//
// Defaults: 216000 frames (an hour at 1/60 s), 20 s per stage.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/CourseTable.h"
#include "tools/soak/RandomPlayer.h"
#include "tools/soak/SoakHealth.h"

namespace {

using nlohmann::json;
using rw::soak::SoakHealth;

constexpr int kGuiEvery = 30;             // frames between reads of the GUI drawn
constexpr int kTransformCheckEvery = 30;  // frames between transform checks

struct Settings {
  long long frames = 216000;
  int cycles = 0;  // 0: as many as `frames` needs
  float stageSeconds = 20;
  uint32_t seed = 1;
  size_t memorySlackKiB = 32 * 1024;
  rw::app::Options game;
};

struct Stage {
  std::string scene;
  int level = -1;  // the race course, for the race
};

std::vector<Stage> cycleStages() {
  std::vector<Stage> stages = {{"start"}, {"frontend"}};
  for (int level = 0; level < rw::kCourseCount; ++level) stages.push_back({"race", level});
  stages.push_back({"air-combat"});
  stages.push_back({"helicopter"});
  return stages;
}

bool parse(int argc, char** argv, Settings& s, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return false;
    }
    const std::string v = argv[++i];
    try {
      if (a == "--frames")
        s.frames = std::stoll(v);
      else if (a == "--cycles")
        s.cycles = std::stoi(v);
      else if (a == "--stage-seconds")
        s.stageSeconds = std::stof(v);
      else if (a == "--seed")
        s.seed = static_cast<uint32_t>(std::stoul(v));
      else if (a == "--memory-slack-mib")
        s.memorySlackKiB = std::stoul(v) * 1024;
      else if (a == "--ads")
        s.game.ads = v;
      else if (a == "--prefs")
        s.game.prefs = v;
      else {
        error = "unknown option " + a;
        return false;
      }
    } catch (const std::exception&) {
      error = "bad value for " + a + ": " + v;
      return false;
    }
  }
  return true;
}

json sampleJson(const SoakHealth::Sample& s) {
  return {{"objects", s.objects}, {"residentKiB", s.residentKiB}, {"heapKiB", s.heapKiB}};
}

class Soak {
 public:
  Soak(rw::Engine& engine, const Settings& s)
      : engine_(engine),
        settings_(s),
        runner_(engine, s.game.dt, out_),
        player_(s.seed),
        health_(s.memorySlackKiB) {}

  int run() {
    const auto stages = cycleStages();
    const int stageFrames =
        std::max(1, static_cast<int>(std::lround(settings_.stageSeconds / settings_.game.dt)));
    const long long perCycle =
        static_cast<long long>(stageFrames) * static_cast<long long>(stages.size());
    const int cycles = settings_.cycles > 0
                           ? settings_.cycles
                           : static_cast<int>((settings_.frames + perCycle - 1) / perCycle);
    for (int cycle = 1; cycle <= cycles && !failed_; ++cycle) {
      sample(cycle);
      for (const Stage& stage : stages) {
        if (failed_) break;
        play(stage, stageFrames);
      }
    }
    if (!failed_) sample(cycles + 1);
    for (const auto& p : health_.growthProblems()) fail(p);
    // The game logs at error level only when something went wrong: a scene that would not
    // load, an exception caught at a hook.
    if (logErrors_ > 0) fail(std::to_string(logErrors_) + " errors in the log");
    return summary(cycles);
  }

 private:
  void command(const json& c) {
    out_.str("");
    if (!runner_.runLine(c.dump(), ++line_)) {
      ++commandErrors_;
      if (commandErrors_ <= 5) std::cerr << "soak: command error: " << out_.str();
    }
  }

  json get(const std::string& what) {
    command({{"get", what}});
    auto line = json::parse(out_.str(), nullptr, false);
    return line.is_object() && line.contains("values") ? line["values"][what] : json();
  }

  void readLog() {
    for (const auto& entry : get("log"))
      if (entry.value("level", "") == "error") {
        ++logErrors_;
        if (errorTexts_.size() < 10) errorTexts_.insert(entry.value("text", ""));
      }
  }

  // Every cycle is measured at the same moment: the start scene, just loaded.
  void sample(int cycle) {
    command({{"load", 0}});
    command({{"frames", 2}});
    frames_ += 2;
    readLog();
    health_.sampleCycle(cycle, engine_);
    const auto& s = health_.samples().back();
    std::cout << json{{"cycle", cycle},       {"frames", frames_},
                      {"objects", s.objects}, {"residentKiB", s.residentKiB},
                      {"heapKiB", s.heapKiB}, {"peakObjects", health_.peakObjects()}}
                     .dump()
              << std::endl;
  }

  void play(const Stage& stage, int stageFrames) {
    if (stage.level >= 0)
      command({{"set", "statics"},
               {"fields",
                {{"MenuManager.CurrentLevel", stage.level},
                 {"MenuManager.CurrentRings", rw::courseRingQuota(stage.level)}}}});
    command({{"load", stage.scene}});
    for (int f = 0; f < stageFrames && !failed_; ++f) {
      for (const auto& c : player_.nextFrame(engine_, [this] { return get("gui"); })) command(c);
      command({{"frames", 1}});
      ++frames_;
      health_.watchObjects(engine_);
      if (f % kTransformCheckEvery == 0 || f + 1 == stageFrames)
        if (auto bad = SoakHealth::firstNonFinite(engine_))
          fail("non-finite transform in " + stage.scene + " (course " +
               std::to_string(stage.level) + ") at frame " + std::to_string(frames_) + ": " + *bad);
    }
    readLog();
  }

  void fail(const std::string& why) {
    failed_ = true;
    problems_.push_back(why);
  }

  int summary(int cycles) {
    const auto& samples = health_.samples();
    json report = {{"frames", frames_},
                   {"cycles", cycles},
                   {"peakObjects", health_.peakObjects()},
                   {"firstCycle", sampleJson(samples.front())},
                   {"lastCycle", sampleJson(samples.back())},
                   {"commandErrors", commandErrors_},
                   {"logErrors", logErrors_},
                   {"logErrorTexts", errorTexts_},
                   {"problems", problems_},
                   {"ok", problems_.empty()}};
    std::cout << report.dump() << std::endl;
    return problems_.empty() ? 0 : 1;
  }

  rw::Engine& engine_;
  const Settings& settings_;
  std::ostringstream out_;
  rw::app::ScriptRunner runner_;
  rw::soak::RandomPlayer player_;
  SoakHealth health_;
  int line_ = 0;
  long long frames_ = 0;
  int commandErrors_ = 0;
  int logErrors_ = 0;
  std::set<std::string> errorTexts_;
  std::vector<std::string> problems_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::string error;
  if (!parse(argc, argv, settings, error)) {
    std::fprintf(stderr, "ringwake_soak: %s\n", error.c_str());
    return 2;
  }
  settings.game.headless = true;
  settings.game.seed = settings.seed;
  rw::Engine engine;
  if (!rw::app::setUpEngine(engine, settings.game, error) || !engine.loadSceneNow("0")) {
    std::fprintf(stderr, "ringwake_soak: %s\n",
                 error.empty() ? "the start scene did not load" : error.c_str());
    return 2;
  }
  rw::LogRecord::instance().setEcho(false);
  return Soak(engine, settings).run();
}
