// courselab: the courses raced headless with our own drivers.
//
//   courselab naive [LEVEL...]      the newcomer's line on each course, raced in the engine
//   courselab model LEVEL           the newcomer's line in the craft model beside the engine
//   courselab search LEVEL [--seed N] [--plan N] [--track N] [--out FILE]
//                                   searches the course's author line on the model and races
//                                   it in the engine; writes the track found to FILE
//   courselab race FILE             races a track file in the engine
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AuthorLine.h"
#include "CourseRace.h"
#include "CraftModel.h"
#include "NaiveLine.h"
#include "TrackFile.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"

using namespace rw;
using namespace rw::courselab;

namespace {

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
}

int naive(const std::vector<int>& levels) {
  CourseRace race;
  std::printf("| course | time | rings | knocks | spare | share |\n|---|---|---|---|---|---|\n");
  for (int level : levels) {
    const CourseRunResult r = race.race(level, std::make_shared<NaiveLine>());
    std::printf("| %d | %s | %d | %d | %.2f | %.1f%% |\n", level + 1,
                r.finished ? std::to_string(r.time).c_str() : "failed", r.rings, r.knocks,
                r.timeLeft, 100.0 * r.timeLeft / r.clock);
  }
  return 0;
}

// The newcomer's line driven in the model (through the same follower, every mark plain)
// and in the engine: where the two craft are at each ring.
int model(int level) {
  CourseRace race;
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
              static_cast<long long>(run.steps), run.rings, run.touched ? ", touched" : "");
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
  CourseRace race;
  const ModelCourse course = ModelCourse::read(race, level);
  const CraftModel m(course);
  const auto began = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  const SearchResult found =
      searchAuthorLine(m, settings, [&](const char* stage, const ModelRun& r) {
        std::fprintf(stderr, "[%6.1f s] %s: %s %.2f s (%d rings)\n", seconds(), stage,
                     r.finished ? "finishes in" : "stops after", r.steps * course.step, r.rings);
      });
  std::printf("course %d model: %s %.2f s\n", level + 1,
              found.run.finished ? "finishes in" : "does not finish,",
              found.run.steps * course.step);
  const CourseRunResult r = race.race(level, std::make_shared<TrackDrive>(found.track));
  printRun("engine", r);
  if (!out.empty()) {
    std::ofstream(out) << writeTrack(level, found.track);
    std::printf("wrote %s\n", out.c_str());
  }
  return r.finished && r.knocks == 0 ? 0 : 1;
}

int raceFile(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  int level = 0;
  std::string error;
  const auto track = readTrack(text.str(), level, error);
  if (!track) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    return 2;
  }
  CourseRace race;
  const CourseRunResult r = race.race(level, std::make_shared<TrackDrive>(*track));
  printRun(("course " + std::to_string(level + 1)).c_str(), r);
  return r.finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "naive") return naive(levelsFrom(argc, argv, 2));
  if (command == "model" && argc > 2) return model(std::atoi(argv[2]));
  if (command == "race" && argc > 2) return raceFile(argv[2]);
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
               "usage: courselab naive [LEVEL...] | model LEVEL | race FILE |\n"
               "       courselab search LEVEL [--seed N] [--plan N] [--track N] [--out FILE]\n");
  return 2;
}
