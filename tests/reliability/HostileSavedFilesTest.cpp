// Every file the game keeps (the preferences, the best times, a best run's ghost and its
// inputs, the world board account, the window's placement) against the same hostile cases: a
// device, a pipe or a folder where the file should be, a link to each of them or to a file of
// the player's, an empty, cut short, bit-flipped or huge file, and a full disk. The game reads
// each file and then writes it, as a player's session does, and every case ends the same
// way: the target is left untouched or set aside as "<file>.corrupt-1" (a link is set aside as
// the link, what it leads to stays as it was), a warning names the file, and the game plays
// on.
//
// The preferences, the records, the ghost and the run file are read and written by the game's
// own executable racing a course, the account by it starting on another board; the window's
// placement by the window build's own calls, as it opens and closes (a scripted window run
// never keeps its placement).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/WindowPlacement.h"
#include "online/BoardFiles.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "race/GhostTrack.h"
#include "race/RunFile.h"
#include "race/TrialRecords.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"
#include "tests/reliability/SmallDisk.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLevel = 1;
// Past every saved file's limit: the preferences' 1 MiB, the records' and ghosts' 8 MiB.
constexpr size_t kHugeBytes = 9 * 1024 * 1024;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

bool isRoot() { return ::geteuid() == 0; }

// ---- The files --------------------------------------------------------------------------

GhostTrack ghostOfForty() {
  GhostTrack track;
  track.level = kLevel;
  track.time = 4000;
  for (int i = 0; i < 2000; ++i)
    track.samples.push_back({{0, 0, i * 0.2f}, Quat::identity(), Quat::identity(), {}});
  return track;
}

// A data folder as a player's: the preferences, a best of 40.00 s on the course raced and
// one on a course not raced, that best's ghost and inputs, the window's placement.
// The run of that best: its inputs, as the time trial keeps them.
RunFile runOfForty() {
  RunFile run;
  run.course = kLevel;
  run.time = 4000;
  run.steps = 2000;
  DriveInput held;
  held.SpeedCheck = true;
  run.inputs.assign(run.steps, held);
  return run;
}

void placeGoodFiles(const fs::path& dir) {
  writeBytes(dir / "prefs.txt",
             PreferenceStore::serialize({{"IsMusic", 1}, {"LevelsCompleted", 3}}));
  writeBytes(dir / "prefs.records.txt",
             TrialRecords::serialize({{kLevel, {4000, {}}}, {3, {5000, {}}}}));
  writeBytes(dir / "prefs.ghost1.bin", ghostOfForty().encode());
  writeBytes(dir / "prefs.run1.bin", runOfForty().encode());
  writeBytes(dir / "window.json", R"({"fullscreen":false,"height":500,"width":900})"
                                  "\n");
  BoardAccount account;
  account.address = "http://127.0.0.1:8";
  account.name = "Wave Rider";
  account.players[account.address] = {17, "rwk_" + std::string(43, 'K')};
  writeBytes(dir / "prefs.board.txt", account.serialize());
}

struct Played {
  bool playedOn = false;  // what the game did after the file: checked as the file demands
  std::string warnings;   // every warning line, one a line
  std::string account;    // for failure messages
};

std::string warningsIn(const std::vector<json>& gets) {
  std::string found;
  for (const json& get : gets)
    if (get.contains("log"))
      for (const json& line : get["log"])
        if (line["level"] == "warning") found += line["text"].get<std::string>() + "\n";
  return found;
}

const std::string kTrial = "TimeTrial:TimeTrial";

// A race of the course with the best, a preference written on the way, a finish well under
// the best (a new best and its ghost written), then the race again: what a player does.
Played raceWithTheFiles(const fs::path& dir) {
  const std::string script =
      "{\"frames\": 2}\n"
      "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": 1, "
      "\"MenuManager.CurrentRings\": 6}}\n"
      "{\"load\": 2}\n{\"frames\": 2}\n{\"seconds\": 4.1}\n"
      "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n"
      "{\"seconds\": 2}\n"
      "{\"prefs\": {\"GhostOff\": 0}}\n"
      "{\"set\": \"/Player/Boat:JetSkiControls\", \"fields\": {\"MissionAccomplished\": true}}\n"
      "{\"frames\": 2}\n"
      "{\"get\": [\"" +
      kTrial +
      "\", \"log\"]}\n"
      "{\"call\": \"/Player/Boat:JetSkiControls.Restart\"}\n"
      "{\"frames\": 2}\n{\"seconds\": 4.5}\n"
      "{\"get\": [\"" +
      kTrial + "\", \"engine\", \"log\"]}\n";
  const GameRun run = runGame({"--scene", "0", "--prefs", (dir / "prefs.txt").string()}, script);
  Played played;
  played.account = run.describe();
  const std::vector<json> gets = run.gets();
  played.warnings = warningsIn(gets);
  if (run.exitStatus != 0 || gets.size() != 2) return played;
  // It finished the race under the best it had, and raced again.
  const json& finished = gets[0][kTrial];
  const json& again = gets[1];
  played.playedOn =
      finished["LastTime"].get<float>() > 0 && finished["BestTime"] == finished["LastTime"] &&
      again["engine"]["sceneIndex"] == 2 && again[kTrial]["BestTime"].get<float>() > 0;
  return played;
}

// The game started on another world board than the one the account names: it reads the
// account and writes it back with the new address.
Played joinAnotherBoard(const fs::path& dir) {
  const GameRun run = runGame(
      {"--scene", "1", "--prefs", (dir / "prefs.txt").string(), "--board", "http://127.0.0.1:9"},
      "{\"frames\": 2}\n{\"get\": [\"board\", \"log\"]}\n");
  Played played;
  played.account = run.describe();
  const std::vector<json> gets = run.gets();
  played.warnings = warningsIn(gets);
  played.playedOn = run.exitStatus == 0 && gets.size() == 1 &&
                    gets[0]["board"]["address"] == "http://127.0.0.1:9" &&
                    gets[0]["board"]["enabled"] == true;
  return played;
}

// The window build opening (it reads the placement) and closing (it writes it).
Played openAndCloseTheWindow(const fs::path& dir) {
  LogRecord::instance().setEcho(false);
  LogRecord::instance().takeNew();
  const std::optional<app::WindowPlacement> opened = app::loadWindowPlacement(dir);
  app::saveWindowPlacement(dir, {1024, 600, false});
  Played played;
  for (const LogEntry& entry : LogRecord::instance().takeNew())
    if (entry.level == LogLevel::Warning) played.warnings += entry.text + "\n";
  LogRecord::instance().setEcho(true);
  // A window opens whatever the file held: at its remembered size only from a sound file.
  played.playedOn = !opened || (opened->width == 900 && opened->height == 500);
  played.account = played.warnings;
  return played;
}

struct SavedFile {
  const char* name;
  const char* fileName;  // in the data folder
  Played (*play)(const fs::path& dir);
  // The file's bytes are a sound file of its kind.
  bool (*sound)(const std::string& bytes);
};

const SavedFile kFiles[] = {
    {"preferences", "prefs.txt", raceWithTheFiles,
     [](const std::string& b) { return PreferenceStore::parse(b).ok(); }},
    {"records", "prefs.records.txt", raceWithTheFiles,
     [](const std::string& b) { return TrialRecords::parse(b).ok(); }},
    {"ghost", "prefs.ghost1.bin", raceWithTheFiles,
     [](const std::string& b) {
       std::string error;
       return GhostTrack::decode(b, error).has_value();
     }},
    {"board_account", "prefs.board.txt", joinAnotherBoard,
     [](const std::string& b) {
       std::string error;
       return BoardAccount::parse(b, error).has_value();
     }},
    {"run", "prefs.run1.bin", raceWithTheFiles,
     [](const std::string& b) {
       std::string error;
       return RunFile::decode(b, error).has_value();
     }},
    {"window", "window.json", openAndCloseTheWindow,
     [](const std::string& b) {
       const json doc = json::parse(b, nullptr, false);
       return doc.is_object() && doc.contains("width") && doc.contains("fullscreen");
     }},
};

// ---- The cases ----------------------------------------------------------------------------

enum class Fate {
  Untouched,  // nothing at the path changes
  SetAside,   // what stood at the path is "<file>.corrupt-1"; a sound file takes its place
};

// Where a case builds what the file is or leads to: the data folder, and a folder apart
// for the things links lead to.
struct Place {
  fs::path file;
  fs::path elsewhere;
};

struct Hostile {
  const char* name;
  void (*make)(const Place& at, const std::string& good);
  Fate fate;
  const char* reason;  // in the warning; empty: the file's own words
  bool needsRoot = false;
  bool fullDisk = false;
};

// The same device as /dev/null, made in the test's own folder: the test never puts a real
// system file at risk.
void makeDevice(const fs::path& at) {
  ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << at;
}
void makeFifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at; }
void makeFolder(const fs::path& at) {
  fs::create_directory(at);
  writeBytes(at / "keep.txt", "the player's own file");
}

const Hostile kCases[] = {
    {"device", [](const Place& p, const std::string&) { makeDevice(p.file); }, Fate::Untouched,
     "is not a regular file", true},
    {"fifo", [](const Place& p, const std::string&) { makeFifo(p.file); }, Fate::Untouched,
     "is not a regular file"},
    {"directory", [](const Place& p, const std::string&) { makeFolder(p.file); }, Fate::Untouched,
     "is a directory"},
    // Without root, /dev/null itself: a process without the rights could never replace it.
    {"link_to_device",
     [](const Place& p, const std::string&) {
       const fs::path device = isRoot() ? p.elsewhere / "device" : fs::path("/dev/null");
       if (isRoot()) makeDevice(device);
       fs::create_symlink(device, p.file);
     },
     Fate::SetAside, "is not a regular file"},
    {"link_to_fifo",
     [](const Place& p, const std::string&) {
       makeFifo(p.elsewhere / "fifo");
       fs::create_symlink(p.elsewhere / "fifo", p.file);
     },
     Fate::SetAside, "is not a regular file"},
    {"link_to_directory",
     [](const Place& p, const std::string&) {
       makeFolder(p.elsewhere / "folder");
       fs::create_symlink(p.elsewhere / "folder", p.file);
     },
     Fate::SetAside, "is a directory"},
    {"link_to_foreign_file",
     [](const Place& p, const std::string&) {
       writeBytes(p.elsewhere / "notes.txt", "the player's own notes, not a file of the game\n");
       fs::create_symlink(p.elsewhere / "notes.txt", p.file);
     },
     Fate::SetAside, ""},
    {"empty", [](const Place& p, const std::string&) { writeBytes(p.file, ""); }, Fate::SetAside,
     ""},
    {"cut_short",
     [](const Place& p, const std::string& good) {
       writeBytes(p.file, good.substr(0, good.size() / 2));
     },
     Fate::SetAside, ""},
    {"bit_flipped",
     [](const Place& p, const std::string& good) {
       std::string bytes = good;
       bytes[bytes.size() / 2] ^= 0x04;
       writeBytes(p.file, bytes);
     },
     Fate::SetAside, ""},
    {"huge",
     [](const Place& p, const std::string& good) {
       writeBytes(p.file, good + std::string(kHugeBytes, ' '));
     },
     Fate::SetAside, "is larger than"},
    {"full_disk", [](const Place&, const std::string&) {}, Fate::Untouched, "Could not save", false,
     true},
};

// What stands at a path, to tell it was left as it was.
struct Standing {
  fs::file_type type = fs::file_type::not_found;
  std::string bytes;       // a regular file's
  fs::path linkTarget;     // a link's
  dev_t device = 0;        // a device's
  std::string folderFile;  // a folder's keep.txt

  static Standing at(const fs::path& p) {
    Standing s;
    std::error_code ec;
    s.type = fs::symlink_status(p, ec).type();
    struct stat st {};
    if (s.type == fs::file_type::regular) s.bytes = readBytes(p);
    if (s.type == fs::file_type::symlink) s.linkTarget = fs::read_symlink(p, ec);
    if (s.type == fs::file_type::character && ::lstat(p.c_str(), &st) == 0) s.device = st.st_rdev;
    if (s.type == fs::file_type::directory) s.folderFile = readBytes(p / "keep.txt");
    return s;
  }
  bool operator==(const Standing&) const = default;
};

void PrintTo(const SavedFile& f, std::ostream* os) { *os << f.name; }
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileSavedFile : public ::testing::TestWithParam<std::tuple<SavedFile, Hostile>> {};

TEST_P(HostileSavedFile, EndsUntouchedOrSetAsideAndTheGamePlaysOn) {
  const auto& [file, hostile] = GetParam();
  if (hostile.needsRoot && !isRoot()) GTEST_SKIP() << "only root can make a device";
  ScratchDir scratch;
  fs::create_directories(scratch / "elsewhere");
  std::optional<SmallDisk> disk;
  if (hostile.fullDisk) {
    disk.emplace(scratch / "data");
    if (!disk->mounted()) GTEST_SKIP() << disk->why();
  }
  const fs::path dir = scratch / "data";
  fs::create_directories(dir);
  placeGoodFiles(dir);
  const Place place{dir / file.fileName, scratch / "elsewhere"};
  const std::string good = readBytes(place.file);
  if (!hostile.fullDisk) fs::remove(place.file);
  hostile.make(place, good);
  if (disk) disk->fill();
  const Standing before = Standing::at(place.file);
  const Standing leadsTo =
      before.type == fs::file_type::symlink ? Standing::at(before.linkTarget) : Standing{};

  const Played played = file.play(dir);
  EXPECT_TRUE(played.playedOn) << played.account;
  const fs::path aside = place.file.string() + ".corrupt-1";
  // The warning names the file; on a full disk, the first save that found no room.
  if (!hostile.fullDisk) {
    EXPECT_NE(played.warnings.find(pathText(place.file)), std::string::npos) << played.warnings;
  }
  if (*hostile.reason) {
    EXPECT_NE(played.warnings.find(hostile.reason), std::string::npos) << played.warnings;
  }

  if (hostile.fate == Fate::Untouched) {
    EXPECT_EQ(Standing::at(place.file), before);
    EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
  } else {
    EXPECT_NE(played.warnings.find("kept as " + pathText(aside)), std::string::npos)
        << played.warnings;
    EXPECT_EQ(Standing::at(aside), before);
    // A link was set aside as the link: what it leads to is as it was.
    if (before.type == fs::file_type::symlink) {
      EXPECT_EQ(Standing::at(before.linkTarget), leadsTo);
    }
    const Standing now = Standing::at(place.file);
    EXPECT_EQ(now.type, fs::file_type::regular);
    EXPECT_TRUE(file.sound(now.bytes)) << "the game's own file took its place";
  }
}

INSTANTIATE_TEST_SUITE_P(EverySavedFile, HostileSavedFile,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace rw::reliability
