// The board's store on both databases, one table of tests: the schema's versions, the
// validation queue (claims, leases, concurrent workers), each player's best, ranks and
// ties, and the submission rules. Verdicts are given directly here; the replays that make
// them are the API tests' business.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "board/Schema.h"
#include "board/Store.h"
#include "tests/board/BoardHarness.h"

namespace rw::test {
namespace {

using board::RunVerdict;
using board::Store;
using board::Submitted;

// Every moment handed to the store is this one plus an offset, so leases and the rate window run
// out by arithmetic and no test has to sleep.
constexpr int64_t kT0 = 1'700'000'000'000;  // a fixed "now", milliseconds
constexpr int kCourse = 3;

// Each test runs once per StoreKind on a FreshStore of its own. Tests put runs in with queue(),
// give verdicts with judge() and then read the board back through store_.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  StoreTest() : fresh_(GetParam()), store_(Store::open(fresh_.address(), 8)) {}

  // The name doubles as its skeleton and, behind "hash-of-", as the key hash, so names must differ
  // within a test. If the store refuses one, the failure is recorded and the test goes on with id
  // 0.
  int64_t player(const std::string& name) {
    const auto id = store_->addPlayer(name, name, "hash-of-" + name, kT0);
    EXPECT_TRUE(id.has_value()) << name;
    return id.value_or(0);
  }

  // A queued run of `player` on `course`; `tag` makes its bytes its own.
  int64_t queue(int64_t player, const std::string& tag, int course = kCourse, int64_t now = kT0) {
    // The limits in the second argument (1000 runs for the player, 100'000 in the queue) are far
    // above what the tests send. One of them queues 120 runs for one player at the same instant,
    // which must not be turned away.
    const Submitted s =
        store_->submitRun({player, course, 30'000, "run-file-" + tag, ""}, {now, 1000, 100'000});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(s.outcome, Submitted::Outcome::Queued) << tag;
    return s.run;
  }

  // Claims the next run and judges it valid in `timeMs`.
  void judge(int64_t run, int64_t timeMs, bool valid = true, int course = kCourse) {
    // The verdict goes straight to the run named by `run`, claimed beforehand or not. Tests rely
    // on this to judge runs in an order other than the one they were queued in.
    RunVerdict verdict;
    verdict.valid = valid;
    verdict.course = course;
    // The board shows this time and not the 30'000 that queue() submits: a run judged at 29'500 is
    // listed with 29'500.
    verdict.timeMs = timeMs;
    verdict.claimedMs = timeMs;
    verdict.rings = 12;
    verdict.splits = "[1.5,3.25]";
    verdict.reason = valid ? "" : "the time does not match";
    store_->finishJob(run, verdict, kT0);
  }

  // Keeps the page's order, so a single comparison checks the ranks, who holds them and how many
  // entries came back.
  std::vector<std::pair<int64_t, int64_t>> ranksAndPlayers(const board::BoardPage& page) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& e : page.entries) out.emplace_back(e.rank, e.player);
    return out;
  }

  // Must stay declared before store_: members are initialised in this order and store_ opens
  // fresh_.address(). Destruction runs the other way, so the store goes first.
  FreshStore fresh_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, OpensAtTheLatestSchemaAndKeepsItsDataWhenOpenedAgain) {
  EXPECT_EQ(store_->schemaVersion(), board::latestSchemaVersion());
  const int64_t p = player("Keeper");
  const int64_t r = queue(p, "kept");
  // The first store is gone before the second opens, so what is read below can only come from the
  // database.
  store_.reset();
  store_ = Store::open(fresh_.address(), 2);
  EXPECT_EQ(store_->schemaVersion(), board::latestSchemaVersion());
  ASSERT_TRUE(store_->player(p));
  EXPECT_EQ(store_->player(p)->name, "Keeper");
  ASSERT_TRUE(store_->run(r));
  EXPECT_EQ(store_->run(r)->status, board::RunStatus::Queued);
  EXPECT_EQ(store_->runFile(r), "run-file-kept");
}

TEST_P(StoreTest, RefusesAStoreWrittenByANewerBoard) {
  // A connection of the test's own, beside the store, to change the schema's version directly.
  // connectSqlite takes the address without its first seven characters, connectPostgres takes it
  // whole.
  auto c = GetParam() == StoreKind::Sqlite ? board::connectSqlite(fresh_.address().substr(7))
                                           : board::connectPostgres(fresh_.address());
  c->exec("UPDATE board_schema SET version = ?",
          {board::SqlValue(int64_t{board::latestSchemaVersion() + 1})});
  store_.reset();
  try {
    Store::open(fresh_.address());
    FAIL() << "a newer schema was opened";
  } catch (const board::StoreFault& e) {
    // The message is checked too, so a StoreFault raised for some other reason does not pass for
    // this refusal.
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST_P(StoreTest, PlayersAreFoundByIdAndKeyHashAndNamesByTheirSkeleton) {
  const int64_t a = player("alpha");
  // The display name and the key hash are both new here, which leaves the skeleton as the only
  // ground for refusal.
  EXPECT_FALSE(store_->addPlayer("Alpha", "alpha", "another-hash", kT0)) << "same skeleton";
  EXPECT_EQ(store_->playerByKeyHash("hash-of-alpha")->id, a);
  EXPECT_FALSE(store_->playerByKeyHash("hash-of-nobody"));
  const int64_t b = player("beta");
  EXPECT_EQ(store_->renamePlayer(b, "Alpha", "alpha"), Store::Renamed::NameTaken);
  // A player may change to another spelling of their own skeleton: the check for a taken name must
  // not count the player's own row.
  EXPECT_EQ(store_->renamePlayer(a, "ALPHA", "alpha"), Store::Renamed::Done);
  EXPECT_EQ(store_->player(a)->name, "ALPHA");
  EXPECT_EQ(store_->renamePlayer(b, "gamma", "gamma"), Store::Renamed::Done);
  EXPECT_EQ(store_->renamePlayer(999'999, "delta", "delta"), Store::Renamed::NoPlayer);
}

// Eight threads each try a rename and then a new player, 16 attempts a round at one skeleton. The
// two ways of taking a name must exclude each other as well as themselves.
TEST_P(StoreTest, OfManyTakingOneLookAlikeAtOnceOnlyOneGetsIt) {
  std::vector<int64_t> players;
  for (int i = 0; i < 8; ++i) players.push_back(player("racer" + std::to_string(i)));
  for (int round = 0; round < 20; ++round) {
    // A new skeleton each round, since the last round's may still belong to whoever won it.
    const std::string skeleton = "wlnner" + std::to_string(round);
    std::atomic<int> renamed{0}, created{0};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < players.size(); ++i) {
      // `i` is captured by value because the loop changes it while the threads run. The rest is
      // captured by reference and outlives them, as they are joined within the round.
      threads.emplace_back([&, i] {
        if (store_->renamePlayer(players[i], "Winner", skeleton) == Store::Renamed::Done) {
          ++renamed;
        }
        if (store_->addPlayer("WINNER", skeleton, skeleton + "-" + std::to_string(i), kT0)) {
          ++created;
        }
      });
    }
    for (auto& t : threads) t.join();
    // Exactly one: two winners would mean a shared name, and none would mean the attempts had
    // blocked one another.
    EXPECT_EQ(renamed + created, 1) << "round " << round;
  }
}

TEST_P(StoreTest, TheQueueHandsOutTheOldestRunOnceUntilItsLeaseEnds) {
  const int64_t p = player("queuer");
  const int64_t first = queue(p, "1"), second = queue(p, "2");
  EXPECT_EQ(store_->queuedRuns(), 2);

  // The lease is 1000 ms from kT0, so the claim at kT0 + 999 finds both runs held and the one at
  // kT0 + 1001 finds the first free again.
  const auto a = store_->claimJob(kT0, 1000);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->run, first);
  EXPECT_EQ(a->file, "run-file-1");
  EXPECT_EQ(a->attempts, 1);
  const auto b = store_->claimJob(kT0, 1000);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->run, second);
  EXPECT_FALSE(store_->claimJob(kT0 + 999, 1000)) << "both are leased";

  // A worker that died: its lease runs out and the run is claimed again.
  const auto again = store_->claimJob(kT0 + 1001, 1000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->run, first);
  // Attempts count claims, not verdicts: the run has been handed out twice and judged by nobody
  // yet.
  EXPECT_EQ(again->attempts, 2);
  // A worker that gave its run back: claimable at once.
  store_->releaseJob(second);
  const auto back = store_->claimJob(kT0 + 1001, 1000);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->run, second);

  judge(first, 31'000);
  judge(second, 32'000, false);
  EXPECT_EQ(store_->queuedRuns(), 0);
  // The last leases, taken at kT0 + 1001 for 1000 ms, are long over by now, so only the verdicts
  // can keep these runs from being claimed.
  EXPECT_FALSE(store_->claimJob(kT0 + 10'000, 1000)) << "judged runs are not claimed";
  EXPECT_EQ(store_->run(first)->status, board::RunStatus::Valid);
  EXPECT_EQ(store_->run(second)->status, board::RunStatus::Invalid);
  EXPECT_EQ(store_->run(second)->reason, "the time does not match");
  EXPECT_EQ(store_->run(first)->splits, "[1.5,3.25]");
}

TEST_P(StoreTest, ManyWorkersClaimingAtOnceTakeEveryRunExactlyOnce) {
  const int64_t p = player("crowd");
  constexpr int kRuns = 120;
  for (int i = 0; i < kRuns; ++i) queue(p, std::to_string(i));
  std::mutex mutex;
  // A multiset keeps a run claimed twice as two elements. The total and the number of distinct
  // runs must both be 120, which shows none missed and none repeated.
  std::multiset<int64_t> claimed;
  std::vector<std::thread> workers;
  for (int w = 0; w < 6; ++w) {
    workers.emplace_back([&] {
      // Every claim is made at kT0 with a lease of 600'000 ms, so no lease can end during the
      // test. A worker stops when the queue has nothing left to claim.
      while (auto job = store_->claimJob(kT0, 600'000)) {
        judge(job->run, 30'000 + job->run);
        // The lock covers only the set. Claiming and judging stay outside it so that the workers
        // really meet in the store.
        std::lock_guard lock(mutex);
        claimed.insert(job->run);
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(claimed.size(), static_cast<size_t>(kRuns));
  EXPECT_EQ(std::set<int64_t>(claimed.begin(), claimed.end()).size(), static_cast<size_t>(kRuns))
      << "a run was claimed twice";
  EXPECT_EQ(store_->queuedRuns(), 0);
  // One player, one entry: their fastest run.
  const auto page = store_->board(kCourse, 10, std::nullopt);
  ASSERT_EQ(page.entries.size(), 1u);
  EXPECT_EQ(page.total, 1);
}

TEST_P(StoreTest, OneEntryAPlayerTheirBestAndEqualTimesGoToWhoeverSetThemFirst) {
  const int64_t ann = player("ann"), bob = player("bob"), cat = player("cat"), dan = player("dan");
  const int64_t annRun = queue(ann, "ann1");
  const int64_t bobRun = queue(bob, "bob1");
  const int64_t catRun = queue(cat, "cat1");
  // Ann and cat tie at 30'000 and both were submitted with the time kT0, so the order of
  // submission decides: ann's run was queued before cat's.
  judge(catRun, 30'000);  // judged first, but set after ann's
  judge(annRun, 30'000);
  judge(bobRun, 29'500);
  const int64_t danRun = queue(dan, "dan1");
  judge(danRun, 31'000);

  auto page = store_->board(kCourse, 10, std::nullopt);
  EXPECT_EQ(page.total, 4);
  using Pairs = std::vector<std::pair<int64_t, int64_t>>;
  EXPECT_EQ(ranksAndPlayers(page), (Pairs{{1, bob}, {2, ann}, {3, cat}, {4, dan}}));
  EXPECT_EQ(page.entries[0].timeMs, 29'500);
  EXPECT_EQ(page.entries[0].name, "bob");
  EXPECT_EQ(page.entries[1].run, annRun);

  // Dan's slower run and an equal one later change nothing; a faster one moves him up.
  const int64_t danSlow = queue(dan, "dan2"), danSame = queue(dan, "dan3");
  judge(danSlow, 33'000);
  judge(danSame, 31'000);
  EXPECT_EQ(store_->board(kCourse, 10, std::nullopt).entries[3].run, danRun);
  const int64_t danFast = queue(dan, "dan4");
  // One millisecond under the 30'000 shared by ann and cat, but behind bob's 29'500, hence second
  // place.
  judge(danFast, 29'999);
  page = store_->board(kCourse, 10, std::nullopt);
  EXPECT_EQ(ranksAndPlayers(page), (Pairs{{1, bob}, {2, dan}, {3, ann}, {4, cat}}));
  EXPECT_EQ(page.total, 4) << "a better run is not a new entry";

  // A run's rank: its place among the other players' entries.
  EXPECT_EQ(store_->run(danFast)->rank, 2);
  EXPECT_TRUE(store_->run(danFast)->best);
  // 33'000 is slower than the entries of bob, ann and cat, so 3 + 1 = 4. Dan's own better entry is
  // not counted against him.
  EXPECT_EQ(store_->run(danSlow)->rank, 4) << "behind the three others, had it been his only run";
  EXPECT_FALSE(store_->run(danSlow)->best);
  EXPECT_EQ(store_->run(catRun)->rank, 4);
  EXPECT_FALSE(store_->run(queue(ann, "ann-waiting"))->rank) << "no rank until judged";

  // Every course's record and count at once.
  const auto records = store_->records(kCourse + 2);
  ASSERT_EQ(records.size(), static_cast<size_t>(kCourse + 2));
  EXPECT_EQ(records[kCourse].first, 4);
  ASSERT_TRUE(records[kCourse].second);
  EXPECT_EQ(records[kCourse].second->player, bob);
  EXPECT_EQ(records[kCourse].second->timeMs, 29'500);
  EXPECT_EQ(records[0].first, 0);
  EXPECT_FALSE(records[0].second);

  // A player's own entries, course by course, with their ranks.
  judge(queue(dan, "dan-other-course", kCourse + 2), 45'000, true, kCourse + 2);
  const auto entries = store_->playerEntries(dan);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, kCourse);
  EXPECT_EQ(entries[0].second.rank, 2);
  EXPECT_EQ(entries[0].second.run, danFast);
  EXPECT_EQ(entries[1].first, kCourse + 2);
  EXPECT_EQ(entries[1].second.rank, 1);
  EXPECT_EQ(entries[1].second.timeMs, 45'000);
  EXPECT_TRUE(store_->playerEntries(player("nobody")).empty());

  // An earlier run of equal time judged late still counts as the first set.
  const int64_t eve = player("eve");
  const int64_t eveEarly = queue(eve, "eve1"), eveLate = queue(eve, "eve2");
  judge(eveLate, 28'000);
  judge(eveEarly, 28'000);
  // The later verdict takes the entry over here, whereas dan's equal run, queued after his best,
  // did not. Equal times have to be compared by submission, not by when the verdict came.
  EXPECT_EQ(store_->board(kCourse, 1, std::nullopt).entries[0].run, eveEarly);
  // Other courses keep boards of their own.
  EXPECT_EQ(store_->board(kCourse + 1, 10, std::nullopt).total, 0);
}

TEST_P(StoreTest, AroundAPlayerShowsTheEntriesNearTheirs) {
  std::vector<int64_t> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(player("p" + std::to_string(i)));
    // Times rise by 100 ms from 30'000 to 30'800, so the ranks are free of ties.
    judge(queue(players.back(), std::to_string(i)), 30'000 + 100 * i);  // rank i + 1
  }
  const auto ranks = [&](int limit, int64_t around) {
    std::vector<int64_t> out;
    for (const auto& e : store_->board(kCourse, limit, around).entries) out.push_back(e.rank);
    return out;
  };
  using Ranks = std::vector<int64_t>;
  // players[4] has rank 5. A limit of 3 puts one entry on either side, and a limit of 4 adds the
  // spare one behind, giving 4 to 7.
  EXPECT_EQ(ranks(3, players[4]), (Ranks{4, 5, 6})) << "centred";
  EXPECT_EQ(ranks(4, players[4]), (Ranks{4, 5, 6, 7})) << "an even window leans behind";
  // At either end the window slides instead of shrinking: rank 1 still gets three entries, and
  // rank 9 gets 7 to 9.
  EXPECT_EQ(ranks(3, players[0]), (Ranks{1, 2, 3})) << "at the top";
  EXPECT_EQ(ranks(3, players[8]), (Ranks{7, 8, 9})) << "at the bottom";
  EXPECT_EQ(ranks(20, players[8]), (Ranks{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const auto page = store_->board(kCourse, 3, players[8]);
  EXPECT_EQ(page.entries.back().player, players[8]);
  // A player with no entry on the course sees the top.
  const int64_t newcomer = player("newcomer");
  EXPECT_EQ(ranks(2, newcomer), (Ranks{1, 2}));
}

TEST_P(StoreTest, SubmissionsKeepToTheRulesAndTheSameBytesAreOneRun) {
  const int64_t p = player("sender"), q = player("copier");
  // Three runs a minute for each player and at most 100 in the queue. send() copies these and
  // changes only the time.
  const board::SubmitRules rules{kT0, 3, 100};
  const auto send = [&](int64_t who, const std::string& bytes, int64_t now,
                        const std::string& identity = "") {
    board::SubmitRules r = rules;
    r.nowMs = now;
    return store_->submitRun({who, kCourse, 30'000, bytes, identity}, r);
  };
  const Submitted first = send(p, "a", kT0);
  ASSERT_EQ(first.outcome, Submitted::Outcome::Queued);
  EXPECT_EQ(send(p, "b", kT0 + 10'000).outcome, Submitted::Outcome::Queued);
  EXPECT_EQ(send(p, "c", kT0 + 20'000).outcome, Submitted::Outcome::Queued);

  // The sender already has three runs within the minute, so a resend must be recognised before the
  // rate is checked, or it would come back as PlayerRate.
  const Submitted again = send(p, "a", kT0 + 21'000);
  EXPECT_EQ(again.outcome, Submitted::Outcome::Known) << "a resent run is the same run";
  EXPECT_EQ(again.run, first.run);
  EXPECT_EQ(send(q, "a", kT0 + 21'000).outcome, Submitted::Outcome::CopyOfAnother);
  // Other bytes of the same run (its identity) are that run too, from anyone.
  const Submitted named = send(q, "f", kT0 + 22'000, "inputs-f");
  ASSERT_EQ(named.outcome, Submitted::Outcome::Queued);
  EXPECT_EQ(send(p, "f with another claim", kT0 + 23'000, "inputs-f").outcome,
            Submitted::Outcome::CopyOfAnother);
  EXPECT_EQ(send(q, "f once more", kT0 + 23'000, "inputs-f").run, named.run);

  const Submitted fourth = send(p, "d", kT0 + 30'000);
  EXPECT_EQ(fourth.outcome, Submitted::Outcome::PlayerRate);
  // The runs of this minute were sent at 0, 10 and 20 seconds. The oldest leaves the window at
  // 60'000 and it is now 30'000, so the wait is 30'000 ms.
  EXPECT_EQ(fourth.retryMs, 30'000) << "until the first of the minute leaves it";
  EXPECT_EQ(send(p, "d", kT0 + 60'001).outcome, Submitted::Outcome::Queued);

  board::SubmitRules full = rules;
  // Five runs are waiting: a, b, c, d and f. The sender here has only f, well within the rate, so
  // the full queue is what refuses this one.
  full.queueMax = 5;
  full.nowMs = kT0;
  EXPECT_EQ(store_->submitRun({q, kCourse, 30'000, "e", ""}, full).outcome,
            Submitted::Outcome::QueueFull);
  // Still five: the resends, copies and refusals above added nothing to the queue.
  EXPECT_EQ(store_->queuedRuns(), 5);
}

// Runs every TEST_P above on both databases. The store's name becomes part of the test's name, so
// it must be unique and hold only characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeName(info.param); });

}  // namespace
}  // namespace rw::test
