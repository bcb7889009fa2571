// The game online against the real ringwake-board program: a best raced by the demo driver
// is sent with its run file, replayed by the board and ranked, and the rank shows on the
// level-complete panel; the course's top ten; the world record raced as a ghost after this
// game replayed it itself; the board stopped in the middle of a race and started again, and
// the run queued meanwhile arriving once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "online/WorldBoardPanel.h"
#include "platform/core/PreferenceStore.h"
#include "race/RivalGhost.h"
#include "tests/online/RaceOnline.h"

using namespace rw;
using rw::test::BoardProgram;
using rw::test::OnlineGame;
namespace fs = std::filesystem;

namespace {

// The course raced: the second, whose demo driver reaches the gate slower than its author.
constexpr int kLevel = 1;

bool contains(const std::string& text, const std::string& words) {
  return text.find(words) != std::string::npos;
}

// The runs the board's store holds for `player`, read from its SQLite file.
int runsOnTheBoard(const fs::path& db, int64_t player) {
  sqlite3* handle = nullptr;
  int count = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM runs WHERE player = ?", -1, &q, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_int64(q, 1, player);
      if (sqlite3_step(q) == SQLITE_ROW) count = sqlite3_column_int(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(handle);
  return count;
}

class WorldRace : public testing::Test {
 protected:
  // The author's run on the board first: the world record to race, and someone to rank with.
  void putTheAuthorOnTheBoard() {
    ASSERT_TRUE(test::authorOnTheBoard(authorDir.path(), board.origin(), kLevel));
  }

  reliability::ScratchDir data, authorDir, dir;
  BoardProgram board{data.path()};
};

TEST_F(WorldRace, ABestIsSentRankedAndShownAndTheRecordIsRacedAsAGhost) {
  putTheAuthorOnTheBoard();
  OnlineGame game(dir.path(), board.origin());
  ASSERT_TRUE(game.join("Wave Rider")) << game.world->status();

  // A best raced: it goes to the board with its run file and comes back ranked.
  ASSERT_TRUE(game.loadRace(kLevel));
  ASSERT_TRUE(game.driveToTheGate());
  ASSERT_TRUE(game.trial()->NewRecord);
  ASSERT_TRUE(game.until([&] { return game.worldLine() == "World 2nd of 2"; }, 60))
      << game.worldLine() << " / " << game.world->status();
  EXPECT_EQ(game.world->verdict(kLevel).state, RunOutcome::State::Valid);
  EXPECT_EQ(game.world->status(), "Your run on course 2 counts: world rank 2.");
  EXPECT_TRUE(game.world->queue().runs.empty());
  EXPECT_EQ(runsOnTheBoard(board.data() / "board.db", *game.world->playerId()), 1);

  // The top ten.
  game.world->requestBoard(kLevel);
  ASSERT_TRUE(game.until([&] {
    const BoardPage* page = game.world->boardPage(kLevel);
    return page && page->loaded && page->top.size() == 2 && !page->around.empty();
  }));
  const BoardPage& page = *game.world->boardPage(kLevel);
  EXPECT_EQ(page.top[0].name, "Author");
  EXPECT_EQ(page.top[1].name, "Wave Rider");
  EXPECT_LT(page.top[0].time, page.top[1].time);
  EXPECT_NEAR(page.top[1].time, game.trial()->BestTime, 0.005);

  // The world record raced: downloaded, replayed here, and raced beside the player's best.
  ASSERT_TRUE(game.until([&] {
    const WorldCourse* c = game.world->course(kLevel);
    return c && c->record && c->record->name == "Author";
  }));
  const double record = game.world->course(kLevel)->record->time;
  game.world->raceRecord(kLevel, true);
  ASSERT_TRUE(game.until([&] {
    TimeTrial* t = game.trial();
    return t && t->RivalGhostObject.get() && !game.world->fetchingRecord();
  })) << game.world->recordStatus();
  EXPECT_EQ(game.world->recordStatus(), "Racing the world record on course 2.");
  const RivalRun* rival = game.engine.subsystem<RivalGhost>()->of(kLevel);
  ASSERT_NE(rival, nullptr);
  EXPECT_NEAR(rival->track.time / 100.0, record, 0.005) << "the ghost is the record's run";
  EXPECT_EQ(MenuManagerState::CurrentLevel, kLevel);
  TimeTrial* trial = game.trial();
  ASSERT_NE(trial->Ghost.get(), nullptr) << "the player's own best races beside it";
  auto* craft = game.engine.findComponent<JetSkiControls>();
  ASSERT_TRUE(game.until([&] { return craft->raceStart().released(); }));
  const Vec3 start = trial->RivalGhostObject->transform().position();
  game.engine.runFrames(180, 1.f / 60.f);
  EXPECT_TRUE(trial->RivalActive);
  EXPECT_TRUE(trial->GhostActive);
  EXPECT_GT((trial->RivalGhostObject->transform().position() - start).length(), 20.f);
  EXPECT_NE(trial->RivalGhostObject->transform().position(), trial->Ghost->transform().position());

  // Back at the front end the rival is gone; raced again alone, the player's ghost stays away.
  ASSERT_TRUE(game.engine.loadSceneNow(std::to_string(scenes::FrontEnd)));
  EXPECT_EQ(game.engine.subsystem<RivalGhost>()->of(kLevel), nullptr);
  game.world->raceRecord(kLevel, false);
  ASSERT_TRUE(game.until([&] {
    TimeTrial* t = game.trial();
    return t && t->RivalGhostObject.get() && !game.world->fetchingRecord();
  })) << game.world->recordStatus();
  EXPECT_EQ(game.trial()->Ghost.get(), nullptr);
  // Nothing of the replays reached the board: the player's one run is all it has.
  EXPECT_EQ(runsOnTheBoard(board.data() / "board.db", *game.world->playerId()), 1);
}

TEST_F(WorldRace, TheBoardStoppedMidRaceThenBackGetsTheQueuedRunOnce) {
  OnlineGame game(dir.path(), board.origin());
  ASSERT_TRUE(game.join("Wave Rider")) << game.world->status();
  ASSERT_TRUE(game.loadRace(kLevel));
  ASSERT_TRUE(game.driveToTheGate([&] { board.stop(); }));
  ASSERT_TRUE(game.trial()->NewRecord);
  ASSERT_TRUE(game.until([&] { return contains(game.world->status(), "out of reach"); }, 30))
      << game.world->status();
  EXPECT_TRUE(game.until([&] { return game.worldLine() == "World: your run waits to be sent"; }))
      << game.worldLine();
  EXPECT_EQ(game.world->queue().runs.size(), 1u);

  board.startAgain();
  ASSERT_TRUE(
      game.until([&] { return game.world->verdict(kLevel).state == RunOutcome::State::Valid; }, 90))
      << game.world->status();
  EXPECT_TRUE(game.until([&] { return game.worldLine() == "World 1st of 1"; })) << game.worldLine();
  EXPECT_TRUE(game.world->queue().runs.empty());
  EXPECT_EQ(runsOnTheBoard(board.data() / "board.db", *game.world->playerId()), 1);
}

TEST_F(WorldRace, BestsRacedBeforeJoiningGoWhenThePlayerJoins) {
  // Raced with the board set but no name chosen yet: the run waits for the join.
  OnlineGame game(dir.path(), board.origin());
  ASSERT_TRUE(game.loadRace(kLevel));
  ASSERT_TRUE(game.driveToTheGate());
  ASSERT_TRUE(game.until([&] { return game.world->queue().runs.size() == 1; }, 5));
  ASSERT_TRUE(game.join("Wave Rider"));
  ASSERT_TRUE(
      game.until([&] { return game.world->verdict(kLevel).state == RunOutcome::State::Valid; }, 60))
      << game.world->status();
  // Queued once, though the join offered the kept best again.
  EXPECT_EQ(runsOnTheBoard(board.data() / "board.db", *game.world->playerId()), 1);
}

}  // namespace
