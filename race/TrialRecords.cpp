/*
 * Turns best runs into checksummed text and back, and keeps the copy in memory in step with the
 * saved one. Loading passes the bytes to parse, which gives each line between the header and the
 * checksum to parseCourse. Saving loads again, merges, and writes what serialize makes. The
 * reader's limits are asserted by the writer too, so a change to one side must be made on the
 * other.
 */
#include "race/TrialRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Crc32.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"
#include "race/CourseTable.h"

namespace rw {

namespace {

constexpr std::string_view kHeaderLine = "ringwake-records 1";
constexpr std::string_view kCoursePrefix = "course ";

// Takes the whole field or nothing: "812" gives 812, while "812x" stops short of the end and a
// number too big for 32 bits comes back as an error. Use out only after true.
bool parseInt(std::string_view text, int32_t& out) {
  if (text.empty() || text.front() == '+') return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// One "course" line; empty when it is sound.
std::string parseCourse(std::string_view line, std::map<int, CourseRecord>& out) {
  if (!line.starts_with(kCoursePrefix)) return "is not a course line";
  const std::vector<std::string_view> fields = splitOn(line.substr(kCoursePrefix.size()), ' ');
  if (fields.size() < 2) return "has no best time";
  int32_t level = 0;
  if (!parseInt(fields[0], level) || !courseFor(level)) return "names no course of the game";
  // Lines are accepted only in rising order, so the last key alone settles it: after course 3,
  // another 3 and a 2 are both refused.
  if (!out.empty() && level <= out.rbegin()->first) return "repeats a course or is out of order";
  CourseRecord record;
  if (!parseInt(fields[1], record.time) || record.time <= 0 || record.time > TrialRecords::kMaxTime)
    return "has a best time that is no time of a race";
  // The level and the time are the first two fields, so "3 5231 812 1540 2270" has three splits.
  // The size check above keeps this unsigned subtraction from wrapping.
  if (fields.size() - 2 > TrialRecords::kMaxSplits)
    return "has more splits than a course has rings";
  int32_t previous = 0;
  for (size_t i = 2; i < fields.size(); ++i) {
    int32_t split = 0;
    // Starting from 0 rules out a negative first split. Equal neighbours pass, but 1540 followed
    // by 812 does not.
    if (!parseInt(fields[i], split) || split < previous || split > record.time)
      return "has a split that does not fit its run";
    record.splits.push_back(split);
    previous = split;
  }
  out.emplace(level, std::move(record));
  return {};
}

}  // namespace

int32_t toHundredths(double seconds) {
  // Clamping before scaling keeps the result within 32 bits: 1e7 seconds is 1e9 hundredths. A
  // negative time becomes 0, and 52.314 becomes 5231.
  return static_cast<int32_t>(std::lround(std::clamp(seconds, 0.0, 1e7) * 100.0));
}

TrialRecords::ParseResult TrialRecords::parse(std::string_view text) {
  ParseResult result;
  // Drops the courses read before the bad line, so a failed parse never hands back half a file.
  auto fail = [&](std::string why) {
    result.courses.clear();
    result.error = std::move(why);
    return result;
  };
  if (text.empty()) return fail("is empty");
  if (text.back() != '\n') return fail("is truncated: its last line has no line end");
  std::vector<std::string_view> lines = splitOn(text.substr(0, text.size() - 1), '\n');
  if (lines.front() != kHeaderLine)
    return fail("does not start with the line '" + std::string(kHeaderLine) + "'");
  if (std::string why = checkChecksumLine(text); !why.empty()) return fail(why);
  // Skips the header at 0 and the checksum at the end. The number reported counts from 1, as an
  // editor does.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string why = parseCourse(lines[i], result.courses);
    if (!why.empty()) return fail("has a bad line " + std::to_string(i + 1) + ": it " + why);
  }
  return result;
}

std::string TrialRecords::serialize(const std::map<int, CourseRecord>& courses) {
  std::string text(kHeaderLine);
  text += '\n';
  // The map runs in rising level, which is the order parseCourse insists on.
  for (const auto& [level, record] : courses) {
    // What is written must read back: a record the reader refuses would set the whole file
    // aside at the next start, every course's best with it.
    RW_ASSERT(courseFor(level) && record.time > 0 && record.time <= TrialRecords::kMaxTime &&
                  record.splits.size() <= TrialRecords::kMaxSplits &&
                  std::is_sorted(record.splits.begin(), record.splits.end()) &&
                  (record.splits.empty() ||
                   (record.splits.front() >= 0 && record.splits.back() <= record.time)),
              "a best written is one the records file can hold");
    text += kCoursePrefix;
    text += std::to_string(level) + ' ' + std::to_string(record.time);
    for (int32_t split : record.splits) text += ' ' + std::to_string(split);
    text += '\n';
  }
  appendChecksumLine(text);
  return text;
}

TrialRecords TrialRecords::load(SaveFiles& files) {
  TrialRecords records;
  // Once more when another copy of the game set the bad file aside first: what it left is
  // read.
  for (int look = 0; look < 2; ++look) {
    const std::string where = files.describe(kFileName);
    const SaveFiles::Read read = files.read(kFileName);
    // No file is the ordinary first start, so nothing is logged.
    if (read.kind == SaveFiles::Read::Kind::Missing) return records;
    std::string problem = read.problem;
    if (read.kind == SaveFiles::Read::Kind::Contents) {
      ParseResult parsed = parse(read.bytes);
      if (parsed.ok()) {
        records.courses_ = std::move(parsed.courses);
        return records;
      }
      problem = std::move(parsed.error);
    }
    const SaveFiles::Aside aside = files.setAside(kFileName, read);
    logWarning("Records file " + where + " " + problem + "; starting with no best times. " +
               aside.sentence);
    if (aside.outcome != SaveFiles::Aside::Outcome::Gone) break;
  }
  return records;
}

bool TrialRecords::save(SaveFiles& files) {
  // If the file is damaged, load sets it aside and returns no records, so the merge changes
  // nothing and the write starts from the bests in memory.
  merge(load(files));
  const std::string failure = files.write(kFileName, serialize(courses_));
  if (failure.empty()) return true;
  logWarning("Could not save the best times to " + files.describe(kFileName) + ": " + failure +
             "; the file keeps the bests it had.");
  return false;
}

void TrialRecords::merge(const TrialRecords& other) {
  for (const auto& [level, theirs] : other.courses_) {
    const auto it = courses_.find(level);
    // A tie keeps the run already here. The record is replaced whole, so a time and its splits
    // stay from one run.
    if (it == courses_.end() || theirs.time < it->second.time) courses_[level] = theirs;
  }
}

// The pointer leads into the map: a later offer or merge that improves this level changes the
// record behind it.
const CourseRecord* TrialRecords::find(int level) const {
  const auto it = courses_.find(level);
  return it == courses_.end() ? nullptr : &it->second;
}

bool TrialRecords::offer(int level, CourseRecord run) {
  // A time the records file cannot hold is no run of this game.
  if (!courseFor(level) || run.time <= 0 || run.time > kMaxTime) return false;
  const CourseRecord* best = find(level);
  if (best && best->time <= run.time) return false;
  // serialize asserts on this limit, so the extra splits are cut here and the time still counts.
  // The order of the splits is not checked here; the caller must supply them rising and within the
  // time.
  if (run.splits.size() > kMaxSplits) run.splits.resize(kMaxSplits);
  courses_.insert_or_assign(level, std::move(run));
  return true;
}

}  // namespace rw
