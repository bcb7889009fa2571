// TrialRecords: the player's best run on each course, its time and the time at each ring
// passed (the splits), all in hundredths of a second from the lights going out. Kept in
// the saved file "records.txt" (SaveFiles), written whole on every new best.
//
// File format (plain text, one item per line, every line ends in '\n'):
//
//   ringwake-records 1
//   course 3 5231 812 1540 2270
//   crc32 1c2b3a4d
//
// The first line names the format and its version. Each "course" line holds the level
// (0..9), the best time and the splits in the order the rings were passed; courses in
// rising order, each at most once. The last line is the CRC-32 of every byte before it,
// as in the preference file. A file damaged in any way is reported and set aside, and
// the records start empty; a file is never rewritten before it has been read.
//
// A best never gets worse: a save reads the file first and keeps, course by course, the
// better of its best and this copy's, so two copies of the game open at once (or two tabs
// of the page) never store a slower time over a faster one, nor drop a course the other
// saved. The records are the authority on which run is the best: a file that belongs to a
// best (its ghost) carries the best's time and is used only while the two agree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class SaveFiles;

// Seconds to the hundredth, the precision every time of the trial is kept in.
int32_t toHundredths(double seconds);
inline float fromHundredths(int32_t hundredths) { return static_cast<float>(hundredths) / 100.f; }

struct CourseRecord {
  int32_t time = 0;             // hundredths
  std::vector<int32_t> splits;  // hundredths at each ring passed, in order
};

class TrialRecords {
 public:
  static constexpr const char* kFileName = "records.txt";
  // A time past this (1,000 s) is no run of this game.
  static constexpr int32_t kMaxTime = 100000;
  static constexpr size_t kMaxSplits = 64;

  struct ParseResult {
    std::map<int, CourseRecord> courses;
    std::string error;  // empty: a sound file
    bool ok() const { return error.empty(); }
  };
  static ParseResult parse(std::string_view text);
  static std::string serialize(const std::map<int, CourseRecord>& courses);

  // Reads the records from the saved files; a damaged file is reported, set aside and
  // replaced by empty records.
  static TrialRecords load(SaveFiles& files);
  // Takes in the bests saved since these records were read, then writes the better of
  // each course back. False, with a warning, when the file could not be written; the
  // records in memory hold the merged bests either way. Two copies of the game take turns
  // when the caller holds files.lock() around it (keepBestRun does).
  bool save(SaveFiles& files);

  const CourseRecord* find(int level) const;
  // Keeps `run` when it beats the level's best (or there is none); true when it does.
  bool offer(int level, CourseRecord run);
  // Keeps, for every course, the better of this best and `other`'s.
  void merge(const TrialRecords& other);

 private:
  std::map<int, CourseRecord> courses_;
};

}  // namespace rw
