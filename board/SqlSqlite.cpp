// The SQLite side of Sql.h: one sqlite3 handle per connection, statements prepared once
// and kept, the journal written ahead (WAL) and synced on every commit, so a run the API
// acknowledged is on disk even if the machine loses power the moment after.
#include <sqlite3.h>

#include <unordered_map>

#include "board/Sql.h"

namespace rw::board {
namespace {

// Codes that mean the store cannot be used now (locked past the wait, disk full or
// failing, file gone or not a database): the caller may retry later.
bool storeUnavailable(int code) {
  // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM: return true;
    default: return false;
  }
}

// Owns the handle and the statements prepared on it. Errors from SQLite leave through fail, which
// sorts them into the exceptions of Sql.h.
class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the handle, so the rule of one thread at a time
    // per connection is a real precondition here.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
      // A failed open usually still yields a handle, which holds the message and must be closed.
      // The text is copied first because closing frees it.
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreDown("cannot open the SQLite store " + path + ": " + why);
    }
    // Without extended codes a broken unique rule would arrive as plain SQLITE_CONSTRAINT, and
    // fail could not tell it from a failed CHECK.
    sqlite3_extended_result_codes(db_, 1);
    // Writers queue for the lock rather than failing at once; past five seconds the
    // store counts as busy and the API answers 503.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode = WAL", {});
    exec("PRAGMA synchronous = FULL", {});
    // SQLite keeps this setting per connection, so it is made on each one opened; without it the
    // REFERENCES clauses may go unchecked.
    exec("PRAGMA foreign_keys = ON", {});
  }

  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses to close a handle that still has some.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }

  void begin(bool write) override { exec(write ? "BEGIN IMMEDIATE" : "BEGIN", {}); }
  void commit() override { exec("COMMIT", {}); }
  void rollback() override {
    // SQLite ends a transaction by itself after some errors, and a ROLLBACK then would be an error
    // too. Calling sqlite3_exec directly keeps a failure here from throwing over the exception the
    // caller is handling.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  SqlRows exec(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = prepare(sql);
    // An earlier run that failed left through fail without a reset, so the kept statement may be
    // in mid-run. A reset keeps old bindings, hence the separate clearing.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) bind(statement, static_cast<int>(i + 1), params[i]);
    SqlRows rows;
    for (;;) {
      const int code = sqlite3_step(statement);
      if (code == SQLITE_DONE) break;
      if (code != SQLITE_ROW) fail(code);
      const int columns = sqlite3_column_count(statement);
      SqlRows::Row row(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // Nulls stay empty optionals. Numbers take the default branch, where SQLite turns 42 into
        // "42" for SqlRows::integer to parse back.
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL: break;
          case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
            // An empty blob comes back as a null pointer, which std::string must not be given. The
            // bytes are copied because the next step invalidates them.
            row[static_cast<size_t>(c)] = std::string(
                bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, c)));
            break;
          }
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row[static_cast<size_t>(c)] = std::string(
                text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, c)));
          }
        }
      }
      rows.add(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  bool usable() const override { return true; }

 private:
  sqlite3_stmt* prepare(std::string_view sql) {
    std::string key(sql);
    if (auto it = statements_.find(key); it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (code != SQLITE_OK) fail(code);
    // Reached after a successful prepare, so a refused text is not kept. The map now owns the
    // statement until the destructor.
    statements_.emplace(std::move(key), statement);
    return statement;
  }

  void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    int code = SQLITE_OK;
    if (const auto* number = std::get_if<int64_t>(&value)) {
      code = sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
      // caller's value. An empty string is bound as empty text, not as null.
      code = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    } else if (const auto* blob = std::get_if<SqlBlob>(&value)) {
      code = sqlite3_bind_blob64(statement, index, blob->bytes.data(), blob->bytes.size(),
                                 SQLITE_TRANSIENT);
    } else {
      code = sqlite3_bind_null(statement, index);
    }
    if (code != SQLITE_OK) fail(code);
  }

  [[noreturn]] void fail(int code) {
    const std::string why = std::string("SQLite: ") + sqlite3_errmsg(db_);
    if (storeUnavailable(code)) throw StoreDown(why);
    // These are full extended codes; a foreign key or CHECK failure matches neither and becomes a
    // plain StoreFault.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
      throw StoreConflict(why);
    }
    throw StoreFault(why);
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace rw::board
