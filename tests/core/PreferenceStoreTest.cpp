/*
 * Checks the preference store from the outside: values go in through setInt, and the tests then
 * look at the file's bytes, the names left in its folder, the logged warnings and what a fresh
 * openFile reads back. The fixture gives each test its own folder and an emptied log, and reading
 * the warnings uses them up, so every count covers just the steps since the last look. Tables of
 * damaged files and of things that are not files drive the parameterized tests. The last two tests
 * fork real writer processes, which end without returning into the test code.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t>;

// Written out bit by bit so it checks the store's table-driven checksum independently.
uint32_t referenceCrc32(std::string_view bytes) {
  // The register starts with all bits set and is inverted at the end. Bytes are taken as unsigned
  // char, because a sign-extended byte above 0x7F would flip the upper bits of the register as
  // well.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The mask 0u - (c & 1u) is all ones when the bit about to be shifted out is 1 and zero
    // otherwise, so the polynomial is mixed in only for a 1 bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A store file with the given entry lines and a correct checksum line.
std::string fileWithChecksum(const std::string& entryLines) {
  // The checksum covers the header line and the entry lines with their line ends, but not the
  // checksum line itself. entryLines must therefore end in a newline, or be empty, for the
  // checksum to start on its own line.
  const std::string body = "ringwake-prefs 1\n" + entryLines;
  char crc[16];
  // Eight hexadecimal digits, padded with zeros, and the terminator take 9 of the 16 bytes.
  std::snprintf(crc, sizeof crc, "%08x", referenceCrc32(body));
  return body + "crc32 " + crc + "\n";
}

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// string, so comparisons with expected contents still fail for it.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file directly, without going through the store, which is how the tests plant
// damage. The stream is closed on return, so the bytes are there for the next open.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Owns a scratch folder per test and puts the process-wide log into a known state around it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterized tests contain slashes, as in "Cases/CorruptFileTest", which would
    // otherwise turn into nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id keeps test runs going on at the same time apart. A folder left by an earlier
    // process with the same id is removed before use.
    dir_ = fs::temp_directory_path() / ("rw-prefs-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.txt";
    LogRecord::instance().setEcho(false);
    // Drops entries logged before this test, so that the first newWarnings() call reports only
    // what the test itself caused.
    LogRecord::instance().takeNew();
  }

  void TearDown() override {
    LogRecord::instance().setEcho(true);
    // The error_code overloads report failure without throwing, so cleaning up cannot turn a
    // finished test into an exception.
    std::error_code ec;
    // Removing entries needs write and search permission on the folder, so the owner's rights are
    // added back first.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Warnings logged since the previous call.
  static std::vector<std::string> newWarnings() {
    // takeNew() hands over entries of every level and they are not returned again, so anything
    // below or above a warning is discarded here too.
    std::vector<std::string> out;
    for (const LogEntry& entry : LogRecord::instance().takeNew()) {
      if (entry.level == LogLevel::Warning) out.push_back(entry.text);
    }
    return out;
  }

  // The name a damaged file is expected to move to, in the same folder: aside(1) is
  // "prefs.txt.corrupt-1".
  fs::path aside(int n) const { return fs::path(file_.string() + ".corrupt-" + std::to_string(n)); }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferenceStoreTest, InMemoryStoreReadsFallbackForAbsentKeysAndKeepsWrites) {
  PreferenceStore store = PreferenceStore::inMemory();
  EXPECT_FALSE(store.isFileBacked());
  EXPECT_EQ(store.getInt("LevelsCompleted"), 0);
  EXPECT_EQ(store.getInt("LevelsCompleted", 7), 7);
  EXPECT_FALSE(store.hasKey("LevelsCompleted"));

  store.setInt("TiltCont", 1);
  store.setInt("IsMusic", 0);
  store.setInt("TiltCont", -3);
  EXPECT_TRUE(store.hasKey("IsMusic"));
  // A stored 0 has to win over the fallback 9; treating zero as absent would turn a switched-off
  // setting back on.
  EXPECT_EQ(store.getInt("IsMusic", 9), 0);
  EXPECT_EQ(store.all(), (Values{{"IsMusic", 0}, {"TiltCont", -3}}));
  // The scratch folder is still empty, which shows that neither opening nor writing touched the
  // disk here.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningTheFile) {
  // The two ends of the int32_t range and -1 are included because sign handling and range checks
  // go wrong there first.
  const Values written{{"IsMusic", 1},        {"IsSound", 0},         {"LevelsCompleted", 10},
                       {"NextMission", 1},    {"SelectedTexture", 4}, {"TiltCont", 1},
                       {"lowest", INT32_MIN}, {"highest", INT32_MAX}, {"minusOne", -1}};
  {
    // This block ends the first store before the file is opened again, so the values can only come
    // from disk.
    PreferenceStore store = PreferenceStore::openFile(file_);
    EXPECT_TRUE(store.isFileBacked());
    // Every key is written twice so the file must hold the later value.
    for (const auto& entry : written) store.setInt(entry.first, 0);
    // The second pass overwrites the zeros. If saving appended lines instead of replacing them,
    // the reopened file would contain repeated keys and be rejected.
    for (const auto& [key, value] : written) store.setInt(key, value);
  }
  PreferenceStore reopened = PreferenceStore::openFile(file_);
  EXPECT_EQ(reopened.all(), written);
  EXPECT_TRUE(newWarnings().empty());

  const std::string text = readBytes(file_);
  EXPECT_TRUE(text.starts_with("ringwake-prefs 1\n"));
  // The newline on each side pins the entry to a whole line of its own.
  EXPECT_NE(text.find("\nLevelsCompleted=10\n"), std::string::npos);
  EXPECT_NE(text.find("\nlowest=-2147483648\n"), std::string::npos);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreCreatedWithItsFoldersOnFirstWrite) {
  // Two folder levels are missing, so creating just the direct parent would not be enough.
  const fs::path nested = dir_ / "data" / "ringwake" / "prefs.txt";
  PreferenceStore store = PreferenceStore::openFile(nested);
  EXPECT_TRUE(store.all().empty());
  EXPECT_TRUE(store.isFileBacked());
  // Opening alone must create nothing; the file appears with the first setInt.
  EXPECT_FALSE(fs::exists(nested));
  EXPECT_TRUE(newWarnings().empty());

  store.setInt("SelectedTexture", 2);
  EXPECT_EQ(PreferenceStore::parse(readBytes(nested)).values, (Values{{"SelectedTexture", 2}}));
  EXPECT_TRUE(newWarnings().empty());
}

TEST_F(PreferenceStoreTest, FileFormatIsTheDocumentedTextWithAStandardCrc32) {
  // 0xCBF43926 is the well-known check value of CRC-32 for the digits 1 to 9. It proves the
  // reference function before that function is used to judge the store.
  EXPECT_EQ(referenceCrc32("123456789"), 0xCBF43926u);
  const std::string expected = fileWithChecksum("IsMusic=1\nLevelsCompleted=3\n");
  // Entries come out in key order whatever order they were given in, so equal contents give equal
  // bytes.
  EXPECT_EQ(PreferenceStore::serialize({{"LevelsCompleted", 3}, {"IsMusic", 1}}), expected);

  const PreferenceStore::ParseResult parsed = PreferenceStore::parse(expected);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.values, (Values{{"IsMusic", 1}, {"LevelsCompleted", 3}}));
}

TEST_F(PreferenceStoreTest, KeysWithAnyCharactersRoundTripAndKeepOneLineEach) {
  // Each key attacks one part of the line format: the separator, the line end, the escape sign
  // itself, the header and checksum wording, control bytes and UTF-8. "%41" must come back as
  // those three characters and not as "A", and the explicit length 8 keeps the zero byte inside
  // its key.
  const std::vector<std::string> keys = {"a=b",
                                         "a",
                                         "=",
                                         "",
                                         "line\nbreak",
                                         "carriage\rreturn",
                                         "tab\there",
                                         "%41",
                                         "100%",
                                         std::string("nul\0byte", 8),
                                         "crc32 00000000",
                                         "ringwake-prefs 1",
                                         "caf\xC3\xA9 \xF0\x9F\x8F\x81",
                                         "\x7F\x01\xFF",
                                         "  spaced  "};
  Values expected;
  {
    PreferenceStore store = PreferenceStore::openFile(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Every key gets a different value, from -5 for the first to 9 for the fifteenth, so two
      // keys mixed up with each other would show.
      store.setInt(keys[i], static_cast<int32_t>(i) - 5);
      expected[keys[i]] = static_cast<int32_t>(i) - 5;
    }
  }
  PreferenceStore reopened = PreferenceStore::openFile(file_);
  EXPECT_TRUE(newWarnings().empty());
  EXPECT_EQ(reopened.all(), expected);
  // "a=b" and "a" share a prefix up to the separator. Were the '=' written raw, the line "a=b=-5"
  // would be split at the wrong place or refused.
  EXPECT_EQ(reopened.getInt("a=b"), expected["a=b"]);
  EXPECT_EQ(reopened.getInt("a"), expected["a"]);

  const std::string text = readBytes(file_);
  // One line per key plus the header and the checksum line: 15 keys give 17 line ends. A raw
  // newline inside a key would raise the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(keys.size() + 2));
  // The parameter is unsigned so that UTF-8 bytes such as 0xC3 are not seen as negative numbers
  // and counted as below 0x20.
  const auto rawControl = [](unsigned char c) { return c != '\n' && (c < 0x20 || c == 0x7F); };
  EXPECT_EQ(std::count_if(text.begin(), text.end(), rawControl), 0);
  // The '=' inside the first key is written as its hexadecimal code 3D, which leaves one plain '='
  // on the line as the separator.
  EXPECT_NE(text.find("\na%3Db=-5\n"), std::string::npos);
}

// One kind of damage. The bytes are a std::string because some cases contain zero bytes, and
// problem is the piece of text the logged warning must contain.
struct CorruptCase {
  const char* name;
  std::string bytes;
  const char* problem;
};

std::string validSample() {
  return PreferenceStore::serialize({{"IsMusic", 1}, {"LevelsCompleted", 3}, {"TiltCont", 0}});
}

// Has a proper header, distinct keys and a matching checksum, so its size is the only reason to
// refuse it. The entry lines alone already exceed the limit.
std::string hugeFile() {
  std::string lines;
  for (int i = 0; lines.size() <= PreferenceStore::kMaxFileBytes; ++i) {
    lines += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  return fileWithChecksum(lines);
}

// What an editor or a transfer that rewrites line ends would make of the file.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Swaps one digit and leaves the old checksum line in place. The replaced text is 17 characters
// long, as is the new one, so nothing but the value changes.
std::string withLevelEdited(std::string text) {
  text.replace(text.find("LevelsCompleted=3"), 17, "LevelsCompleted=9");
  return text;
}

// Cases about a single entry go through fileWithChecksum, because with a wrong checksum the store
// would have another reason to refuse the file and the entry rule would go untested. The two range
// cases lie exactly one beyond INT32_MAX and INT32_MIN. In the escaped duplicate, "%41" decodes to
// "A", so keys have to be compared after decoding.
std::vector<CorruptCase> corruptCases() {
  // The sample is 71 bytes long, so half of it is 35: the 17-byte header, the 10-byte IsMusic line
  // and then "LevelsCo", which ends inside a line. The other truncation stops just before
  // "TiltCont", where every remaining line is whole and only the missing checksum line gives it
  // away.
  const std::string valid = validSample();
  return {
      {"empty", "", "is empty"},
      {"garbage", std::string("\x00\xFF\x13garbage\n\x01\x02\n", 14),
       "does not start with the line"},
      {"truncated_mid_line", valid.substr(0, valid.size() / 2), "is truncated"},
      {"truncated_at_line_end", valid.substr(0, valid.find("TiltCont")),
       "last line is not a checksum line"},
      {"future_version", "ringwake-prefs 2\nIsMusic=1\n", "unsupported format version"},
      {"wrong_checksum", withLevelEdited(valid), "checksum does not match"},
      {"crlf_line_ends", withCrLf(valid), "does not start with the line"},
      {"value_too_large", fileWithChecksum("IsMusic=2147483648\n"), "outside the 32-bit"},
      {"value_too_small", fileWithChecksum("IsMusic=-2147483649\n"), "outside the 32-bit"},
      {"value_not_a_number", fileWithChecksum("IsMusic=yes\n"), "is not a whole number"},
      {"value_with_trailing_text", fileWithChecksum("IsMusic=1 \n"), "is not a whole number"},
      {"value_empty", fileWithChecksum("IsMusic=\n"), "is not a whole number"},
      {"line_without_equals", fileWithChecksum("IsMusic 1\n"), "is not key=value"},
      {"blank_line", fileWithChecksum("IsMusic=1\n\n"), "is not key=value"},
      {"duplicate_key", fileWithChecksum("IsMusic=1\nIsMusic=0\n"), "repeats"},
      {"duplicate_key_through_escape", fileWithChecksum("A=1\n%41=2\n"), "repeats"},
      {"broken_escape", fileWithChecksum("Is%4=1\n"), "broken %XX escape"},
      {"non_hex_escape", fileWithChecksum("Is%G0=1\n"), "broken %XX escape"},
      {"larger_than_limit", hugeFile(), "is larger than 1 MiB"},
  };
}

// Takes the folder and log handling from the fixture and adds the parameter, so SetUp and TearDown
// run for each case.
class CorruptFileTest : public PreferenceStoreTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsReportedKeptAsideAndReplacedByDefaults) {
  const CorruptCase& c = GetParam();
  writeBytes(file_, c.bytes);

  PreferenceStore store = PreferenceStore::openFile(file_);
  const std::vector<std::string> warnings = newWarnings();
  // Exactly one warning, and it must name the file, the problem and the new place, so that a
  // player can find the old data. The count is an ASSERT because warnings[0] is read next.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file_.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(aside(1).string()), std::string::npos) << warnings[0];
  EXPECT_TRUE(store.all().empty());
  EXPECT_TRUE(store.isFileBacked());
  // The damaged file was moved, not copied, and nothing takes its place until something is saved.
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(readBytes(aside(1)), c.bytes);

  // The first save after the move must create a good file under the old name and leave the
  // set-aside copy byte for byte as it was.
  store.setInt("IsMusic", 1);
  EXPECT_TRUE(newWarnings().empty());
  EXPECT_EQ(PreferenceStore::parse(readBytes(file_)).values, (Values{{"IsMusic", 1}}));
  EXPECT_EQ(readBytes(aside(1)), c.bytes);
}

// The case name becomes the last part of the test's name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, ::testing::ValuesIn(corruptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, EachBadFileGetsItsOwnAsideName) {
  writeBytes(file_, "first bad file\n");
  // Opening moves the first bad file to aside(1), and the write puts a good file in its place,
  // which the next line damages again.
  PreferenceStore::openFile(file_).setInt("IsSound", 1);
  writeBytes(file_, "second bad file\n");
  PreferenceStore store = PreferenceStore::openFile(file_);
  EXPECT_EQ(newWarnings().size(), 2u);
  EXPECT_EQ(readBytes(aside(1)), "first bad file\n");
  // The second file took the next free number. Reusing number 1 would have destroyed the first
  // kept copy.
  EXPECT_EQ(readBytes(aside(2)), "second bad file\n");
}

// Something other than a regular file at the store's path. make creates it, and problem is text
// the warning must contain.
struct NonFileCase {
  const char* name;
  void (*make)(const fs::path& at);
  const char* problem;
};

// The file inside lets the test see that the folder was not emptied or replaced.
void makeDirectoryWithAFile(const fs::path& at) {
  fs::create_directory(at);
  writeBytes(at / "keep.txt", "player data");
}

// Opening a FIFO for reading normally blocks until a writer appears, so a store that did not look
// at the file type first could hang here.
void makeFifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }

class NonFileTest : public PreferenceStoreTest,
                    public ::testing::WithParamInterface<NonFileCase> {};

TEST_P(NonFileTest, IsLeftUntouchedAndTheStoreWorksInMemory) {
  const NonFileCase& c = GetParam();
  c.make(file_);
  // symlink_status looks at the path itself without following links, so a replacement by any other
  // type would be noticed afterwards.
  const auto typeBefore = fs::symlink_status(file_).type();

  PreferenceStore store = PreferenceStore::openFile(file_);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file_.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("kept in memory"), std::string::npos) << warnings[0];
  // Unlike a damaged file, this is not moved out of the way: the store gives up the path and keeps
  // its values for the session only.
  EXPECT_FALSE(store.isFileBacked());

  store.setInt("LevelsCompleted", 4);
  EXPECT_EQ(store.getInt("LevelsCompleted"), 4);
  // The problem was reported once, on opening; later writes to memory must not warn again.
  EXPECT_TRUE(newWarnings().empty());
  EXPECT_EQ(fs::symlink_status(file_).type(), typeBefore);
  EXPECT_FALSE(fs::exists(aside(1)));
  if (typeBefore == fs::file_type::directory) {
    EXPECT_EQ(readBytes(file_ / "keep.txt"), "player data");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFileTest,
                         ::testing::Values(NonFileCase{"directory", makeDirectoryWithAFile,
                                                       "is a directory"},
                                           NonFileCase{"fifo", makeFifo, "is not a regular file"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, UnreadableLinkIsKeptAsideAsALink) {
  // A link that points at itself cannot be opened, even by root.
  fs::create_symlink("prefs.txt", file_);
  PreferenceStore store = PreferenceStore::openFile(file_);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be read"), std::string::npos) << warnings[0];
  EXPECT_TRUE(store.isFileBacked());
  // The link itself was renamed. Its target text is unchanged, so it still reads "prefs.txt" under
  // the new name.
  EXPECT_TRUE(fs::is_symlink(aside(1)));
  EXPECT_EQ(fs::read_symlink(aside(1)), "prefs.txt");

  // With the link gone from the path, saving makes a regular file that can be opened again.
  store.setInt("IsSound", 1);
  EXPECT_EQ(PreferenceStore::openFile(file_).getInt("IsSound"), 1);
}

TEST_F(PreferenceStoreTest, FileWithoutReadPermissionIsKeptAside) {
  // With root's rights the file could be read in spite of its mode and the expected warning would
  // not appear.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files regardless of their permissions";
  writeBytes(file_, validSample());
  fs::permissions(file_, fs::perms::none);
  PreferenceStore store = PreferenceStore::openFile(file_);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be read"), std::string::npos) << warnings[0];
  // Renaming needs rights on the folder, not on the file, so the move succeeds and the file keeps
  // its empty mode. Reading has to be allowed again before its contents can be compared.
  fs::permissions(aside(1), fs::perms::owner_read);
  EXPECT_EQ(readBytes(aside(1)), validSample());
}

TEST_F(PreferenceStoreTest, BadFileThatCannotBeMovedAsideIsNeverOverwritten) {
  // The aside name would be longer than a file name may be, so the rename must fail.
  const fs::path longName = dir_ / std::string(250, 'p');
  // With ".corrupt-1" the 250 characters grow to 260, beyond the usual limit of 255 bytes for one
  // name.
  writeBytes(longName, "damaged");

  PreferenceStore store = PreferenceStore::openFile(longName);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be moved aside"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("kept in memory"), std::string::npos) << warnings[0];
  EXPECT_FALSE(store.isFileBacked());

  store.setInt("TiltCont", 1);
  EXPECT_EQ(store.getInt("TiltCont"), 1);
  // Losing this session's settings is accepted here, because writing them would destroy the only
  // copy of the old data.
  EXPECT_EQ(readBytes(longName), "damaged");
}

TEST_F(PreferenceStoreTest, FailedWriteWarnsKeepsTheValueAndRecoversLater) {
  const fs::path file = dir_ / "saves" / "prefs.txt";
  // Opened while the folder is still absent, so the store starts empty and file-backed, and the
  // obstacle meets it only when it saves.
  PreferenceStore store = PreferenceStore::openFile(file);
  // A file where the store's folder must go makes every save fail, even for root.
  const fs::path blocker = dir_ / "saves";
  writeBytes(blocker, "not a folder");

  store.setInt("LevelsCompleted", 5);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Could not save preferences to '" + file.string() + "'"),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(store.getInt("LevelsCompleted"), 5);
  EXPECT_EQ(readBytes(blocker), "not a folder");

  fs::remove(blocker);
  store.setInt("IsMusic", 1);
  EXPECT_TRUE(newWarnings().empty());
  // One later save is enough to bring back both values, because it writes everything the store
  // holds and not just the key that changed.
  EXPECT_EQ(PreferenceStore::openFile(file).all(),
            (Values{{"IsMusic", 1}, {"LevelsCompleted", 5}}));
}

// A player who keeps the store elsewhere and links to it keeps the link: saves go to the
// file at the end of the links (relative links read from their own folder), and a link to
// a file not made yet is an empty store whose file is made there.
TEST_F(PreferenceStoreTest, SymbolicLinksAreWrittenThroughAndKept) {
  const fs::path real = dir_ / "synced" / "prefs.txt";
  fs::create_directories(real.parent_path());
  fs::create_directories(dir_ / "links");
  writeBytes(real, PreferenceStore::serialize({{"LevelsCompleted", 4}}));
  // The chain runs from prefs.txt over the relative link "links/hop" and the absolute link "hop"
  // to the real file, so both kinds of link have to be resolved.
  fs::create_symlink(real, dir_ / "links" / "hop");
  fs::create_symlink(fs::path("links") / "hop", file_);
  const fs::path dangling = dir_ / "fresh.txt";
  fs::create_symlink(fs::path("synced") / "fresh-prefs.txt", dangling);

  PreferenceStore store = PreferenceStore::openFile(file_);
  EXPECT_EQ(store.getInt("LevelsCompleted"), 4);
  store.setInt("SelectedTexture", 2);
  PreferenceStore fresh = PreferenceStore::openFile(dangling);
  EXPECT_TRUE(fresh.all().empty());
  fresh.setInt("IsMusic", 0);
  EXPECT_TRUE(newWarnings().empty());

  // Renaming a finished temporary file onto prefs.txt itself would have replaced the link with a
  // regular file and left the real one out of date.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "hop"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(PreferenceStore::parse(readBytes(real)).values,
            (Values{{"LevelsCompleted", 4}, {"SelectedTexture", 2}}));
  EXPECT_EQ(PreferenceStore::parse(readBytes(dir_ / "synced" / "fresh-prefs.txt")).values,
            (Values{{"IsMusic", 0}}));
  EXPECT_EQ(PreferenceStore::openFile(file_).getInt("SelectedTexture"), 2);
}

// The web build copies each changed file on to the browser's storage from the change
// listener, so it must hear of a write after the file holds it, never of a write that
// failed, and of both names a damaged file is set aside between.
TEST_F(PreferenceStoreTest, TheChangeListenerHearsOfEachWriteThatReachedTheFileAndEachSetAside) {
  const fs::path file = dir_ / "saves" / "prefs.txt";
  std::vector<std::pair<fs::path, std::string>> heard;
  // The file is read inside the callback, so each recorded pair shows what was on disk at the
  // moment of the call. A call made too early would record older contents or "(gone)".
  setFileChangeListener([&](const fs::path& changed) {
    heard.emplace_back(changed, fs::exists(changed) ? readBytes(changed) : "(gone)");
  });
  PreferenceStore store = PreferenceStore::openFile(file);
  store.setInt("LevelsCompleted", 3);
  // A file where the store's folder must go makes the next save fail.
  fs::rename(dir_ / "saves", dir_ / "kept");
  writeBytes(dir_ / "saves", "not a folder");
  // This save fails, so it must add nothing to the record, while the value 4 stays in memory and
  // reaches the file with the next successful save.
  store.setInt("LevelsCompleted", 4);
  fs::remove(dir_ / "saves");
  fs::rename(dir_ / "kept", dir_ / "saves");
  store.setInt("TiltCont", 1);
  writeBytes(file, "damaged\n");
  PreferenceStore::openFile(file);
  // The listener refers to the local variable heard and would outlive it, so it is removed before
  // the test returns.
  setFileChangeListener(nullptr);
  // The failed save and the set-aside both warn as expected; those entries are used up here
  // unread.
  newWarnings();
  const fs::path aside = file.string() + ".corrupt-1";
  // The order matters too: the old name is reported first, already gone, and then the new name
  // with the damaged bytes.
  EXPECT_EQ(heard,
            (std::vector<std::pair<fs::path, std::string>>{
                {file, PreferenceStore::serialize({{"LevelsCompleted", 3}})},
                {file, PreferenceStore::serialize({{"LevelsCompleted", 4}, {"TiltCont", 1}})},
                {file, "(gone)"},
                {aside, "damaged\n"}}));
}

TEST_F(PreferenceStoreTest, StoreTooLargeForItsFileKeepsTheLastGoodFile) {
  PreferenceStore store = PreferenceStore::openFile(file_);
  store.setInt("IsMusic", 1);
  // The key alone is as long as the whole file may be, so the header, value and checksum push it
  // over the limit.
  const std::string hugeKey(PreferenceStore::kMaxFileBytes, 'k');
  store.setInt(hugeKey, 2);
  const std::vector<std::string> warnings = newWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("more than the 1 MiB"), std::string::npos);
  EXPECT_EQ(store.getInt(hugeKey), 2);
  // The size is refused before the good file is replaced, so the earlier save is still complete on
  // disk.
  EXPECT_EQ(PreferenceStore::openFile(file_).all(), (Values{{"IsMusic", 1}}));
}

struct EnvCase {
  const char* name;
  const char* xdgDataHome;  // nullptr: unset
  const char* expected;
};

// Changes environment variables of the whole process, so it stores both beforehand and puts them
// back afterwards.
class DefaultPathTest : public ::testing::TestWithParam<EnvCase> {
 protected:
  void SetUp() override {
    saveEnv("XDG_DATA_HOME", savedXdg_);
    saveEnv("HOME", savedHome_);
  }
  void TearDown() override {
    restoreEnv("XDG_DATA_HOME", savedXdg_);
    restoreEnv("HOME", savedHome_);
  }

 private:
  // An empty slot means the variable was not set, which differs from being set to an empty string.
  // The text is copied, since a later setenv may invalidate the pointer from getenv.
  static void saveEnv(const char* name, std::optional<std::string>& slot) {
    const char* v = std::getenv(name);
    if (v != nullptr) slot = v;
  }
  static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      ::setenv(name, slot->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::optional<std::string> savedXdg_;
  std::optional<std::string> savedHome_;
};

TEST_P(DefaultPathTest, FollowsTheDataHomeRules) {
  const EnvCase& c = GetParam();
  ::setenv("HOME", "/home/player", 1);
  if (c.xdgDataHome != nullptr) {
    ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(PreferenceStore::defaultPath(), fs::path(c.expected));
}

// An XDG_DATA_HOME that is unset, empty or relative falls back to the folder under HOME. A
// relative value would make the location depend on where the game was started.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultPathTest,
    ::testing::Values(EnvCase{"xdg_set", "/data/xdg", "/data/xdg/ringwake/prefs.txt"},
                      EnvCase{"xdg_unset", nullptr, "/home/player/.local/share/ringwake/prefs.txt"},
                      EnvCase{"xdg_empty", "", "/home/player/.local/share/ringwake/prefs.txt"},
                      EnvCase{"xdg_relative", "relative/dir",
                              "/home/player/.local/share/ringwake/prefs.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- killed in the middle of writing ---

constexpr int kPadKeys = 20;

// With 20 such keys the padding lines come to 2200 bytes, which gives a kill more chance to land
// in the middle of a rewrite.
std::string padKey(int k) { return "pad." + std::to_string(k) + "." + std::string(100, 'x'); }

// Runs in the forked child until it is killed: every write of "n" is followed by "m" = 2n.
// The padding keys written beforehand make each rewrite of the file a few kilobytes long.
[[noreturn]] void writeForever(const fs::path& file) {
  PreferenceStore store = PreferenceStore::openFile(file);
  // A previous writer may have been killed between "n" and "m"; finish its pair first.
  const int32_t resumed = store.getInt("n");
  // With n=7 and m=12 left behind, m becomes 14 first. Going straight on to n=8 could leave 8 and
  // 12 after another kill, which the parent's check would rightly refuse.
  if (store.getInt("m") != 2 * resumed) store.setInt("m", 2 * resumed);
  // The bound keeps 2 * n within int32_t.
  for (int32_t n = resumed + 1; n < INT32_MAX / 2; ++n) {
    store.setInt("n", n);
    store.setInt("m", 2 * n);
  }
  ::_exit(0);
}

TEST_F(PreferenceStoreTest, KilledWriterAlwaysLeavesAReadableFileWithOrderedValues) {
  const unsigned seed = std::random_device{}();
  // Puts the seed into every failure message, so that a failing series of delays can be run again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Half a millisecond to 8 milliseconds, so kills fall at different points: while starting, while
  // writing or between two writes.
  std::uniform_int_distribution<int> delayMicros(500, 8000);

  {
    PreferenceStore padded = PreferenceStore::openFile(file_);
    for (int k = 0; k < kPadKeys; ++k) padded.setInt(padKey(k), k);
  }
  int32_t lastN = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not fall through into the parent's code, where it would go on running the
    // test; writeForever does not return.
    if (child == 0) writeForever(file_);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // The parent opens the file only once the child is gone, so what it reads is the final state
    // after the kill.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed or exited by itself would prove nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer died another way";

    PreferenceStore store = PreferenceStore::openFile(file_);
    ASSERT_TRUE(newWarnings().empty());
    ASSERT_FALSE(fs::exists(aside(1)));
    const int32_t n = store.getInt("n");
    const int32_t m = store.getInt("m");
    // A finished save may not be undone by a later kill, so n can stay the same from round to
    // round but not fall back.
    EXPECT_GE(n, lastN);
    // The kill may fall between the write of "n" and the write of "m".
    EXPECT_TRUE(m == 2 * n || m == 2 * (n - 1)) << "n=" << n << " m=" << m;
    for (int k = 0; k < kPadKeys; ++k) EXPECT_EQ(store.getInt(padKey(k), -1), k);
    lastN = n;
  }
  // Guards against passing for nothing: if every child were killed before its first save, all the
  // checks above would hold trivially.
  EXPECT_GT(lastN, 0) << "the writer never completed a write";
}

// --- two instances of the game on one file ---

// Runs in a forked child for `seconds`: an instance of the game that keeps saving its own
// key, as a second copy of the game left open would.
[[noreturn]] void keepSaving(const fs::path& file, const std::string& key, double seconds) {
  PreferenceStore store = PreferenceStore::openFile(file);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The counter only makes every save different. The parent does not compare these values, just
  // the warnings and the padding keys.
  int32_t n = 0;
  while (std::chrono::steady_clock::now() < end) store.setInt(key, ++n);
  // Warnings reach the parent through the exit status.
  bool warned = false;
  // The child has its own copy of the log after the fork, so the parent could not see these
  // entries itself.
  for (const LogEntry& entry : LogRecord::instance().takeNew())
    warned = warned || entry.level == LogLevel::Warning;
  ::_exit(warned ? 1 : 0);
}

TEST_F(PreferenceStoreTest, TwoInstancesWritingWhileAThirdOpensNeverSetTheFileAside) {
  {
    PreferenceStore padded = PreferenceStore::openFile(file_);
    // The padding is written before any writer starts, so every instance loads it and every save
    // should contain it.
    for (int k = 0; k < kPadKeys; ++k) padded.setInt(padKey(k), k);
  }
  constexpr double kSeconds = 3;
  std::vector<pid_t> writers;
  for (const char* key : {"first", "second"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // keepSaving does not return, so only the parent records the process id and starts the second
    // writer.
    if (child == 0) keepSaving(file_, key, kSeconds);
    writers.push_back(child);
  }
  // A third instance starting again and again meanwhile must always find a good file.
  int opened = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSeconds);
  // Stops at the first failure, since further openings would only repeat it.
  while (std::chrono::steady_clock::now() < end && !HasFailure()) {
    PreferenceStore store = PreferenceStore::openFile(file_);
    ++opened;
    ASSERT_TRUE(newWarnings().empty()) << "after " << opened << " starts";
    // The fallback -1 is not a padding value, so an empty or partly read store cannot be mistaken
    // for a good one.
    ASSERT_EQ(store.getInt(padKey(kPadKeys - 1), -1), kPadKeys - 1);
  }
  for (pid_t child : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer warned";
  }
  EXPECT_FALSE(fs::exists(aside(1)));
  // The folder holds just the preference file at the end: no temporary file from either writer was
  // left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  // A few lucky openings would show little; this makes sure the file was opened often while it was
  // being rewritten.
  EXPECT_GT(opened, 100);
}

}  // namespace
}  // namespace rw
