// The PostgreSQL side of Sql.h, on libpqxx: one server connection per SqlConnection, each
// store operation one transaction, every value a parameter of PostgreSQL's own
// parameterised execution ($1, $2, ... in place of the store's `?`).
#include <pqxx/pqxx>

#include "board/Sql.h"

namespace rw::board {
namespace {

constexpr pqxx::oid kByteaType = 17;

// The store's statements mark values with `?`; PostgreSQL numbers them.
std::string numberPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 1;
  bool quoted = false;
  for (const char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) {
      out += '$';
      out += std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

std::string hexBytea(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\\x";
  out.reserve(2 + bytes.size() * 2);
  for (const unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// SQLSTATE classes that mean the server cannot serve now: the connection (08), its
// resources (53), an administrator's shutdown (57P), a serialisation failure or deadlock
// (40001, 40P01: the transaction may simply be tried again).
bool serverUnavailable(const std::string& state) {
  return state.rfind("08", 0) == 0 || state.rfind("53", 0) == 0 || state.rfind("57P", 0) == 0 ||
         state == "40001" || state == "40P01";
}

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& address) {
    try {
      connection_ = std::make_unique<pqxx::connection>(address);
    } catch (const std::exception& e) {
      throw StoreDown(std::string("cannot reach PostgreSQL: ") + e.what());
    }
  }

  ~PostgresConnection() override {
    // An open transaction is rolled back by its destructor; nothing may throw from here.
    try {
      transaction_.reset();
    } catch (...) {
    }
  }

  SqlDialect dialect() const override { return SqlDialect::Postgres; }

  // A read sees one snapshot throughout (a board's rank and its entries agree); a write
  // runs at PostgreSQL's default isolation, its rows locked where the store asks.
  void begin(bool write) override {
    guard([&] {
      if (write) {
        transaction_ = std::make_unique<pqxx::work>(*connection_);
      } else {
        transaction_ = std::make_unique<pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>>(
            *connection_);
      }
    });
  }

  void commit() override {
    guard([&] {
      if (transaction_) transaction_->commit();
    });
    transaction_.reset();
  }

  void rollback() override {
    try {
      if (transaction_) transaction_->abort();
    } catch (...) {
      broken_ = true;
    }
    transaction_.reset();
  }

  SqlRows exec(std::string_view sql, const std::vector<SqlValue>& params) override {
    std::vector<std::string> storage;
    storage.reserve(params.size());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) {
      if (const auto* number = std::get_if<int64_t>(&param)) {
        storage.push_back(std::to_string(*number));
      } else if (const auto* text = std::get_if<std::string>(&param)) {
        storage.push_back(*text);
      } else if (const auto* blob = std::get_if<SqlBlob>(&param)) {
        storage.push_back(hexBytea(blob->bytes));
      } else {
        values.push_back(nullptr);
        continue;
      }
      values.push_back(storage.back().c_str());
    }
    SqlRows rows;
    guard([&] {
      std::unique_ptr<pqxx::nontransaction> single;
      pqxx::transaction_base* on = transaction_.get();
      if (!on) {
        single = std::make_unique<pqxx::nontransaction>(*connection_);
        on = single.get();
      }
      const pqxx::result result =
          on->exec_params(numberPlaceholders(sql), pqxx::prepare::make_dynamic_params(values));
      for (const auto& source : result) {
        SqlRows::Row row(source.size());
        for (pqxx::row::size_type c = 0; c < source.size(); ++c) {
          const pqxx::field field = source[c];
          if (field.is_null()) continue;
          row[static_cast<size_t>(c)] =
              field.type() == kByteaType ? pqxx::binarystring(field).str() : field.c_str();
        }
        rows.add(std::move(row));
      }
    });
    return rows;
  }

  bool usable() const override { return !broken_ && connection_->is_open(); }

 private:
  template <class F>
  void guard(F&& f) {
    try {
      f();
    } catch (const pqxx::broken_connection& e) {
      broken_ = true;
      transaction_.reset();
      throw StoreDown(std::string("PostgreSQL connection lost: ") + e.what());
    } catch (const pqxx::sql_error& e) {
      if (serverUnavailable(e.sqlstate())) throw StoreDown(std::string("PostgreSQL: ") + e.what());
      if (e.sqlstate() == "23505") throw StoreConflict(std::string("PostgreSQL: ") + e.what());
      throw StoreFault(std::string("PostgreSQL: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
      broken_ = true;
      throw StoreDown(std::string("PostgreSQL commit in doubt: ") + e.what());
    } catch (const pqxx::failure& e) {
      broken_ = true;
      throw StoreDown(std::string("PostgreSQL: ") + e.what());
    }
  }

  std::unique_ptr<pqxx::connection> connection_;
  std::unique_ptr<pqxx::transaction_base> transaction_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<SqlConnection> connectPostgres(const std::string& address) {
  return std::make_unique<PostgresConnection>(address);
}

}  // namespace rw::board
