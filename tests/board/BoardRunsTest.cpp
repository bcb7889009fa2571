// Runs through the board's API on both stores, with run files the game itself recorded and
// the server's own workers replaying them: valid runs ranked on their course's board,
// tampered and refused runs with their reasons, copies, the per-player and queue limits,
// and a worker killed under a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "board/WorkerReplay.h"
#include "tests/board/BoardHarness.h"
#include "tests/board/RunFiles.h"

namespace rw::test {
namespace {

using nlohmann::json;

// Each test runs once per store kind, and googletest builds a new fixture for each run, so every
// test begins with an empty store and player names and runs can be used again from test to test.
class BoardRunsTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  BoardRunsTest() : fresh_(GetParam()) {}

  // The tests choose the number of workers: two by default, one where a test must know which
  // process it kills, none where runs have to stay in the queue.
  board::BoardConfig config(int workers = 2) const {
    board::BoardConfig c = testConfig(fresh_.address());
    c.workers.workers = workers;
    return c;
  }

  // The run's state once a worker has judged it (or after a minute, still queued).
  static json judged(httplib::Client& client, int64_t run) {
    json state;
    // 1200 looks, 50 ms apart, make the minute. On running out, the last state read is returned,
    // still "queued", and the caller's check of the status fails with it.
    for (int i = 0; i < 1200; ++i) {
      state = body(client.Get("/api/v1/runs/" + std::to_string(run)));
      if (state.value("status", "") != "queued") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return state;
  }

  static httplib::Result send(httplib::Client& client, const TestPlayer& p,
                              const std::string& file) {
    return client.Post("/api/v1/runs", bearer(p.key), file, "application/octet-stream");
  }

  // Sends a run and waits for its verdict.
  static json sendAndJudge(httplib::Client& client, const TestPlayer& p, const std::string& file) {
    // Only a 202 counts as newly queued. A 200, the answer for a run the server already knows, is
    // a failure here too, so callers must send a file that is new to the store.
    const auto sent = send(client, p, file);
    if (!sent || sent->status != 202) {
      // The ASSERT macros return without a value, which a function returning json cannot do; the
      // failure is recorded and null returned instead, and the calling test goes on.
      ADD_FAILURE() << "not queued: " << (sent ? sent->body : httplib::to_string(sent.error()));
      return nullptr;
    }
    EXPECT_EQ(body(sent)["status"], "queued");
    return judged(client, body(sent)["run"].get<int64_t>());
  }

  // The first recorded runs of `course`, fastest first.
  static std::vector<RecordedRun> runsOf(int course) {
    std::vector<RecordedRun> out;
    for (const auto& r : recordedRuns()) {
      if (r.course == course) out.push_back(r);
    }
    // Sorted by recorded time, so front() is the course's fastest run and a higher index is a
    // slower one. The tests' expected ranks rest on this order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return out;
  }

  FreshStore fresh_;
};

// Three runs of one course are sent out of order: the slowest of the three by one player, the
// fastest by another, then the middle one by the first player. Their ranks on arrival are
// therefore 1, 1 and 2, and each step checks what the new run did to the ones before it.
TEST_P(BoardRunsTest, AValidRunIsReplayedRankedAndOnItsCoursesBoard) {
  RunningBoard board(config());
  auto client = board.client();
  const auto runs = runsOf(2);
  // Indexes 0 to 2 are used below, so fewer than three recorded runs must end the test here.
  ASSERT_GE(runs.size(), 3u);
  const TestPlayer slow = makePlayer(*client, "Slowpoke"), fast = makePlayer(*client, "Speedy");

  const json first = sendAndJudge(*client, slow, runs[2].file);
  EXPECT_EQ(first["status"], "valid") << first.dump();
  // The replay's time is compared with the recorded one within a billionth, while the claimed time
  // must equal the replayed one exactly.
  EXPECT_NEAR(first["time"].get<double>(), runs[2].time, 1e-9);
  EXPECT_EQ(first["claimed"], first["time"]);
  EXPECT_EQ(first["course"], 2);
  EXPECT_EQ(first["rank"], 1);
  EXPECT_EQ(first["best"], true);
  EXPECT_EQ(first["reason"], nullptr);
  EXPECT_FALSE(first["splits"].empty());

  const json second = sendAndJudge(*client, fast, runs[0].file);
  EXPECT_EQ(second["status"], "valid") << second.dump();
  EXPECT_EQ(second["rank"], 1);
  // The run's number is a JSON value, and dump() writes it as plain digits for the path. The run
  // was rank 1 when judged and has dropped to 2 without being judged again.
  EXPECT_EQ(body(client->Get("/api/v1/runs/" + first["run"].dump()))["rank"], 2)
      << "ranks are read live";

  // The slow player's faster run replaces their entry; their first run keeps its own rank.
  const json better = sendAndJudge(*client, slow, runs[1].file);
  EXPECT_EQ(better["rank"], 2);
  EXPECT_EQ(better["best"], true);
  EXPECT_EQ(body(client->Get("/api/v1/runs/" + first["run"].dump()))["best"], false);

  const json page = body(client->Get("/api/v1/courses/2/board"));
  EXPECT_EQ(page["course"], 2);
  // The total counts players, not runs: three valid runs have been judged, but the slow player's
  // two make one entry.
  EXPECT_EQ(page["total"], 2);
  ASSERT_EQ(page["entries"].size(), 2u);
  // Comparing the whole object also fails on a field too many or a missing one, which checks of
  // single fields would let through.
  EXPECT_EQ(page["entries"][0], (json{{"rank", 1},
                                      {"player", fast.id},
                                      {"name", "Speedy"},
                                      {"time", runs[0].time},
                                      {"run", second["run"]}}));
  EXPECT_EQ(page["entries"][1]["run"], better["run"]);
  // A page of one entry would normally show the leader; `around` has to move it to the slow player
  // in second place.
  EXPECT_EQ(body(client->Get("/api/v1/courses/2/board?limit=1&around=" +
                             std::to_string(slow.id)))["entries"][0]["player"],
            slow.id);
  EXPECT_EQ(body(client->Get("/api/v1/courses/3/board"))["total"], 0);
  const json courses = body(client->Get("/api/v1/courses"))["courses"];
  // The list is indexed by course number, so the third entry is course 2.
  EXPECT_EQ(courses[2]["record"]["run"], second["run"]);
  EXPECT_EQ(body(client->Get("/api/v1/players/" + std::to_string(slow.id)))["bests"],
            (json::array(
                {{{"course", 2}, {"rank", 2}, {"time", runs[1].time}, {"run", better["run"]}}})));

  // The file comes back as it was sent, to be raced as a ghost.
  const auto file = client->Get("/api/v1/runs/" + second["run"].dump() + "/file");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->get_header_value("Content-Type"), "application/octet-stream");
  // The comparison covers every byte, so a file stored or sent back in a changed form would fail
  // here.
  EXPECT_EQ(file->body, runs[0].file);
}

// Two kinds of refusal are checked. The files in the table are accepted with 202 and found invalid
// by a worker, while those after the loop are turned away in the answer to the upload itself, with
// a status that depends on what is wrong.
TEST_P(BoardRunsTest, TamperedAndForeignRunsAreRefusedWithTheirReason) {
  RunningBoard board(config());
  auto client = board.client();
  struct Case {
    const char* name;
    std::function<std::string(const RecordedRun&)> make;  // from a valid run of its own
    const char* reasonWord;                               // a word the refusal's reason holds
  };
  const Case cases[] = {
      {"a faster time claimed",
       [](const RecordedRun& v) { return rewritten(v.file, [](RunFile& r) { r.time -= 100; }); },
       "claimed"},
      {"a split claimed early",
       [](const RecordedRun& v) {
         // Only the first split is changed, and the refusal has to name ring 1 for it.
         return rewritten(v.file, [](RunFile& r) { r.splits.front() -= 10; });
       },
       "ring 1"},
      {"inputs changed",
       [](const RecordedRun& v) {
         return rewritten(v.file, [](RunFile& r) {
           // Turns the left-turn input over from a third to half of the way through: of 1200
           // inputs, numbers 400 to 599. The claimed time and splits stay as they were, so they no
           // longer belong to these inputs.
           for (size_t i = r.inputs.size() / 3; i < r.inputs.size() / 2; ++i) {
             r.inputs[i].TurnLeftCheck = !r.inputs[i].TurnLeftCheck;
           }
         });
       },
       ""},
      {"another course version",
       [](const RecordedRun& v) {
         // Flipping the lowest bit always gives a different value, whatever the hash was.
         return rewritten(v.file, [](RunFile& r) { r.courseHash ^= 1; });
       },
       "another version of course"},
      {"another simulation",
       [](const RecordedRun& v) {
         return rewritten(v.file, [](RunFile& r) { r.simulation ^= 1; });
       },
       "simulation"},
      {"short of the quota", [](const RecordedRun&) { return shortOfQuota(runsOf(0).front()); },
       "rings the course asks for"},
      {"cut short",
       [](const RecordedRun& v) {
         return rewritten(v.file, [](RunFile& r) {
           r.inputs.resize(r.inputs.size() / 3);
           // The step count follows the shortened list, so the two still agree and the run is
           // judged for ending early: 1200 inputs become 400, and steps becomes 400.
           r.steps = static_cast<uint32_t>(r.inputs.size());
         });
       },
       "end"},
  };
  // The counter gives each case a course and a player of its own, so the seven cases take their
  // valid runs from courses 0 to 6 and no file is a copy of another player's run.
  int course = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordedRun valid = runsOf(course).front();
    const TestPlayer p = makePlayer(*client, "Cheat" + std::to_string(course));
    const json verdict = sendAndJudge(*client, p, c.make(valid));
    EXPECT_EQ(verdict["status"], "invalid") << verdict.dump();
    // Only the first case, on course 0, leaves the inputs alone and lowers just the claimed time,
    // by 100. The replay must therefore still arrive at the recorded time, and the verdict reports
    // that one rather than the claim.
    if (course == 0) {
      EXPECT_EQ(verdict["time"], valid.time) << "the time its inputs really give";
    }
    const std::string reason = verdict.value("reason", "");
    EXPECT_NE(reason.find(c.reasonWord), std::string::npos) << reason;
    EXPECT_EQ(verdict["rank"], nullptr);
    // The course is taken from the verdict, not the counter: the quota case stands at counter 5
    // but makes its file from a run of course 0.
    EXPECT_EQ(body(client->Get("/api/v1/courses/" + verdict["course"].dump() + "/board"))["total"],
              0)
        << "not on the board";
    std::printf("%s: %s\n", c.name, reason.c_str());
    ++course;
  }
  const RecordedRun run = runsOf(9).front();

  // Refused at the door, before any replay.
  const TestPlayer p = makePlayer(*client, "Sender");
  std::string flipped = run.file;
  // One bit in the middle of the raw bytes is changed, without going through rewritten(), whose
  // files got past the upload above. This one has to fail on its checksum.
  flipped[flipped.size() / 2] ^= 0x10;
  const auto damaged = send(*client, p, flipped);
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->status, 422) << damaged->body;
  EXPECT_EQ(body(damaged)["error"], "bad_run");
  EXPECT_NE(body(damaged)["reason"].get<std::string>().find("checksum"), std::string::npos);
  // Bytes that are no run at all get 400, while a recognisable but damaged run gets 422.
  const auto garbage = send(*client, p, std::string(300, 'x'));
  ASSERT_TRUE(garbage);
  EXPECT_EQ(garbage->status, 400);
  EXPECT_EQ(body(garbage)["error"], "not_a_run");
  const auto empty = send(*client, p, "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 400);
  // The file is a good one; only the header with the player's key is left out, so the 401 can come
  // from nothing else.
  const auto anonymous = client->Post("/api/v1/runs", run.file, "application/octet-stream");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
}

// The first run's verdict is never waited for, so both rules must hold from the moment a run is
// accepted. Sending it again answers 200, not 202, with the number it already has.
TEST_P(BoardRunsTest, ARunIsOnePlayersAndSendingItAgainIsTheSameRun) {
  RunningBoard board(config());
  auto client = board.client();
  const RecordedRun run = runsOf(1).front();
  const TestPlayer owner = makePlayer(*client, "Owner"), copier = makePlayer(*client, "Copier");
  const auto sent = send(*client, owner, run.file);
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->status, 202);
  const auto again = send(*client, owner, run.file);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(body(again)["run"], body(sent)["run"]);

  // The same inputs are sent three ways: the file as it is, with another seed, and with another
  // claimed time. All must be recognised as the owner's run, so a copy cannot be hidden by
  // changing the fields around the inputs.
  for (const std::string& copy : {run.file, rewritten(run.file, [](RunFile& r) { r.seed += 1; }),
                                  rewritten(run.file, [](RunFile& r) { r.time += 50; })}) {
    const auto r = send(*client, copier, copy);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 422) << r->body;
    EXPECT_EQ(body(r)["error"], "copied_run");
  }
}

// The two limits are chosen so that each is met alone. Eager's third run is refused with one place
// left in the queue, and Other's second run, within its two a minute, is refused because the queue
// holds three.
TEST_P(BoardRunsTest, APlayersRunsPerMinuteAndTheQueuesLengthAreLimited) {
  auto cfg = config(0);  // no workers: every run stays queued
  cfg.limits.runsPerMinute = 2;
  cfg.limits.queueMax = 3;
  RunningBoard board(cfg);
  auto client = board.client();
  const auto& runs = recordedRuns();
  // The five files used below are different runs, since a repeated one would be answered as known
  // or copied before it could meet a limit.
  const TestPlayer eager = makePlayer(*client, "Eager"), other = makePlayer(*client, "Other");
  EXPECT_EQ(send(*client, eager, runs[0].file)->status, 202);
  EXPECT_EQ(send(*client, eager, runs[1].file)->status, 202);
  const auto third = send(*client, eager, runs[2].file);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 429);
  EXPECT_EQ(body(third)["error"], "too_many_runs");
  // The sends were moments ago, so nearly the whole minute is left to wait; the five seconds of
  // room are for a slow machine.
  const int retry = std::stoi(third->get_header_value("Retry-After"));
  EXPECT_GE(retry, 55);
  EXPECT_LE(retry, 60);

  EXPECT_EQ(send(*client, other, runs[3].file)->status, 202);
  const auto full = send(*client, other, runs[4].file);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 503);
  EXPECT_EQ(body(full)["error"], "queue_full");
  EXPECT_EQ(full->get_header_value("Retry-After"), "15");
  // The queue is still full here, so a run already known must be recognised before the queue's
  // length is held against it.
  EXPECT_EQ(send(*client, other, runs[3].file)->status, 200) << "a run already queued is known";
}

TEST_P(BoardRunsTest, AWorkerKilledUnderARunCostsNoRun) {
  // With a single worker, the list of pids has exactly one entry before and after, and the process
  // killed is the one that would take the run.
  RunningBoard board(config(1));
  auto client = board.client();
  const TestPlayer p = makePlayer(*client, "Survivor");
  // Wait for the worker to be up, then kill it as the run arrives.
  for (int i = 0; i < 200 && board.server().workers().workerPids().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto pids = board.server().workers().workerPids();
  ASSERT_EQ(pids.size(), 1u);
  const auto sent = send(*client, p, runsOf(3).front().file);
  ASSERT_TRUE(sent);
  ::kill(pids[0], SIGKILL);
  // The kill may land before the worker has taken the run or in the middle of the replay. In both
  // cases the run has to be judged, and as valid, not blamed for the worker's death.
  const json verdict = judged(*client, body(sent)["run"].get<int64_t>());
  EXPECT_EQ(verdict["status"], "valid") << verdict.dump();
  // Read only after the verdict, which gives the pool time to start the replacement.
  const auto now = board.server().workers().workerPids();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], pids[0]) << "a new worker took its place";
}

// googletest allows only letters, digits and underscores in these suffixes, which "sqlite" and
// "postgresql" keep to.
INSTANTIATE_TEST_SUITE_P(Stores, BoardRunsTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeName(info.param); });

}  // namespace
}  // namespace rw::test
