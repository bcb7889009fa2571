// Player names (the rules, the skeleton that stops look-alikes) and keys (their shape,
// their chance, the hash the store keeps), and the server's command line.
#include <gtest/gtest.h>

#include <set>

#include "board/BoardOptions.h"
#include "board/Keys.h"
#include "board/PlayerNames.h"

namespace rw::test {
namespace {

struct NameCase {
  const char* name;
  bool allowed;
};

// nameProblem() answers with a text that is empty when the name may be used, so emptiness is
// compared with the expected verdict. The cases sit in pairs on both sides of a rule where they
// can.
TEST(PlayerNames, FollowTheRules) {
  // The lengths meet at the limits: "Ace" with 3 characters and the 16-character name pass, "ab"
  // and the 17-character one do not. Space, underscore, hyphen and dot may stand singly inside a
  // name, but not at an end or two together, even if they differ. Digits alone, control characters
  // and letters outside ASCII are refused. "R1ng-Wake" and "ADMlN", with a small L, show that
  // reserved names are caught in disguise as well.
  const NameCase cases[] = {
      {"Ace", true},
      {"Wave Rider", true},
      {"jet_ski-9", true},
      {"M.Rossi", true},
      {"A1234567890bcdef", true},
      {"ab", false},
      {"", false},
      {"A12345678901bcdef", false},
      {"_Ace", false},
      {"Ace_", false},
      {" Ace", false},
      {"Ace  Two", false},
      {"Ace_-Two", false},
      {"12345", false},
      {"Ace!", false},
      {"Ace\tTwo", false},
      {"Zo\xc3\xab", false},
      {"Ace\n", false},
      {"ringwake", false},
      {"R1ng-Wake", false},
      {"ADMlN", false},
      {"a'b;--", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(board::nameProblem(c.name).empty(), c.allowed) << '"' << c.name << '"';
  }
  // The length is given because a string made from the bare literal would stop at the NUL and
  // become "Ace", which is allowed.
  EXPECT_FALSE(board::nameProblem(std::string("Ace\0x", 5)).empty()) << "a NUL inside";
}

TEST(PlayerNames, LookAlikesShareASkeletonAndOthersDoNot) {
  const char* same[][2] = {
      {"RingRider", "ringrider"}, {"RingRider", "R1ngRider"},  {"RingRider", "RlngRider"},
      {"RingRider", "RIngRider"}, {"RingRider", "Ring_Rider"}, {"RingRider", "Ring.Rid-er"},
      {"Bob0", "BOBO"},           {"Modern", "Modem"},         {"Wave", "VVave"},
      {"Cloud", "Doud"},
  };
  for (const auto& pair : same) {
    EXPECT_EQ(board::nameSkeleton(pair[0]), board::nameSkeleton(pair[1]))
        << pair[0] << " / " << pair[1];
  }
  // The skeleton must not fold too much, or it would refuse honest names: one letter more, another
  // first letter or another last digit still makes a different name.
  const char* different[][2] = {{"RingRider", "RingRiders"}, {"Bob", "Rob"}, {"Ace1", "Ace2"}};
  for (const auto& pair : different) {
    EXPECT_NE(board::nameSkeleton(pair[0]), board::nameSkeleton(pair[1]))
        << pair[0] << " / " << pair[1];
  }
}

// The wrong keys are all made from a good one by a single change, so each refusal can be put down
// to that change.
TEST(PlayerKeys, AreLongRandomAndOnlyTheirHashIsKept) {
  std::set<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    const std::string key = board::makePlayerKey();
    ASSERT_TRUE(board::looksLikeKey(key)) << key;
    // A set drops duplicates, so 1000 entries at the end mean that no two keys were alike.
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 1000u);
  const std::string key = *keys.begin();
  EXPECT_FALSE(board::looksLikeKey(key.substr(0, key.size() - 1)));
  EXPECT_FALSE(board::looksLikeKey(key + "A"));
  // Replaces the first four characters and keeps the length, so only the beginning is wrong; the
  // quote in the next check likewise takes the place of one character.
  EXPECT_FALSE(board::looksLikeKey("rwk-" + key.substr(4)));
  EXPECT_FALSE(board::looksLikeKey(key.substr(0, 10) + "'" + key.substr(11)));
  // SHA-256's published test value.
  EXPECT_EQ(board::sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The digest has to be lower-case hex throughout, and SHA-256's 32 bytes make 64 such digits.
  EXPECT_EQ(board::sha256Hex(key).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(board::sha256Hex(key).size(), 64u);
}

TEST(BoardOptions, TakeEveryFlagAndRefuseNonsense) {
  // The numbers are all different, so a flag that ended up in another flag's field would show.
  const auto parsed = board::parseBoardOptions({"--listen",
                                                "[::1]:0",
                                                "--db",
                                                "postgresql://x/y",
                                                "--web",
                                                "/srv/web",
                                                "--workers",
                                                "3",
                                                "--max-body",
                                                "2048",
                                                "--runs-per-minute",
                                                "4",
                                                "--requests-per-second",
                                                "7",
                                                "--queue-max",
                                                "9",
                                                "--max-connections",
                                                "11",
                                                "--connection-seconds",
                                                "12",
                                                "--replay-seconds",
                                                "13"});
  // The message is evaluated only when the check fails, which is when the variant holds the error
  // text and std::get can read it.
  ASSERT_TRUE(std::holds_alternative<board::BoardConfig>(parsed)) << std::get<std::string>(parsed);
  const auto& config = std::get<board::BoardConfig>(parsed);
  // The brackets that keep an IPv6 address apart from its port are not part of the host; port 0 is
  // accepted as a value.
  EXPECT_EQ(config.host, "::1");
  EXPECT_EQ(config.port, 0);
  EXPECT_EQ(config.store, "postgresql://x/y");
  EXPECT_EQ(config.web, std::filesystem::path("/srv/web"));
  EXPECT_EQ(config.workers.workers, 3);
  EXPECT_EQ(config.limits.maxBody, 2048u);
  EXPECT_EQ(config.limits.runsPerMinute, 4);
  EXPECT_EQ(config.limits.requestsPerSecond, 7);
  EXPECT_EQ(config.limits.queueMax, 9);
  EXPECT_EQ(config.limits.connections.maxConnections, 11);
  EXPECT_EQ(config.limits.connections.connectionTime, std::chrono::seconds(12));
  EXPECT_EQ(config.workers.runDeadline, std::chrono::seconds(13));
  // No flag sets the lease: it follows from --replay-seconds as twice the deadline, here 2 × 13 =
  // 26.
  EXPECT_EQ(config.workers.lease, std::chrono::seconds(26));

  const auto defaults = std::get<board::BoardConfig>(board::parseBoardOptions({}));
  EXPECT_EQ(defaults.host, "127.0.0.1") << "the loopback unless asked";
  EXPECT_GE(defaults.workers.workers, 1);

  // In order: no host before the port, a port above 65535, a negative count, a word for a number,
  // a body limit that is too small, a queue of no length, characters after the number, an unknown
  // flag, and a flag without its value.
  const std::vector<std::vector<std::string>> refused = {
      {"--listen", "8080"},        {"--listen", "host:99999"}, {"--workers", "-1"},
      {"--workers", "many"},       {"--max-body", "10"},       {"--queue-max", "0"},
      {"--runs-per-minute", "1x"}, {"--frobnicate", "1"},      {"--db"},
  };
  for (const auto& args : refused) {
    EXPECT_TRUE(std::holds_alternative<std::string>(board::parseBoardOptions(args))) << args[0];
  }
}

}  // namespace
}  // namespace rw::test
