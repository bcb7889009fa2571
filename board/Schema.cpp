/*
 * Brings a store's tables up to the newest layout by running lists of statements, one list per
 * database dialect. A store's version is the count of steps it has taken, so the step at index v
 * carries it from version v to v + 1. The whole climb happens on the caller's connection inside
 * one write transaction, which is also what keeps two starting servers from running the same step
 * twice. Store::open calls migrate before it hands out a store, so the queries elsewhere can count
 * on the newest tables.
 */
#include "board/Schema.h"

#include <string>
#include <vector>

namespace rw::board {
namespace {

// One move between versions, told once for each dialect. Both lists must end in the same tables
// and columns, because the store's queries are shared. Statements run in list order, so a table
// comes before those that reference it.
struct Step {
  std::vector<const char*> sqlite;
  std::vector<const char*> postgres;
};

// Times are milliseconds since the epoch; run times milliseconds of race.
const std::vector<Step>& steps() {
  // The constraints carry rules the store leans on: file_hash keeps one file from being stored
  // twice, the (course, player) key allows one best per player and course, and bests_order matches
  // the (time_ms, run) order that ranks are counted in.
  static const std::vector<Step> all = {
      // 1: players, runs with their validation queue, each player's best per course, and
      // the number of players on each course's board.
      {{R"(CREATE TABLE players (
             id INTEGER PRIMARY KEY AUTOINCREMENT,
             name TEXT NOT NULL,
             skeleton TEXT NOT NULL UNIQUE,
             key_hash TEXT NOT NULL UNIQUE,
             created_ms INTEGER NOT NULL))",
        R"(CREATE TABLE runs (
             id INTEGER PRIMARY KEY AUTOINCREMENT,
             player INTEGER NOT NULL REFERENCES players(id),
             course INTEGER NOT NULL,
             claimed_ms INTEGER NOT NULL,
             file BLOB NOT NULL,
             file_hash TEXT NOT NULL UNIQUE,
             submitted_ms INTEGER NOT NULL,
             status TEXT NOT NULL CHECK (status IN ('queued', 'valid', 'invalid')),
             lease_until_ms INTEGER,
             attempts INTEGER NOT NULL DEFAULT 0,
             time_ms INTEGER,
             rings INTEGER,
             splits TEXT,
             reason TEXT,
             checked_ms INTEGER))",
        "CREATE INDEX runs_by_player ON runs (player, submitted_ms)",
        "CREATE INDEX runs_queued ON runs (id) WHERE status = 'queued'",
        R"(CREATE TABLE bests (
             course INTEGER NOT NULL,
             player INTEGER NOT NULL REFERENCES players(id),
             run INTEGER NOT NULL REFERENCES runs(id),
             time_ms INTEGER NOT NULL,
             PRIMARY KEY (course, player)))",
        "CREATE INDEX bests_order ON bests (course, time_ms, run)",
        "CREATE TABLE course_totals (course INTEGER PRIMARY KEY, players INTEGER NOT NULL)"},
       {R"(CREATE TABLE players (
             id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
             name TEXT NOT NULL,
             skeleton TEXT NOT NULL UNIQUE,
             key_hash TEXT NOT NULL UNIQUE,
             created_ms BIGINT NOT NULL))",
        R"(CREATE TABLE runs (
             id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
             player BIGINT NOT NULL REFERENCES players(id),
             course INTEGER NOT NULL,
             claimed_ms BIGINT NOT NULL,
             file BYTEA NOT NULL,
             file_hash TEXT NOT NULL UNIQUE,
             submitted_ms BIGINT NOT NULL,
             status TEXT NOT NULL CHECK (status IN ('queued', 'valid', 'invalid')),
             lease_until_ms BIGINT,
             attempts INTEGER NOT NULL DEFAULT 0,
             time_ms BIGINT,
             rings INTEGER,
             splits TEXT,
             reason TEXT,
             checked_ms BIGINT))",
        "CREATE INDEX runs_by_player ON runs (player, submitted_ms)",
        "CREATE INDEX runs_queued ON runs (id) WHERE status = 'queued'",
        R"(CREATE TABLE bests (
             course INTEGER NOT NULL,
             player BIGINT NOT NULL REFERENCES players(id),
             run BIGINT NOT NULL REFERENCES runs(id),
             time_ms BIGINT NOT NULL,
             PRIMARY KEY (course, player)))",
        "CREATE INDEX bests_order ON bests (course, time_ms, run)",
        "CREATE TABLE course_totals (course INTEGER PRIMARY KEY, players BIGINT NOT NULL)"}},
  };
  return all;
}

}  // namespace

int latestSchemaVersion() { return static_cast<int>(steps().size()); }

int migrate(SqlConnection& c) {
  const bool postgres = c.dialect() == SqlDialect::Postgres;
  // On SQLite this takes the write lock before the version is read, so a second server waits here
  // and then reads the version the first one left.
  c.begin(true);
  try {
    // Two servers starting on one PostgreSQL database migrate one after the other.
    if (postgres) c.exec("SELECT pg_advisory_xact_lock(72657731)");
    c.exec("CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)");
    SqlRows rows = c.exec("SELECT version FROM board_schema");
    // A table just created has no row. Seeding it with 0 makes the loop start at the first step
    // and gives the UPDATE below, which has no WHERE, a row to change.
    if (rows.empty()) {
      c.exec("INSERT INTO board_schema (version) VALUES (0)");
      rows = c.exec("SELECT version FROM board_schema");
    }
    const int version = static_cast<int>(rows.integer(0, 0));
    const int latest = latestSchemaVersion();
    if (version > latest) {
      throw StoreFault("the store is at schema version " + std::to_string(version) +
                       ", newer than this board knows (" + std::to_string(latest) +
                       "): run a newer ringwake-board");
    }
    // A new store starts at v = 0, runs steps()[0] and ends at version 1; a store already at the
    // latest version runs nothing.
    for (int v = version; v < latest; ++v) {
      const Step& step = steps()[static_cast<size_t>(v)];
      for (const char* statement : postgres ? step.postgres : step.sqlite) c.exec(statement);
    }
    if (version < latest) {
      c.exec("UPDATE board_schema SET version = ?", {SqlValue(int64_t{latest})});
    }
    c.commit();
    return latest;
  } catch (...) {
    // Both databases undo table creation with the transaction, so a step that fails halfway leaves
    // the store at its old version. On PostgreSQL the advisory lock goes with it.
    c.rollback();
    throw;
  }
}

}  // namespace rw::board
