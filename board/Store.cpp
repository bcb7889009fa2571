/*
 * Keeps players, their submitted runs and the boards of best times, with each operation run as a
 * transaction on a pooled connection. A run enters the queue through submitRun, is leased to a
 * worker by claimJob and is judged by finishJob, which also updates bests and course_totals; the
 * board queries read those two tables instead of searching the runs. Boards are ordered by
 * (time_ms, run) throughout, so of two equal times the lower run id ranks first. The pool's idle
 * list and open count are shared between threads under mutex_. A store is made through open, which
 * migrates the schema first.
 */
#include "board/Store.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

#include "board/Keys.h"
#include "board/Schema.h"

namespace rw::board {
namespace {

constexpr int64_t kMinuteMs = 60'000;

SqlValue v(int64_t number) { return SqlValue(number); }
// SqlValue has a single integer type, so an int is widened here.
SqlValue v(int number) { return SqlValue(int64_t{number}); }
SqlValue v(const std::string& text) { return SqlValue(text); }

// Words other than the two tested read as queued; the CHECK on runs.status leaves 'queued' as the
// one such word.
RunStatus statusFrom(const std::string& text) {
  if (text == "valid") return RunStatus::Valid;
  if (text == "invalid") return RunStatus::Invalid;
  return RunStatus::Queued;
}

}  // namespace

const char* statusName(RunStatus status) {
  switch (status) {
    case RunStatus::Valid: return "valid";
    case RunStatus::Invalid: return "invalid";
    case RunStatus::Queued: break;
  }
  return "queued";
}

std::unique_ptr<Store> Store::open(const std::string& address, int connections) {
  std::unique_ptr<Store> store;
  // Searching from position 0 matches a prefix only: "sqlite:board.db" leaves the path "board.db".
  // A PostgreSQL address is kept whole, since its scheme is part of what libpq reads.
  if (address.rfind("sqlite:", 0) == 0) {
    store.reset(new Store(address.substr(7), SqlDialect::Sqlite, connections));
  } else if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
    store.reset(new Store(address, SqlDialect::Postgres, connections));
  } else {
    throw StoreFault("a store is sqlite:PATH or postgresql://...");
  }
  auto first = store->connect();
  // A failed migration throws out of open, so no caller gets a store with old tables.
  migrate(*first);
  store->giveBack(std::move(first));
  return store;
}

// A count of zero or less becomes 1, since a pool with no places could open nothing.
Store::Store(std::string address, SqlDialect dialect, int connections)
    : address_(std::move(address)), dialect_(dialect), maxConnections_(std::max(1, connections)) {}

Store::~Store() = default;

std::unique_ptr<SqlConnection> Store::connect() {
  return dialect_ == SqlDialect::Sqlite ? connectSqlite(address_) : connectPostgres(address_);
}

// A connection from the pool, a new one while fewer than the maximum are open, or the
// next one given back; a store that keeps every connection busy for five seconds is down.
std::unique_ptr<SqlConnection> Store::take() {
  std::unique_lock lock(mutex_);
  // Set once, before the loop, so waking up and losing the connection to another thread does not
  // extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    if (open_ < maxConnections_) {
      // The place is counted before the lock is dropped, so other threads cannot pass the maximum
      // while this one connects. Connecting can be slow, and holding the lock would stop
      // connections from being given back.
      ++open_;
      lock.unlock();
      try {
        return connect();
      } catch (...) {
        // A failed connect gives its place back and wakes a waiter, who may now open a connection
        // in its stead.
        lock.lock();
        --open_;
        returned_.notify_one();
        throw;
      }
    }
    // Being timed out is not enough to fail: when a connection or a place came free right at the
    // deadline, the loop goes round once more and takes it.
    if (returned_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() &&
        open_ >= maxConnections_) {
      throw StoreDown("every store connection is busy");
    }
  }
}

void Store::giveBack(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  if (connection && connection->usable()) {
    idle_.push_back(std::move(connection));
  } else {
    // Dropping a broken connection frees a place, so a later take can open a fresh one. That is as
    // good to a waiter as an idle connection, hence the notify in both cases.
    --open_;
  }
  returned_.notify_one();
}

// Runs `work(connection)` in one transaction. A failure before the commit is certain to
// have changed nothing, so a lost connection there is tried again on a fresh one; a
// failure of the commit itself is not retried (it may have committed) but reported.
template <class F>
auto Store::transact(bool write, F&& work) {
  // `work` may run up to three times, so it must not carry anything over from a failed attempt.
  for (int attempt = 1;; ++attempt) {
    // Taken outside the try: a StoreDown from the pool itself goes straight to the caller, with no
    // retry and no connection to return.
    std::unique_ptr<SqlConnection> c = take();
    bool committing = false;
    try {
      c->begin(write);
      // A void `work` has no result to hold across the commit, so it needs a branch of its own.
      if constexpr (std::is_void_v<decltype(work(*c))>) {
        work(*c);
        committing = true;
        c->commit();
        giveBack(std::move(c));
        return;
      } else {
        auto result = work(*c);
        committing = true;
        c->commit();
        giveBack(std::move(c));
        return result;
      }
    } catch (const StoreDown&) {
      // Also reached when begin failed; rollback accepts a connection with no open transaction. A
      // busy or deadlocked database counts as StoreDown too, and its connection, still usable, may
      // be the one the retry gets.
      c->rollback();
      giveBack(std::move(c));
      if (committing || attempt >= 3) throw;
    } catch (...) {
      // Refused statements and broken unique rules land here and are not retried, since the same
      // work would meet the same refusal.
      c->rollback();
      giveBack(std::move(c));
      throw;
    }
  }
}

int Store::schemaVersion() {
  return transact(false, [](SqlConnection& c) {
    return static_cast<int>(c.exec("SELECT version FROM board_schema").integer(0, 0));
  });
}

// Goes through the pool like other work, so a store whose connections stay busy past the wait also
// answers false.
bool Store::ping() {
  try {
    return transact(false, [](SqlConnection& c) { return c.exec("SELECT 1").size() == 1; });
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<int64_t> Store::addPlayer(const std::string& name, const std::string& skeleton,
                                        const std::string& keyHash, int64_t nowMs) {
  return transact(true, [&](SqlConnection& c) -> std::optional<int64_t> {
    // Both the skeleton and the key hash are unique, and a clash on either gives no row instead of
    // an exception. The empty answer does not say which of them was taken.
    const SqlRows rows = c.exec(
        "INSERT INTO players (name, skeleton, key_hash, created_ms) VALUES (?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING RETURNING id",
        {v(name), v(skeleton), v(keyHash), v(nowMs)});
    if (rows.empty()) return std::nullopt;
    return rows.integer(0, 0);
  });
}

std::optional<Player> Store::player(int64_t id) {
  return transact(false, [&](SqlConnection& c) -> std::optional<Player> {
    const SqlRows rows = c.exec("SELECT id, name FROM players WHERE id = ?", {v(id)});
    if (rows.empty()) return std::nullopt;
    return Player{rows.integer(0, 0), rows.text(0, 1)};
  });
}

std::optional<Player> Store::playerByKeyHash(const std::string& keyHash) {
  return transact(false, [&](SqlConnection& c) -> std::optional<Player> {
    const SqlRows rows = c.exec("SELECT id, name FROM players WHERE key_hash = ?", {v(keyHash)});
    if (rows.empty()) return std::nullopt;
    return Player{rows.integer(0, 0), rows.text(0, 1)};
  });
}

Store::Renamed Store::renamePlayer(int64_t id, const std::string& name,
                                   const std::string& skeleton) {
  try {
    return renameOnce(id, name, skeleton);
  } catch (const StoreConflict&) {
    return Renamed::NameTaken;  // another transaction took the skeleton in the meantime
  }
}

Store::Renamed Store::renameOnce(int64_t id, const std::string& name, const std::string& skeleton) {
  return transact(true, [&](SqlConnection& c) {
    // Leaving out the player's own row lets them change a name whose skeleton stays the same.
    const SqlRows taken =
        c.exec("SELECT id FROM players WHERE skeleton = ? AND id <> ?", {v(skeleton), v(id)});
    if (!taken.empty()) return Renamed::NameTaken;
    // The condition is repeated because at PostgreSQL's default isolation each statement sees what
    // has been committed by then, so the skeleton may have gone since the check above.
    const SqlRows done = c.exec(
        "UPDATE players SET name = ?, skeleton = ? WHERE id = ? AND NOT EXISTS "
        "(SELECT 1 FROM players WHERE skeleton = ? AND id <> ?) RETURNING id",
        {v(name), v(skeleton), v(id), v(skeleton), v(id)});
    if (!done.empty()) return Renamed::Done;
    // No row changed means either that the player does not exist or that the skeleton was taken;
    // looking up the id tells the two apart.
    return c.exec("SELECT id FROM players WHERE id = ?", {v(id)}).empty() ? Renamed::NoPlayer
                                                                          : Renamed::NameTaken;
  });
}

Submitted Store::submitRun(const NewRun& run, const SubmitRules& rules) {
  // The hash decides what counts as the same run: it covers the identity when the caller gives
  // one, and the file's bytes otherwise.
  const std::string hash = sha256Hex(run.identity.empty() ? run.file : run.identity);
  const bool postgres = dialect_ == SqlDialect::Postgres;
  return transact(true, [&](SqlConnection& c) {
    Submitted out;
    // One player's submissions are counted one after another (SQLite has one writer).
    if (postgres) c.exec("SELECT id FROM players WHERE id = ? FOR UPDATE", {v(run.player)});
    // Used twice, before the insert and after an insert that met a conflict. For another player's
    // run it still reports that run's id and status.
    const auto known = [&]() -> std::optional<Submitted> {
      const SqlRows same =
          c.exec("SELECT id, player, status FROM runs WHERE file_hash = ?", {v(hash)});
      if (same.empty()) return std::nullopt;
      Submitted s;
      s.run = same.integer(0, 0);
      s.status = statusFrom(same.text(0, 2));
      s.outcome = same.integer(0, 1) == run.player ? Submitted::Outcome::Known
                                                   : Submitted::Outcome::CopyOfAnother;
      return s;
    };
    // Comes before the limits, so sending a known file again gets its status back even when the
    // player is over the rate or the queue is full.
    if (auto s = known()) return *s;

    const SqlRows recent =
        c.exec("SELECT count(*), min(submitted_ms) FROM runs WHERE player = ? AND submitted_ms > ?",
               {v(run.player), v(rules.nowMs - kMinuteMs)});
    if (recent.integer(0, 0) >= rules.runsPerMinute) {
      out.outcome = Submitted::Outcome::PlayerRate;
      // The wait lasts until the oldest counted run leaves the window. With that run at 100000 and
      // now at 130000, it is 100000 + 60000 - 130000 = 30000 ms; at 160000 the strict comparison
      // above no longer counts it.
      out.retryMs = std::max<int64_t>(1, recent.integer(0, 1) + kMinuteMs - rules.nowMs);
      return out;
    }
    // Runs leased to a worker are still 'queued' until judged, so they count towards the limit
    // too.
    const SqlRows waiting = c.exec("SELECT count(*) FROM runs WHERE status = 'queued'");
    if (waiting.integer(0, 0) >= rules.queueMax) {
      out.outcome = Submitted::Outcome::QueueFull;
      return out;
    }
    const SqlRows inserted = c.exec(
        "INSERT INTO runs (player, course, claimed_ms, file, file_hash, submitted_ms, status) "
        "VALUES (?, ?, ?, ?, ?, ?, 'queued') ON CONFLICT (file_hash) DO NOTHING RETURNING id",
        {v(run.player), v(run.course), v(run.claimedMs), SqlValue(SqlBlob{run.file}), v(hash),
         v(rules.nowMs)});
    if (inserted.empty()) {
      // The same bytes committed by another transaction since the look above.
      if (auto s = known()) return *s;
      throw StoreFault("a run's file could neither be added nor found");
    }
    out.run = inserted.integer(0, 0);
    return out;
  });
}

std::optional<Run> Store::run(int64_t id) {
  return transact(false, [&](SqlConnection& c) -> std::optional<Run> {
    const SqlRows rows = c.exec(
        "SELECT id, player, course, status, claimed_ms, time_ms, rings, splits, reason "
        "FROM runs WHERE id = ?",
        {v(id)});
    if (rows.empty()) return std::nullopt;
    Run r;
    r.id = rows.integer(0, 0);
    r.player = rows.integer(0, 1);
    r.course = static_cast<int>(rows.integer(0, 2));
    r.status = statusFrom(rows.text(0, 3));
    r.claimedMs = rows.integer(0, 4);
    // Time and rings stay unset for a run not yet judged, which keeps "unknown" apart from a real
    // 0.
    if (!rows.isNull(0, 5)) r.timeMs = rows.integer(0, 5);
    if (!rows.isNull(0, 6)) r.rings = static_cast<int>(rows.integer(0, 6));
    // An unjudged run gets an empty array, so the field is still JSON.
    r.splits = rows.isNull(0, 7) ? "[]" : rows.text(0, 7);
    r.reason = rows.text(0, 8);
    if (r.status == RunStatus::Valid && r.timeMs) {
      // Counts other players' bests that are ahead, so a run that is not its player's best gets
      // the rank it would hold in that best's place. For run 9 at 61200, bests of (61000, run 4)
      // and (61200, run 7) are ahead and (61200, run 12) is not, giving rank 3.
      const SqlRows ahead = c.exec(
          "SELECT count(*) FROM bests WHERE course = ? AND player <> ? AND (time_ms, run) < (?, ?)",
          {v(r.course), v(r.player), v(*r.timeMs), v(r.id)});
      r.rank = ahead.integer(0, 0) + 1;
      r.best = !c.exec("SELECT 1 FROM bests WHERE course = ? AND player = ? AND run = ?",
                       {v(r.course), v(r.player), v(r.id)})
                    .empty();
    }
    return r;
  });
}

std::optional<std::string> Store::runFile(int64_t id) {
  return transact(false, [&](SqlConnection& c) -> std::optional<std::string> {
    const SqlRows rows = c.exec("SELECT file FROM runs WHERE id = ?", {v(id)});
    if (rows.empty()) return std::nullopt;
    return rows.text(0, 0);
  });
}

int64_t Store::queuedRuns() {
  return transact(false, [](SqlConnection& c) {
    return c.exec("SELECT count(*) FROM runs WHERE status = 'queued'").integer(0, 0);
  });
}

std::optional<Job> Store::claimJob(int64_t nowMs, int64_t leaseMs) {
  // Picking and leasing are one statement. On PostgreSQL, SKIP LOCKED lets workers claiming at
  // once get different runs instead of waiting for the same row; on SQLite the write lock taken by
  // begin admits one claimer at a time.
  const char* claim =
      dialect_ == SqlDialect::Postgres
          ? "UPDATE runs SET lease_until_ms = ?, attempts = attempts + 1 WHERE id = ("
            "SELECT id FROM runs WHERE status = 'queued' AND "
            "(lease_until_ms IS NULL OR lease_until_ms < ?) ORDER BY id LIMIT 1 "
            "FOR UPDATE SKIP LOCKED) RETURNING id, file, attempts"
          : "UPDATE runs SET lease_until_ms = ?, attempts = attempts + 1 WHERE id = ("
            "SELECT id FROM runs WHERE status = 'queued' AND "
            "(lease_until_ms IS NULL OR lease_until_ms < ?) ORDER BY id LIMIT 1) "
            "RETURNING id, file, attempts";
  return transact(true, [&](SqlConnection& c) -> std::optional<Job> {
    // The lease is what recovers a run from a dead worker. Claimed at 1000 for 30000 ms, it is
    // held until 31000 and can be claimed again from 31001. The attempts returned include this
    // claim, so a first claim gives 1.
    const SqlRows rows = c.exec(claim, {v(nowMs + leaseMs), v(nowMs)});
    if (rows.empty()) return std::nullopt;
    return Job{rows.integer(0, 0), rows.text(0, 1), static_cast<int>(rows.integer(0, 2))};
  });
}

void Store::releaseJob(int64_t run) {
  transact(true, [&](SqlConnection& c) {
    // Clearing the lease makes the run claimable at once, while the attempt stays counted. The
    // status test leaves a run judged in the meantime alone.
    c.exec("UPDATE runs SET lease_until_ms = NULL WHERE id = ? AND status = 'queued'", {v(run)});
  });
}

void Store::finishJob(int64_t run, const RunVerdict& verdict, int64_t nowMs) {
  const bool postgres = dialect_ == SqlDialect::Postgres;
  transact(true, [&](SqlConnection& c) {
    const SqlRows owner = c.exec("SELECT player, course FROM runs WHERE id = ?", {v(run)});
    if (owner.empty()) return;
    const int64_t player = owner.integer(0, 0);
    const int course = static_cast<int>(owner.integer(0, 1));
    // Judging a player's runs one at a time keeps their best and the course's count right
    // when two workers finish two of their runs at once.
    if (postgres) c.exec("SELECT id FROM players WHERE id = ? FOR UPDATE", {v(player)});
    // The replay must be of the course the run was submitted for: a sound run of course 3 sent in
    // as course 2 is stored as invalid, with the reason supplied below.
    const bool valid = verdict.valid && verdict.course == course;
    const std::string reason =
        valid || !verdict.reason.empty() ? verdict.reason : "the run is of another course";
    // The status test lets the first verdict win. When a lease ran out and two workers replayed
    // the same run, the second finds no row here and returns before it can touch the bests.
    const SqlRows judged = c.exec(
        "UPDATE runs SET status = ?, time_ms = ?, rings = ?, splits = ?, reason = ?, "
        "checked_ms = ?, lease_until_ms = NULL WHERE id = ? AND status = 'queued' RETURNING id",
        {v(std::string(valid ? "valid" : "invalid")), v(verdict.timeMs), v(verdict.rings),
         v(verdict.splits), valid ? SqlValue() : v(reason), v(nowMs), v(run)});
    if (judged.empty() || !valid) return;

    const SqlRows best = c.exec("SELECT run, time_ms FROM bests WHERE course = ? AND player = ?",
                                {v(course), v(player)});
    // The player's first valid run on this course. The best and the course's count are written in
    // the same transaction, so the total keeps step with the rows in bests.
    if (best.empty()) {
      c.exec("INSERT INTO bests (course, player, run, time_ms) VALUES (?, ?, ?, ?)",
             {v(course), v(player), v(run), v(verdict.timeMs)});
      // The first player on a course inserts the row with 1 and later ones add to it. The
      // qualified column means the stored count, not the value being inserted.
      c.exec(
          "INSERT INTO course_totals (course, players) VALUES (?, 1) "
          "ON CONFLICT (course) DO UPDATE SET players = course_totals.players + 1",
          {v(course)});
      return;
    }
    // A run validated late may still be the earlier of two equal times.
    const int64_t bestRun = best.integer(0, 0), bestTime = best.integer(0, 1);
    // With a best of 61200 from run 7, run 5 at 61200 replaces it and run 9 at 61200 does not. The
    // course's count stays as it is, since the player is already on the board.
    if (verdict.timeMs < bestTime || (verdict.timeMs == bestTime && run < bestRun)) {
      c.exec("UPDATE bests SET run = ?, time_ms = ? WHERE course = ? AND player = ?",
             {v(run), v(verdict.timeMs), v(course), v(player)});
    }
  });
}

// Entry i of the result is course i, counted from 0. A course with no valid run still gets an
// entry, with total 0 and no record, so positions do not shift.
std::vector<std::pair<int64_t, std::optional<BoardEntry>>> Store::records(int courses) {
  return transact(false, [&](SqlConnection& c) {
    std::vector<std::pair<int64_t, std::optional<BoardEntry>>> out;
    for (int course = 0; course < courses; ++course) {
      const SqlRows total =
          c.exec("SELECT players FROM course_totals WHERE course = ?", {v(course)});
      const SqlRows first = c.exec(
          "SELECT b.player, p.name, b.time_ms, b.run FROM bests b JOIN players p ON "
          "p.id = b.player WHERE b.course = ? ORDER BY b.time_ms, b.run LIMIT 1",
          {v(course)});
      std::optional<BoardEntry> record;
      if (!first.empty()) {
        record = BoardEntry{1, first.integer(0, 0), first.text(0, 1), first.integer(0, 2),
                            first.integer(0, 3)};
      }
      out.emplace_back(total.empty() ? 0 : total.integer(0, 0), std::move(record));
    }
    return out;
  });
}

std::vector<std::pair<int, BoardEntry>> Store::playerEntries(int64_t player) {
  return transact(false, [&](SqlConnection& c) {
    std::vector<std::pair<int, BoardEntry>> out;
    // The inner query counts the bests ahead on the same course, so a player with two ahead ranks
    // 3. The players' names come from the join, the id from the argument.
    const SqlRows rows = c.exec(
        "SELECT b.course, p.name, b.time_ms, b.run, (SELECT count(*) FROM bests x WHERE "
        "x.course = b.course AND (x.time_ms, x.run) < (b.time_ms, b.run)) "
        "FROM bests b JOIN players p ON p.id = b.player WHERE b.player = ? ORDER BY b.course",
        {v(player)});
    for (size_t i = 0; i < rows.size(); ++i) {
      out.emplace_back(static_cast<int>(rows.integer(i, 0)),
                       BoardEntry{rows.integer(i, 4) + 1, player, rows.text(i, 1),
                                  rows.integer(i, 2), rows.integer(i, 3)});
    }
    return out;
  });
}

// `limit` must be at least 1, because the window arithmetic below turns limit - 1 into an unsigned
// size. Reading in one transaction keeps the total, the rank and the entries in agreement.
BoardPage Store::board(int course, int limit, std::optional<int64_t> around) {
  return transact(false, [&](SqlConnection& c) {
    BoardPage page;
    const SqlRows total = c.exec("SELECT players FROM course_totals WHERE course = ?", {v(course)});
    page.total = total.empty() ? 0 : total.integer(0, 0);
    // Relies on the column order of kColumns: player, name, time, run.
    const auto entries = [&](const SqlRows& rows, size_t i, int64_t rank) {
      return BoardEntry{rank, rows.integer(i, 0), rows.text(i, 1), rows.integer(i, 2),
                        rows.integer(i, 3)};
    };
    constexpr const char* kColumns =
        "SELECT b.player, p.name, b.time_ms, b.run FROM bests b JOIN players p ON p.id = b.player "
        "WHERE b.course = ? ";

    SqlRows own;
    if (around) {
      own = c.exec("SELECT time_ms, run FROM bests WHERE course = ? AND player = ?",
                   {v(course), v(*around)});
    }
    // Covers both a call without `around` and a player who has no best on this course; either way
    // the page is the top of the board.
    if (own.empty()) {
      const SqlRows top = c.exec(std::string(kColumns) + "ORDER BY b.time_ms, b.run LIMIT ?",
                                 {v(course), v(limit)});
      for (size_t i = 0; i < top.size(); ++i)
        page.entries.push_back(entries(top, i, int64_t(i) + 1));
      return page;
    }
    const int64_t time = own.integer(0, 0), run = own.integer(0, 1);
    const int64_t rank =
        c.exec("SELECT count(*) FROM bests WHERE course = ? AND (time_ms, run) < (?, ?)",
               {v(course), v(time), v(run)})
            .integer(0, 0) +
        1;
    // Up to `limit` entries on either side of the player's, then a window of `limit` that
    // keeps the player as near its middle as the ends of the board allow.
    const SqlRows before = c.exec(std::string(kColumns) +
                                      "AND (b.time_ms, b.run) < (?, ?) "
                                      "ORDER BY b.time_ms DESC, b.run DESC LIMIT ?",
                                  {v(course), v(time), v(run), v(limit - 1)});
    // The >= puts the player's own row first in `after`, at exactly `rank`. `before` is read
    // backwards from the player, so its first row is the nearest one ahead.
    const SqlRows after = c.exec(std::string(kColumns) +
                                     "AND (b.time_ms, b.run) >= (?, ?) "
                                     "ORDER BY b.time_ms, b.run LIMIT ?",
                                 {v(course), v(time), v(run), v(limit)});
    // With limit 10 and rank 19 of 20, `before` holds 9 and `after` 2. Half the window asks for 4
    // before, 2 are taken after, and the unused places go back to the front: 10 - 2 = 8 before, so
    // the page shows ranks 11 to 20. At rank 3 it takes 2 before and 8 after, ranks 1 to 10.
    const size_t wantBefore = std::min(before.size(), static_cast<size_t>(limit - 1) / 2);
    const size_t takeAfter = std::min(after.size(), static_cast<size_t>(limit) - wantBefore);
    const size_t takeBefore = std::min(before.size(), static_cast<size_t>(limit) - takeAfter);
    // Walked from the far end so the page runs from best to worst. In the example of rank 19, i
    // starts at 7 and gives 19 - 1 - 7 = 11; i = 0 gives 18, just ahead of the player.
    for (size_t i = takeBefore; i-- > 0;) {
      page.entries.push_back(entries(before, i, rank - 1 - static_cast<int64_t>(i)));
    }
    for (size_t i = 0; i < takeAfter; ++i) {
      page.entries.push_back(entries(after, i, rank + static_cast<int64_t>(i)));
    }
    return page;
  });
}

}  // namespace rw::board
