// Store: everything the board keeps — players, runs (with the validation queue: a run is
// queued until a replay judges it), each player's best valid run per course — over one of
// two databases: an SQLite file (the embedded default) or a PostgreSQL server (production).
// The rules live here once, on top of Sql.h; each database only runs the statements.
//
// Every operation is one transaction. A run is acknowledged (submitRun returns) only once
// its transaction has committed, so a server killed at any moment loses no acknowledged
// run, and a queued run is still queued after a restart. The schema is versioned
// (board/Schema.cpp) and brought up to date when the store opens.
//
// Queue: a worker claims the oldest queued run whose lease has run out, which makes the
// lease its own for `leaseMs`; a worker that dies leaves the run to be claimed again once
// the lease ends. On PostgreSQL the claim skips rows other servers hold
// (FOR UPDATE SKIP LOCKED), so any number of servers can validate from one database.
//
// Ranks: a course's board holds one entry per player, their best valid run; entries are
// ordered by time, equal times by who set theirs first (the run acknowledged first, the
// lower run id). Ranks are positions in that order, 1 first; no two entries share one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/RunVerdict.h"
#include "board/Sql.h"

namespace rw::board {

struct Player {
  int64_t id = 0;
  std::string name;
};

enum class RunStatus { Queued, Valid, Invalid };
const char* statusName(RunStatus status);

struct Run {
  int64_t id = 0;
  int64_t player = 0;
  int course = 0;
  RunStatus status = RunStatus::Queued;
  int64_t claimedMs = 0;          // the time the file's header claims
  std::optional<int64_t> timeMs;  // the time the replay gave, once judged
  std::optional<int> rings;
  std::string splits;  // JSON array of the replay's splits, "[]" until judged
  std::string reason;  // why an invalid run was refused
  // For a valid run: its position among the other players' board entries on its course
  // (1 + the entries ahead of it), which for the run on the board is its rank there.
  std::optional<int64_t> rank;
  bool best = false;  // this run is its player's entry on the board
};

struct BoardEntry {
  int64_t rank = 0;
  int64_t player = 0;
  std::string name;
  int64_t timeMs = 0;
  int64_t run = 0;
};

struct BoardPage {
  std::vector<BoardEntry> entries;
  int64_t total = 0;  // players on the course's board
};

struct NewRun {
  int64_t player = 0;
  int course = 0;
  int64_t claimedMs = 0;
  std::string file;
  // Two runs with one identity are one run (see RunHeader); empty: the file's bytes.
  std::string identity;
};

struct SubmitRules {
  int64_t nowMs = 0;
  int runsPerMinute = 0;  // a player's submissions in any 60 s
  int64_t queueMax = 0;   // runs waiting for validation, all players together
};

struct Submitted {
  enum class Outcome {
    Queued,         // a new run, now waiting for validation
    Known,          // this player sent this same run before: that run
    CopyOfAnother,  // another player sent this same run first
    PlayerRate,     // too many runs from this player in the last minute
    QueueFull,      // too many runs waiting
  };
  Outcome outcome = Outcome::Queued;
  int64_t run = 0;
  RunStatus status = RunStatus::Queued;
  int64_t retryMs = 0;  // PlayerRate: until the oldest run in the minute leaves it
};

struct Job {
  int64_t run = 0;
  std::string file;
  int attempts = 0;  // claims so far, this one included
};

class Store {
 public:
  // "sqlite:PATH" or "postgresql://..." (also "postgres://"); at most `connections`
  // connections at once. Throws StoreDown when it cannot be reached, StoreFault when its
  // schema is newer than this program knows.
  static std::unique_ptr<Store> open(const std::string& address, int connections = 8);
  ~Store();

  SqlDialect dialect() const { return dialect_; }
  int schemaVersion();
  bool ping();

  // The new player's id, or nothing when the name's skeleton is taken.
  std::optional<int64_t> addPlayer(const std::string& name, const std::string& skeleton,
                                   const std::string& keyHash, int64_t nowMs);
  std::optional<Player> player(int64_t id);
  std::optional<Player> playerByKeyHash(const std::string& keyHash);
  enum class Renamed { Done, NameTaken, NoPlayer };
  Renamed renamePlayer(int64_t id, const std::string& name, const std::string& skeleton);

  Submitted submitRun(const NewRun& run, const SubmitRules& rules);
  std::optional<Run> run(int64_t id);
  std::optional<std::string> runFile(int64_t id);
  int64_t queuedRuns();

  std::optional<Job> claimJob(int64_t nowMs, int64_t leaseMs);
  // Judges a claimed run; a run judged already (its lease ran out and another worker
  // finished it) is left as it is.
  void finishJob(int64_t run, const RunVerdict& verdict, int64_t nowMs);
  // Ends a claim early so the run can be claimed again at once.
  void releaseJob(int64_t run);

  // Each of courses 0 .. `courses` - 1: the number of players on its board and its first
  // entry.
  std::vector<std::pair<int64_t, std::optional<BoardEntry>>> records(int courses);

  // The player's board entries, one per course they have a valid run on, by course.
  std::vector<std::pair<int, BoardEntry>> playerEntries(int64_t player);

  // The first `limit` entries, or `limit` entries around the player's own entry when
  // `around` names a player with one on this course.
  BoardPage board(int course, int limit, std::optional<int64_t> around);

 private:
  Store(std::string address, SqlDialect dialect, int connections);
  Renamed renameOnce(int64_t id, const std::string& name, const std::string& skeleton);
  std::unique_ptr<SqlConnection> connect();
  std::unique_ptr<SqlConnection> take();
  void giveBack(std::unique_ptr<SqlConnection> connection);
  template <class F>
  auto transact(bool write, F&& work);

  std::string address_;
  SqlDialect dialect_;
  int maxConnections_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  int open_ = 0;
};

}  // namespace rw::board
