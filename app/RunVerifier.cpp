#include "app/RunVerifier.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "app/HeadlessAds.h"
#include "app/SceneTable.h"
#include "online/WorldBoard.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/SaveFiles.h"
#include "race/CourseTable.h"
#include "race/GhostTrack.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"
#include "race/RunFile.h"
#include "race/RunRecorder.h"
#include "race/TimeTrial.h"

namespace rw::app {

namespace {

std::string seconds(int32_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", hundredths / 100.0);
  return text;
}

std::string simulationName(uint32_t version) {
  return std::to_string(version >> 16) + "." + std::to_string(version & 0xFFFF);
}

std::string place(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
  return text;
}

bool samePlace(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The lights before the release, in frames of a tenth of a second, and more than enough of
// them for their four seconds.
constexpr float kLightsFrame = 0.1f;
constexpr int kLightsFrames = 60;

// What the replay borrows from the engine, given back as it was: the player's preferences
// and saved files (a replay must not unlock a level or set a record), the physics step,
// the random seed and the race statics. Meanwhile the ads behave as in a headless run and
// the link to a world board waits (the replay's race is no player's best to send).
class Loan {
 public:
  Loan(Engine& engine, const RunFile& run)
      : engine_(engine),
        ads_(engine),
        hold_(engine.subsystem<WorldBoard>()),
        step_(engine.time().fixedDeltaTime),
        seed_(Random::seed()),
        level_(MenuManagerState::CurrentLevel),
        quota_(MenuManagerState::CurrentRings),
        prefs_(engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()))) {
    engine.prefs().setInt(prefkeys::GhostOff, 1);
    engine.time().fixedDeltaTime = run.step;
    engine.time().physicsAccumulator = 0;
    Random::setSeed(run.seed);
    MenuManagerState::CurrentLevel = run.course;
    MenuManagerState::CurrentRings = courseRingQuota(run.course);
  }
  ~Loan() {
    engine_.setPrefs(std::move(prefs_));
    engine_.time().fixedDeltaTime = step_;
    Random::setSeed(seed_);
    MenuManagerState::CurrentLevel = level_;
    MenuManagerState::CurrentRings = quota_;
  }
  Loan(const Loan&) = delete;
  Loan& operator=(const Loan&) = delete;

 private:
  Engine& engine_;
  HeadlessAds ads_;
  WorldBoard::Hold hold_;
  float step_;
  uint32_t seed_;
  int32_t level_, quota_;
  std::unique_ptr<PreferenceStore> prefs_;
};

// Why a replay that reached the gate differs from its file; empty when it does not.
std::string difference(const RunFile& run, const RunRecorder& replay, int32_t time) {
  if (time != run.time)
    return "its inputs give " + seconds(time) + ", not the claimed " + seconds(run.time);
  if (replay.gateStep() != run.steps)
    return "its inputs run on for " + std::to_string(run.steps - replay.gateStep()) +
           " steps past the gate";
  if (replay.ringSteps().size() != run.splits.size())
    return "its inputs pass " + std::to_string(replay.ringSteps().size()) + " rings, not the " +
           std::to_string(run.splits.size()) + " it claims";
  for (size_t i = 0; i < run.splits.size(); ++i) {
    const int32_t split = RunRecorder::hundredths(replay.ringSteps()[i], run.step);
    if (split != run.splits[i])
      return "its inputs reach ring " + std::to_string(i + 1) + " at " + seconds(split) +
             ", not at the claimed " + seconds(run.splits[i]);
  }
  // Right time and splits from another path: this copy of the game simulates differently.
  for (size_t i = 0; i < run.ringPlaces.size(); ++i)
    if (!samePlace(replay.ringPlaces()[i], run.ringPlaces[i]))
      return "the craft passes ring " + std::to_string(i + 1) + " at " +
             place(replay.ringPlaces()[i]) + ", not at the run's " + place(run.ringPlaces[i]) +
             ": this game simulates the run differently from the one that recorded it";
  if (!samePlace(replay.gatePlace(), run.gatePlace))
    return "the craft reaches the gate at " + place(replay.gatePlace()) + ", not at the run's " +
           place(run.gatePlace) +
           ": this game simulates the run differently from the one that recorded it";
  return {};
}

}  // namespace

int RunVerdict::exitStatus() const {
  switch (outcome) {
    case Outcome::Valid: return 0;
    case Outcome::Invalid: return 1;
    default: return 2;
  }
}

std::string RunVerdict::line() const {
  using Line = nlohmann::ordered_json;
  auto secondsOf = [](const std::optional<int32_t>& h) {
    return h ? Line(*h / 100.0) : Line(nullptr);
  };
  Line splitsJson = Line::array();
  for (int32_t s : splits) splitsJson.push_back(s / 100.0);
  Line j;
  j["course"] = course;
  j["claimed"] = secondsOf(claimed);
  j["time"] = secondsOf(time);
  j["rings"] = rings;
  j["splits"] = splitsJson;
  j["valid"] = valid();
  j["reason"] = reason;
  return j.dump(-1, ' ', false, Line::error_handler_t::replace);
}

RunVerdict RunVerifier::verify(std::string_view bytes) {
  RunVerdict v;
  std::string error;
  const std::optional<RunFile> run = RunFile::decode(bytes, error);
  if (!run) {
    v.reason = "the run file " + error;
    return v;
  }
  v.course = run->course;
  v.claimed = run->time;
  if (run->simulation != RunRecorder::simulationVersion()) {
    v.reason = "the run was recorded by simulation " + simulationName(run->simulation) +
               "; this game runs simulation " + simulationName(RunRecorder::simulationVersion());
    return v;
  }
  Loan loan(engine_, *run);
  if (!engine_.loadSceneNow(std::to_string(scenes::Race))) {
    v.reason = "the race could not be set up (its errors are in the log)";
    return v;
  }
  // The first frame lays the course out and puts the time trial's recorder before the craft.
  engine_.frame(run->step);
  auto* craft = engine_.findComponent<JetSkiControls>();
  auto* trial = engine_.findComponent<TimeTrial>();
  RunRecorder* replay = trial ? trial->run() : nullptr;
  if (!craft || !replay) {
    v.reason = "the race scene has no craft or no time trial to replay the run with";
    return v;
  }
  replay->setInput(std::make_shared<RunReplay>(run->inputs));
  // The hint cards of the first course are done with; the lights then take their four
  // seconds, in frames of a tenth (the course's rings rise into place meanwhile, as they do
  // before a player's release).
  craft->HintsInt = static_cast<int32_t>(craft->Hints.size());
  for (int frame = 0; frame < kLightsFrames && !craft->raceStart().released(); ++frame)
    engine_.frame(kLightsFrame);
  // From the release, a frame of one step each, to the run's last step and one more, or to
  // the clock.
  bool courseChecked = false;
  for (uint32_t frame = 0; frame <= run->steps + 8; ++frame) {
    engine_.frame(run->step);
    replay->observe(*craft);
    if (replay->released() && !courseChecked) {
      courseChecked = true;
      if (replay->courseHash() != run->courseHash) {
        v.reason = "the run was played on another version of course " +
                   std::to_string(run->course) + ": its data is not this game's";
        return v;
      }
    }
    if (replay->finished() || replay->lost() || replay->steps() > run->steps) break;
  }
  v.raceSeconds = static_cast<double>(replay->steps()) * run->step;
  v.outcome = RunVerdict::Outcome::Invalid;
  v.rings = static_cast<int32_t>(replay->ringSteps().size());
  for (uint32_t s : replay->ringSteps()) v.splits.push_back(RunRecorder::hundredths(s, run->step));
  const int32_t quota = courseRingQuota(run->course);
  const int32_t raced = RunRecorder::hundredths(replay->steps(), run->step);
  if (!replay->finished()) {
    if (!replay->lost())
      v.reason = replay->released() ? "its inputs end after " + seconds(raced) +
                                          " before the craft reaches the gate"
                                    : "the replay stood still before the release";
    else if (craft->clock().timeLeft() <= 0)
      v.reason = "the clock runs out after " + seconds(raced) + " with " + std::to_string(v.rings) +
                 " rings passed";
    else
      v.reason = "the craft reaches the gate with " + std::to_string(v.rings) + " of the " +
                 std::to_string(quota) + " rings the course asks for";
    return v;
  }
  v.time = RunRecorder::hundredths(replay->gateStep(), run->step);
  v.reason = difference(*run, *replay, *v.time);
  if (!v.reason.empty()) return v;
  v.outcome = RunVerdict::Outcome::Valid;
  // The time trial kept the replayed run as the best of a store with none, ghost and all.
  const SaveFiles::Read ghost = engine_.saves().read(GhostTrack::fileName(run->course));
  if (ghost.kind == SaveFiles::Read::Kind::Contents) v.ghost = ghost.bytes;
  return v;
}

std::unique_ptr<Engine> headlessVerifierEngine(std::string& error) {
  auto engine = std::make_unique<Engine>();
  Options options;
  options.headless = true;
  if (!setUpEngine(*engine, options, error)) return nullptr;
  if (auto problem = sceneProblem(std::to_string(scenes::Race), assetDir())) {
    error = *problem;
    return nullptr;
  }
  return engine;
}

}  // namespace rw::app
