// coursegen: turns the course table (race/CourseTable.cpp) into the race's scene data:
//   assets/scenes/race.json          the race scene (build index 2)
//   assets/templates/Ring.json       the ring every pass places
//   assets/templates/Ghost.json      the best run's ghost
//   assets/templates/LevelN.json     each level's water, islands, buoys, boundaries,
//                                    first ring and finish gate
//   assets/scenes/test/craft.json    a small driving scene for tests and tinkering
//   assets/scenes/frontend.json      the level table in the level selection (the rest of
//                                    the front end is written by hand)
//
// The pieces, one job each: Builders (the JSON builders and the writer), RaceInterface
// (the canvas and its panels), Craft (the craft, its camera and spray), Environments (each
// level's water, islands, buoys, boundaries and gate), Templates (ring, ghost), Scenes and
// LevelSelection (the front end's level buttons).
//
//   coursegen REPO_ROOT            writes the files
//   coursegen --check REPO_ROOT    exits 1 and names every file that differs
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Builders.h"
#include "Environments.h"
#include "LevelSelection.h"
#include "Scenes.h"
#include "Templates.h"
#include "race/CourseTable.h"

namespace {

using coursegen::Json;
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file coursegen writes, by its path under the repository root; false and `error` when
// a file it completes (the front end) cannot be read.
bool generate(const fs::path& root, std::map<std::string, std::string>& files, std::string& error) {
  auto put = [&](const std::string& name, const Json& j) {
    std::string text;
    coursegen::write(j, 0, text);
    files["assets/" + name] = text + "\n";
  };
  put("scenes/race.json", coursegen::raceScene());
  put("scenes/test/craft.json", coursegen::craftTestScene());
  put("templates/Ring.json", coursegen::ringTemplate());
  put("templates/Ghost.json", coursegen::ghostTemplate());
  for (int level = 0; level < rw::kCourseCount; ++level)
    put("templates/Level" + std::to_string(level) + ".json", coursegen::environment(level));
  const fs::path frontEnd = root / coursegen::kFrontEndScene;
  if (!fs::is_regular_file(frontEnd)) {
    error = frontEnd.string() + " is missing: the level table goes into it";
    return false;
  }
  std::string problem;
  if (!coursegen::withLevelTable(readFile(frontEnd), files[coursegen::kFrontEndScene], problem)) {
    error = frontEnd.string() + " " + problem;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: coursegen [--check] REPO_ROOT\n");
    return 2;
  }
  const fs::path root = argv[argc - 1];
  std::map<std::string, std::string> files;
  std::string error;
  if (!generate(root, files, error)) {
    std::fprintf(stderr, "coursegen: %s\n", error.c_str());
    return 2;
  }
  int differing = 0;
  for (const auto& [name, content] : files) {
    const fs::path file = root / name;
    if (check) {
      if (!fs::exists(file)) {
        std::fprintf(stderr, "%s is missing; run coursegen and commit\n", file.string().c_str());
        ++differing;
      } else if (readFile(file) != content) {
        std::fprintf(stderr, "%s differs from the course table; run coursegen and commit%s\n",
                     file.string().c_str(),
                     name == coursegen::kFrontEndScene
                         ? " (the level buttons are coursegen's: change them in "
                           "tools/coursegen/LevelSelection.cpp)"
                         : "");
        ++differing;
      }
      continue;
    }
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  return differing ? 1 : 0;
}
