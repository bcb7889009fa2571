// courselab: the courses raced headless with our own drivers.
//
//   courselab naive [LEVEL...]      the newcomer's line on each course, raced in the engine
//   courselab spread [LEVEL...]     the newcomer's line with aim tolerances around its own,
//                                   to see how firmly a course's outcome stands
//   courselab model LEVEL           the newcomer's line in the craft model beside the engine
//   courselab search LEVEL [--seed N] [--plan N] [--track N] [--out FILE]
//                                   searches the course's author line on the model and races
//                                   it in the engine; writes the run found to FILE as the
//                                   game's run file (the course's author run is
//                                   assets/author/LevelN.run)
//   courselab race FILE [GHOST]     verifies a run file as the game does (ringwake --verify);
//                                   writes the ghost its replay made to GHOST (a course's
//                                   author's ghost is assets/author/LevelN.ghost)
//   courselab rerun LEVEL FILE OUT  plays a run file's inputs on the course as it is now and
//                                   writes the run the time trial records to OUT
//   courselab map LEVEL PNG [FILE]  the course from above with the newcomer's line (red) and,
//                                   given a run file, that run (green), raced in the engine
//
// Before the command, `--trial FILE` puts obstacles to try on every course raced: one a
// line, "rock X Z RADIUS" or "wall X Z HEADING LENGTH".
//   courselab shapes LEVEL          what the craft model reads of the course: rings, gate,
//                                   solid discs and boxes, one a line
//   courselab path LEVEL [FILE]     the craft's x, z, speed and rings at every step of the
//                                   newcomer's line (or of a run file), raced in the engine
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AuthorLine.h"
#include "CourseMap.h"
#include "CourseRace.h"
#include "CraftModel.h"
#include "NaiveLine.h"
#include "app/RunVerifier.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"
#include "race/RunRecorder.h"

using namespace rw;
using namespace rw::courselab;

namespace {

std::vector<TrialObstacle> trials;

// A harness with the trial obstacles.
struct Race : CourseRace {
  Race() { setTrialObstacles(trials); }
};

bool readTrials(const std::string& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::string kind;
  while (in >> kind) {
    TrialObstacle t;
    t.wall = kind == "wall";
    if (t.wall)
      in >> t.position.x >> t.position.z >> t.heading >> t.size;
    else
      in >> t.position.x >> t.position.z >> t.size;
    if (!in) return false;
    trials.push_back(t);
  }
  return true;
}

std::vector<int> levelsFrom(int argc, char** argv, int first) {
  std::vector<int> levels;
  for (int i = first; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty())
    for (int l = 0; l < kCourseCount; ++l) levels.push_back(l);
  return levels;
}

void printRun(const char* what, const CourseRunResult& r) {
  std::printf("%s: %s %.2f s, %d rings, %d knocks, %.2f s left of %.0f\n", what,
              r.finished ? "finished in" : "did not finish,", r.time, r.rings, r.knocks, r.timeLeft,
              r.clock);
  std::printf("  rings at");
  for (int64_t step : r.ringSteps) std::printf(" %.2f", static_cast<double>(step) * 0.02);
  std::printf("\n");
}

int naive(const std::vector<int>& levels) {
  Race race;
  std::printf("| course | time | rings | knocks | spare | share |\n|---|---|---|---|---|---|\n");
  for (int level : levels) {
    const CourseRunResult r = race.race(level, std::make_shared<NaiveLine>());
    std::printf("| %d | %s | %d | %d | %.2f | %.1f%% |\n", level + 1,
                r.finished ? std::to_string(r.time).c_str() : "failed", r.rings, r.knocks,
                r.timeLeft, 100.0 * r.timeLeft / r.clock);
  }
  return 0;
}

int spread(const std::vector<int>& levels) {
  Race race;
  const float tolerances[] = {0.5f, 0.65f, NaiveLine::kAimTolerance, 0.9f, 1.1f, 1.5f};
  for (int level : levels) {
    std::printf("course %d:", level + 1);
    for (float tolerance : tolerances) {
      const CourseRunResult r = race.race(level, std::make_shared<NaiveLine>(tolerance));
      if (r.finished)
        std::printf("  %.2f (%d)", r.time, r.knocks);
      else
        std::printf("  fail %d rings (%d)", r.rings, r.knocks);
    }
    std::printf("\n");
  }
  return 0;
}

// The newcomer's line driven in the model (through the same follower, every mark plain)
// and in the engine: where the two craft are at each ring.
int model(int level) {
  Race race;
  const ModelCourse course = ModelCourse::read(race, level);
  std::printf("course %d: %zu rings, quota %d, %zu discs, %zu boxes, hull %.2f x %.2f\n", level + 1,
              course.rings.size(), course.quota, course.discs.size(), course.boxes.size(),
              course.craftHalf.x * 2, course.craftHalf.y * 2);
  CraftModel m(course, 0, 0);
  InputTrack track;
  const LinePlan plain(std::min<size_t>(course.rings.size(), static_cast<size_t>(course.quota)) +
                       1);
  const ModelRun run = runPlan(m, plain, 0, &track);
  std::printf("model: %s after %lld steps, %d rings%s\n", run.finished ? "finished" : "stopped",
              static_cast<long long>(run.steps), run.rings, run.touches ? ", touching" : "");
  std::vector<Vec3> places;
  const CourseRunResult r = race.race(
      level, std::make_shared<TrackDrive>(track), 200 * 50,
      [&](const JetSkiControls& craft) { places.push_back(craft.transform().position()); });
  printRun("engine", r);
  CraftState s = m.start();
  float worst = 0;
  for (size_t i = 0; i < track.size() && i < places.size(); ++i) {
    m.step(s, track[i].drive());
    worst = std::max(worst, (s.position - places[i]).length());
  }
  std::printf("largest gap between model and engine: %.6f m\n", worst);
  return 0;
}

int search(int level, const SearchSettings& settings, const std::string& out) {
  Race race;
  const ModelCourse course = ModelCourse::read(race, level);
  const CraftModel m(course);
  const auto began = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  const SearchResult found =
      searchAuthorLine(m, settings, [&](const char* stage, const ModelRun& r) {
        std::fprintf(stderr, "[%6.1f s] %s: %s %.2f s (%d rings, %d steps touching, mark %d)\n",
                     seconds(), stage, r.finished ? "finishes in" : "stops after",
                     r.steps * course.step, r.rings, r.touches, r.trouble);
      });
  for (size_t i = 0; i < found.plan.size(); ++i) {
    const MarkPlan& p = found.plan[i];
    std::printf("  mark %zu: lateral %.1f turn-in %.1f speed %.1f from %.1f", i + 1, p.lateral,
                p.turnIn, p.speed, p.brakeFrom);
    if (p.via) std::printf(" via %.2f %.1f", p.viaShare, p.viaRight);
    std::printf("\n");
  }
  std::printf("course %d model: %s %.2f s, %d steps touching\n", level + 1,
              found.run.finished ? "finishes in" : "does not finish,",
              found.run.steps * course.step, found.run.touches);
  const CourseRunResult r = race.race(level, std::make_shared<TrackDrive>(found.track));
  printRun("engine", r);
  if (!out.empty() && r.run) {
    std::ofstream(out, std::ios::binary) << r.run->encode();
    std::printf("wrote %s\n", out.c_str());
  }
  return r.finished && r.knocks == 0 ? 0 : 1;
}

int raceFile(const std::string& file, const std::string& ghost) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s cannot be read\n", file.c_str());
    return 2;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  Race race;
  const app::RunVerdict verdict = app::RunVerifier(race.engine()).verify(bytes.str());
  std::printf("%s\n", verdict.line().c_str());
  if (!ghost.empty() && verdict.valid()) {
    std::ofstream(ghost, std::ios::binary) << verdict.ghost;
    std::printf("wrote %s\n", ghost.c_str());
  }
  return verdict.exitStatus();
}

// The inputs of the run file at `file` played from the release, or null with the reason said.
std::shared_ptr<DriveInputSource> replayOf(const std::string& file) {
  std::string error;
  const auto run = readRunFile(file, error);
  if (!run) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  return std::make_shared<RunReplay>(run->inputs);
}

int rerun(int level, const std::string& file, const std::string& out) {
  auto replay = replayOf(file);
  if (!replay) return 2;
  Race race;
  const CourseRunResult r = race.race(level, std::move(replay));
  printRun(("course " + std::to_string(level + 1)).c_str(), r);
  if (!r.run) return 1;
  std::ofstream(out, std::ios::binary) << r.run->encode();
  std::printf("wrote %s\n", out.c_str());
  return r.knocks == 0 ? 0 : 1;
}

int map(int level, const std::string& png, const std::string& file) {
  Race race;
  auto drive = [&](std::shared_ptr<DriveInputSource> driver, uint8_t r, uint8_t g, uint8_t b) {
    MapLine line{{}, {}, {r, g, b}};
    race.race(level, std::move(driver), 200 * 50, [&](const JetSkiControls& craft) {
      const Vec3 p = craft.transform().position();
      line.points.push_back({p.x, p.z});
      line.speeds.push_back(craft.speed);
    });
    return line;
  };
  std::vector<MapLine> lines{drive(std::make_shared<NaiveLine>(), 255, 80, 80)};
  if (!file.empty()) {
    auto replay = replayOf(file);
    if (!replay) return 2;
    lines.push_back(drive(std::move(replay), 90, 255, 130));
  }
  const ModelCourse course = ModelCourse::read(race, level);
  if (!writeCourseMap(course, lines, png)) {
    std::fprintf(stderr, "could not write %s\n", png.c_str());
    return 1;
  }
  return 0;
}

int shapes(int level) {
  Race race;
  const ModelCourse c = ModelCourse::read(race, level);
  auto box = [](const char* kind, const WaterBox& b) {
    std::printf("%s %.3f %.3f %.4f %.4f %.3f %.3f\n", kind, b.centre.x, b.centre.y, b.along.x,
                b.along.y, b.half.x, b.half.y);
  };
  for (const WaterBox& r : c.rings) box("ring", r);
  box("gate", c.gate);
  for (const WaterBox& b : c.boxes) box("box", b);
  for (const WaterDisc& d : c.discs)
    std::printf("disc %.3f %.3f %.3f\n", d.centre.x, d.centre.y, d.radius);
  std::printf("quota %d clock %.1f\n", c.quota, c.clock);
  return 0;
}

int path(int level, const std::string& file) {
  std::shared_ptr<DriveInputSource> driver = std::make_shared<NaiveLine>();
  if (!file.empty()) {
    driver = replayOf(file);
    if (!driver) return 2;
  }
  Race race;
  const CourseRunResult r = race.race(level, driver, 200 * 50, [](const JetSkiControls& craft) {
    const Vec3 p = craft.transform().position();
    std::printf("%.3f %.3f %.2f %d\n", p.x, p.z, craft.speed, HurdleContState::RingsPassed);
  });
  printRun("path", r);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--trial") {
    if (!readTrials(argv[2])) {
      std::fprintf(stderr, "%s: not a list of trial obstacles\n", argv[2]);
      return 2;
    }
    argc -= 2;
    argv += 2;
  }
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "naive") return naive(levelsFrom(argc, argv, 2));
  if (command == "spread") return spread(levelsFrom(argc, argv, 2));
  if (command == "model" && argc > 2) return model(std::atoi(argv[2]));
  if (command == "race" && argc > 2) return raceFile(argv[2], argc > 3 ? argv[3] : "");
  if (command == "rerun" && argc > 4) return rerun(std::atoi(argv[2]), argv[3], argv[4]);
  if (command == "map" && argc > 3)
    return map(std::atoi(argv[2]), argv[3], argc > 4 ? argv[4] : "");
  if (command == "shapes" && argc > 2) return shapes(std::atoi(argv[2]));
  if (command == "path" && argc > 2) return path(std::atoi(argv[2]), argc > 3 ? argv[3] : "");
  if (command == "search" && argc > 2) {
    SearchSettings settings;
    std::string out;
    for (int i = 3; i + 1 < argc; i += 2) {
      const std::string option = argv[i], value = argv[i + 1];
      if (option == "--seed")
        settings.seed = std::strtoull(value.c_str(), nullptr, 10);
      else if (option == "--plan")
        settings.planTries = std::atoi(value.c_str());
      else if (option == "--track")
        settings.trackTries = std::atoi(value.c_str());
      else if (option == "--out")
        out = value;
    }
    return search(std::atoi(argv[2]), settings, out);
  }
  std::fprintf(stderr,
               "usage: courselab naive [LEVEL...] | model LEVEL | race FILE [GHOST] |\n"
               "       courselab rerun LEVEL FILE OUT |\n"
               "       courselab map LEVEL PNG [FILE] | shapes LEVEL | path LEVEL [FILE]\n"
               "       courselab search LEVEL [--seed N] [--plan N] [--track N] [--out FILE]\n");
  return 2;
}
