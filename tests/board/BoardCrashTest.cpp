// The real ringwake-board killed with SIGKILL at random moments while players submit runs,
// again and again, then started once more: every run the server acknowledged (202) is on
// its course's board or still waiting for its replay, and none is kept twice, even when
// clients send again what they never heard back about. On both stores.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "tests/board/BoardHarness.h"
#include "tests/board/BoardProcess.h"
#include "tests/board/RunFiles.h"

namespace rw::test {
namespace {

using nlohmann::json;

struct Sent {
  int64_t player = 0;
  std::string key;
  size_t file = 0;
  int64_t run = 0;  // 0 until the server acknowledged it
};

class BoardCrashTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(BoardCrashTest, KilledAtAnyMomentItLosesNoAcknowledgedRunAndKeepsNoneTwice) {
  const std::vector<RecordedRun>& runs = recordedRuns();
  ASSERT_GE(runs.size(), 12u);
  FreshStore fresh(GetParam());
  // Short replays, so the runs a killed server held are claimed again within seconds.
  const std::vector<std::string> args = {"--db",
                                         fresh.address(),
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--workers",
                                         "2",
                                         "--requests-per-second",
                                         "100000",
                                         "--runs-per-minute",
                                         "1000",
                                         "--replay-seconds",
                                         "5"};
  const auto log = fresh.folder() / "board.log";
  std::mt19937 random(20270102);
  std::vector<Sent> sent;
  size_t next = 0;
  int kills = 0;
  std::atomic<int> unanswered{0};  // requests a kill cut off before their answer

  const auto submit = [&](httplib::Client& client, Sent& s) {
    const auto r =
        client.Post("/api/v1/runs", bearer(s.key), runs[s.file].file, "application/octet-stream");
    if (r && (r->status == 202 || r->status == 200)) s.run = body(r)["run"].get<int64_t>();
    if (!r) ++unanswered;
    return static_cast<bool>(r);
  };

  // At least three kills: once every run is sent, the later ones fall on the replays.
  for (int round = 0; round < 8 && (next < runs.size() || kills < 3); ++round) {
    BoardProcess board(args, log);
    std::atomic<bool> stop{false};
    std::thread client([&] {
      httplib::Client c("127.0.0.1", board.port());
      c.set_read_timeout(5);
      // What a client never heard back about, it sends again.
      for (auto& s : sent) {
        if (!s.run && !stop && !submit(c, s)) return;
      }
      while (!stop && next < runs.size()) {
        const auto made =
            c.Post("/api/v1/players", json{{"name", "Crash" + std::to_string(next)}}.dump(),
                   "application/json");
        if (!made || made->status != 201) {
          if (!made) ++unanswered;
          return;
        }
        sent.push_back({body(made)["player"].get<int64_t>(), body(made)["key"], next++, 0});
        if (!submit(c, sent.back())) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 400)(random)));
    board.kill9();
    ++kills;
    stop = true;
    client.join();
  }
  EXPECT_GE(kills, 3);
  std::printf("%d kills; %zu runs sent; %d requests cut off by a kill before their answer\n", kills,
              sent.size(), unanswered.load());

  BoardProcess board(args, log);
  httplib::Client c("127.0.0.1", board.port());
  c.set_read_timeout(10);
  // After the last kill and before any retry: each acknowledged run is waiting or judged.
  for (const auto& s : sent) {
    if (!s.run) continue;
    const json run = body(c.Get("/api/v1/runs/" + std::to_string(s.run)));
    ASSERT_TRUE(run.is_object()) << "acknowledged run " << s.run << " is gone";
    EXPECT_EQ(run["player"], s.player);
    EXPECT_TRUE(run["status"] == "queued" || run["status"] == "valid") << run.dump();
  }
  // The rest are sent once more; none may come back as a second run of the same file.
  for (auto& s : sent) {
    const int64_t before = s.run;
    ASSERT_TRUE(submit(c, s));
    ASSERT_NE(s.run, 0);
    if (before) {
      EXPECT_EQ(s.run, before) << "a resent run became a new one";
    }
  }
  // Once the queue has drained, each player has exactly its one run on its course's board.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  std::set<int64_t> runIds;
  for (const auto& s : sent) {
    json run;
    do {
      run = body(c.Get("/api/v1/runs/" + std::to_string(s.run)));
      if (run["status"] != "queued") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(run["status"], "valid") << run.dump();
    EXPECT_TRUE(runIds.insert(s.run).second) << "two players' runs share one id";
  }
  std::map<int, std::multiset<int64_t>> onBoards;
  for (const auto& s : sent) onBoards[runs[s.file].course];
  for (auto& [course, entries] : onBoards) {
    const json page = body(c.Get("/api/v1/courses/" + std::to_string(course) + "/board?limit=100"));
    for (const auto& e : page["entries"]) entries.insert(e["run"].get<int64_t>());
    EXPECT_EQ(page["total"].get<size_t>(), entries.size());
  }
  for (const auto& s : sent) {
    EXPECT_EQ(onBoards[runs[s.file].course].count(s.run), 1u) << "run " << s.run;
  }
  size_t boardEntries = 0;
  for (const auto& [course, entries] : onBoards) boardEntries += entries.size();
  EXPECT_EQ(boardEntries, sent.size()) << "an entry no one sent, or one twice";
  EXPECT_EQ(board.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardCrashTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeName(info.param); });

}  // namespace
}  // namespace rw::test
