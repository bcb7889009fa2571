// Sql: the little the board's store needs of a database connection, over SQLite and over
// PostgreSQL, so the store's statements and rules are written once for both.
//
// Statements are the store's own constant text with `?` for every value; values always
// travel as bound parameters (sqlite3_bind_*, PostgreSQL's parameterised execution), never
// inside the statement's text. A connection that fails (file unreadable, server gone)
// throws StoreDown, which the API answers with 503; anything the store asks for that the
// database refuses throws StoreFault, a fault of the store's own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rw::board {

// The store cannot be reached or cannot write now; worth retrying later.
class StoreDown : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database refused a statement for a reason retrying will not mend.
class StoreFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement broke a unique rule (two transactions took one name at once).
class StoreConflict : public StoreFault {
 public:
  using StoreFault::StoreFault;
};

// Bytes kept as they are (a run file), as opposed to text.
struct SqlBlob {
  std::string bytes;
};

using SqlValue = std::variant<std::monostate, int64_t, std::string, SqlBlob>;

// A result: rows of cells, each null or its value as the database's text (blobs as their
// bytes), read through the typed accessors.
class SqlRows {
 public:
  using Row = std::vector<std::optional<std::string>>;

  void add(Row row) { rows_.push_back(std::move(row)); }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

  bool isNull(size_t row, size_t column) const;
  int64_t integer(size_t row, size_t column) const;          // 0 for null
  const std::string& text(size_t row, size_t column) const;  // empty for null

 private:
  std::vector<Row> rows_;
};

enum class SqlDialect { Sqlite, Postgres };

// One connection. Used by one thread at a time (the store's pool hands them out).
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  // `write` takes the write lock at once where the database has one (SQLite), so two
  // writers never deadlock on upgrading a read.
  virtual void begin(bool write) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual SqlRows exec(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // False once the connection is known to be broken: the pool drops it.
  virtual bool usable() const = 0;
};

// A connection to the SQLite file at `path` (created with its folder's permissions).
std::unique_ptr<SqlConnection> connectSqlite(const std::string& path);
// A connection to PostgreSQL from a libpq connection string or postgresql:// address.
std::unique_ptr<SqlConnection> connectPostgres(const std::string& address);

}  // namespace rw::board
