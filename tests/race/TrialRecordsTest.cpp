// The records file of the time trial: what it holds, what a damaged file reads as, and
// which runs replace a best.
#include <gtest/gtest.h>

#include "platform/core/Crc32.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"
#include "race/TrialRecords.h"

namespace rw::test {
namespace {

// A records file with the given course lines and a correct checksum.
std::string withChecksum(const std::string& lines) {
  // The checksum covers the header and every course line, including the newline before the "crc32"
  // line. Changing the body after this point would make the text invalid.
  const std::string body = "ringwake-records 1\n" + lines;
  return body + "crc32 " + crc32Hex(crc32(body)) + "\n";
}

TEST(TrialRecords, RoundTripThroughTheDocumentedText) {
  // Times and splits are whole hundredths of a second, so 3442 is 34.42 s. Course 9 has no splits,
  // and its line ends after the time.
  const std::map<int, CourseRecord> courses{{0, {3442, {410, 980, 1800}}}, {9, {8446, {}}}};
  const std::string text = TrialRecords::serialize(courses);
  EXPECT_EQ(text, withChecksum("course 0 3442 410 980 1800\ncourse 9 8446\n"));
  const TrialRecords::ParseResult parsed = TrialRecords::parse(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.courses.size(), 2u);
  EXPECT_EQ(parsed.courses.at(0).time, 3442);
  EXPECT_EQ(parsed.courses.at(0).splits, (std::vector<int32_t>{410, 980, 1800}));
  EXPECT_TRUE(parsed.courses.at(9).splits.empty());
  // A header and checksum with no course lines is a valid file holding no records, unlike empty
  // text, which is rejected below.
  EXPECT_TRUE(TrialRecords::parse(withChecksum("")).ok());
}

// `name` becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. `reason` need only be a part of the parser's error.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* reason;
};

class DamagedRecords : public ::testing::TestWithParam<DamagedCase> {};

// Rejection is all or nothing: in the repeated course case the first line is good by itself, yet
// no course may come back.
TEST_P(DamagedRecords, AreRejectedWithTheirReason) {
  const TrialRecords::ParseResult parsed = TrialRecords::parse(GetParam().text);
  EXPECT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
  EXPECT_TRUE(parsed.courses.empty());
}

const std::string kGood = withChecksum("course 2 4053 500 900\n");

// Cases built with withChecksum carry a correct checksum, so only the rule they name can reject
// them. The flipped digit does the reverse: 4153 with splits 500 and 900 would be a valid line,
// but it keeps the checksum made for 4053. The truncated case loses the final newline and the four
// characters before it. 2147483647 still fits in 32 bits, so it has to fail on the range of a
// time, not on overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecords,
    ::testing::Values(
        DamagedCase{"empty", "", "is empty"},
        DamagedCase{"truncated", kGood.substr(0, kGood.size() - 5), "truncated"},
        DamagedCase{"other_file", "ringwake-prefs 1\ncrc32 00000000\n", "does not start"},
        DamagedCase{"no_checksum", "ringwake-records 1\ncourse 2 4053\n", "not a checksum"},
        DamagedCase{
            "flipped_digit",
            "ringwake-records 1\ncourse 2 4153 500 900\n" + kGood.substr(kGood.rfind("crc32")),
            "checksum does not match"},
        DamagedCase{"unknown_course", withChecksum("course 10 4053\n"), "names no course"},
        DamagedCase{"repeated_course", withChecksum("course 2 4053\ncourse 2 4000\n"), "repeats"},
        DamagedCase{"no_time", withChecksum("course 2\n"), "no best time"},
        DamagedCase{"zero_time", withChecksum("course 2 0\n"), "no time of a race"},
        DamagedCase{"huge_time", withChecksum("course 2 2147483647\n"), "no time of a race"},
        DamagedCase{"not_a_number", withChecksum("course 2 40.53\n"), "no time of a race"},
        DamagedCase{"split_after_finish", withChecksum("course 2 4053 500 4100\n"), "split"},
        DamagedCase{"splits_backwards", withChecksum("course 2 4053 900 500\n"), "split"},
        DamagedCase{"other_line", withChecksum("best 2 4053\n"), "not a course line"},
        DamagedCase{"double_space", withChecksum("course 2  4053\n"), "no time of a race"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrialRecords, OnlyAFasterRunReplacesTheBest) {
  SaveFiles files = SaveFiles::inMemory();
  TrialRecords records = TrialRecords::load(files);
  EXPECT_EQ(records.find(3), nullptr);
  // A record is replaced as a whole, time and splits together. The refused runs below have other
  // splits, 900 and 800, so a refusal that still copied them would show up after the reload.
  EXPECT_TRUE(records.offer(3, {4200, {1000}}));
  EXPECT_FALSE(records.offer(3, {4300, {900}})) << "slower";
  EXPECT_FALSE(records.offer(3, {4200, {800}})) << "a tie keeps the earlier run";
  EXPECT_FALSE(records.offer(11, {100, {}})) << "no such course";
  EXPECT_FALSE(records.offer(4, {TrialRecords::kMaxTime + 1, {}})) << "longer than a file holds";
  // One hundredth faster is enough to replace the best.
  EXPECT_TRUE(records.offer(3, {4199, {1100}}));
  // Reading back through a second TrialRecords checks what reached the files, not what the first
  // object holds in memory.
  records.save(files);
  const TrialRecords reloaded = TrialRecords::load(files);
  const CourseRecord* best = reloaded.find(3);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->time, 4199);
  EXPECT_EQ(best->splits, std::vector<int32_t>{1100});
}

TEST(TrialRecords, DamagedFileIsReportedAndTheRecordsStartEmpty) {
  LogRecord::instance().setEcho(false);
  // Entries logged by earlier tests are drained first, so the single entry expected below can only
  // come from this load.
  LogRecord::instance().takeNew();
  SaveFiles files = SaveFiles::inMemory();
  files.write(TrialRecords::kFileName, "ringwake-records 1\ngarbage\n");
  EXPECT_EQ(TrialRecords::load(files).find(2), nullptr);
  const std::vector<LogEntry> log = LogRecord::instance().takeNew();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].level, LogLevel::Warning);
  EXPECT_NE(log[0].text.find("Records file records.txt (in memory)"), std::string::npos)
      << log[0].text;
  // Loading leaves no damaged file under the records name, so the next load finds none there
  // instead of failing on the same text again.
  EXPECT_EQ(files.read(TrialRecords::kFileName).kind, SaveFiles::Read::Kind::Missing);
  LogRecord::instance().setEcho(true);
}

TEST(TrialRecords, TimesAreKeptToTheHundredth) {
  // Times round to the nearest hundredth: 38.225 s is 3822.5 hundredths and goes up to 3823, while
  // 38.2249 s is 3822.49 and goes down to 3822. A negative time becomes 0.
  EXPECT_EQ(toHundredths(38.225), 3823);
  EXPECT_EQ(toHundredths(38.2249), 3822);
  EXPECT_EQ(toHundredths(-1), 0);
  EXPECT_FLOAT_EQ(fromHundredths(3823), 38.23f);
}

}  // namespace
}  // namespace rw::test
