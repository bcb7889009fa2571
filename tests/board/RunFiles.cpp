#include "tests/board/RunFiles.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/RunVerifier.h"
#include "platform/core/Engine.h"
#include "race/CourseTable.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::test {
namespace {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The race of `level` from the front end's start, as the time trial's scenario plays it:
// the driver takes the wheel `waitFrames` frames after the lights and races to the gate.
std::string raceScript(int level, int waitFrames, int rings) {
  std::ostringstream s;
  s << "{\"frames\": 2}\n"
    << "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": " << level
    << ", \"MenuManager.CurrentRings\": " << (rings > 0 ? rings : courseRingQuota(level)) << "}}\n"
    << "{\"load\": 2}\n{\"frames\": 2}\n";
  // The first course waits on its hint cards: a tap each.
  if (level == 0) {
    for (int i = 0; i < 6; ++i) {
      s << "{\"mouse_button\": 0, \"down\": true}\n{\"frames\": 1}\n"
        << "{\"mouse_button\": 0, \"down\": false}\n{\"frames\": 1}\n";
    }
  }
  s << "{\"seconds\": 4.1}\n{\"frames\": " << waitFrames + 1 << "}\n"
    << "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n"
    << "{\"seconds\": 120}\n"
    << "{\"expect\": \"/Player/Boat:JetSkiControls\", \"equals\": {\"MissionAccomplished\": "
       "true}}\n";
  return s.str();
}

}  // namespace

std::optional<RecordedRun> tryRecordRun(int course, int waitFrames, int rings, std::string& why) {
  const int level = course;
  reliability::ScratchDir folder;
  const auto prefs = folder / "prefs.txt";
  const reliability::GameRun game = reliability::runGame(
      {"--scene", "0", "--prefs", prefs.string()}, raceScript(level, waitFrames, rings));
  const std::string file = slurp(folder / ("prefs." + RunFile::fileName(level)));
  if (game.exitStatus != 0 || file.empty()) {
    why = "the game kept no run of course " + std::to_string(course) + ": " + game.describe();
    return std::nullopt;
  }
  std::string error;
  const auto run = RunFile::decode(file, error);
  if (!run) throw std::runtime_error("the game's own run file " + error);
  return RecordedRun{course, run->time / 100.0, file};
}

RecordedRun recordRun(int course, int waitFrames, int rings) {
  std::string why;
  auto run = tryRecordRun(course, waitFrames, rings, why);
  if (!run) throw std::runtime_error(why);
  return *run;
}

const std::vector<RecordedRun>& recordedRuns() {
  static const std::vector<RecordedRun> runs = [] {
    // The driver does not reach the gate after every wait on every course (set off a
    // fifth of a second late on course 7 it runs out of time), and waits a frame apart can
    // give it the same run, so each course takes the first six different runs that finish.
    constexpr int kRunsPerCourse = 6;
    constexpr int kWaits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 29, 41};
    std::vector<std::vector<RecordedRun>> perCourse(kCourseCount);
    std::vector<std::string> failures(kCourseCount);
    // A few games at a time: each is a whole process with the race loaded.
    std::atomic<int> next{0};
    std::vector<std::future<void>> games;
    for (int g = 0; g < 6; ++g) {
      games.push_back(std::async(std::launch::async, [&] {
        for (int course; (course = next++) < kCourseCount;) {
          for (const int wait : kWaits) {
            if (static_cast<int>(perCourse[course].size()) == kRunsPerCourse) break;
            std::string why;
            auto run = tryRecordRun(course, wait, 0, why);
            const auto sameRun = [&](const RecordedRun& r) { return run && r.file == run->file; };
            if (run && std::none_of(perCourse[course].begin(), perCourse[course].end(), sameRun)) {
              perCourse[course].push_back(std::move(*run));
            } else {
              failures[course] = why;
            }
          }
        }
      }));
    }
    for (auto& g : games) g.get();
    std::vector<RecordedRun> out;
    for (int course = 0; course < kCourseCount; ++course) {
      if (static_cast<int>(perCourse[course].size()) < kRunsPerCourse) {
        throw std::runtime_error("fewer than six finished runs of course " +
                                 std::to_string(course) + "; the last: " + failures[course]);
      }
      out.insert(out.end(), perCourse[course].begin(), perCourse[course].end());
    }
    return out;
  }();
  return runs;
}

std::string shortOfQuota(const RecordedRun& valid) {
  std::string error;
  const auto engine = app::headlessVerifierEngine(error);
  if (!engine) throw std::runtime_error("no engine to verify on: " + error);
  app::RunVerifier verifier(*engine);
  // Straight on first, then a touch of either turn held at the start for longer and longer.
  for (uint32_t turn = 0; turn <= 20; ++turn) {
    for (const bool toTheRight : {true, false}) {
      const std::string file = rewritten(valid.file, [&](RunFile& r) {
        DriveInput ahead;
        ahead.keyW = true;
        DriveInput turning = ahead;
        (toTheRight ? turning.keyD : turning.keyA) = true;
        r.inputs.assign(1900, ahead);
        std::fill_n(r.inputs.begin(), turn, turning);
        r.steps = static_cast<uint32_t>(r.inputs.size());
        r.time = static_cast<int32_t>(r.steps * 2);
        r.splits.clear();
        r.ringPlaces.clear();
      });
      if (verifier.verify(file).reason.find("reaches the gate with") != std::string::npos)
        return file;
    }
  }
  throw std::runtime_error("no inputs found that reach the gate short of the quota");
}

std::string rewritten(const std::string& file, const std::function<void(RunFile&)>& edit) {
  std::string error;
  auto run = RunFile::decode(file, error);
  if (!run) throw std::runtime_error("not a run file: " + error);
  edit(*run);
  return run->encode();
}

}  // namespace rw::test
