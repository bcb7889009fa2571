// BoardHarness: the board's tests' common ground: a fresh store of either kind (an SQLite
// file in a scratch folder, or a new database on one real PostgreSQL cluster shared by the
// test program), a board server running in the test's process on a free loopback port,
// and a client for it.
#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "board/BoardServer.h"
#include "tests/board/PgCluster.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::test {

enum class StoreKind { Sqlite, Postgres };

// "sqlite" or "postgresql", for test names.
std::string storeName(StoreKind kind);

// The one cluster of this test program, started on first use and stopped at its exit.
PgCluster& sharedCluster();

// An empty store's address, and the folder it lives in for SQLite.
class FreshStore {
 public:
  explicit FreshStore(StoreKind kind);
  const std::string& address() const { return address_; }
  const reliability::ScratchDir& folder() const { return folder_; }

 private:
  reliability::ScratchDir folder_;
  std::string address_;
};

// A board configuration for tests: the store given, the loopback, a free port, no
// workers, and limits loose enough not to get in a test's way unless it sets them.
board::BoardConfig testConfig(const std::string& storeAddress);

class RunningBoard {
 public:
  explicit RunningBoard(board::BoardConfig config);
  ~RunningBoard();

  board::BoardServer& server() { return *server_; }
  int port() const { return server_->port(); }
  // A client with short time-outs, so a test that goes wrong fails rather than hangs.
  std::unique_ptr<httplib::Client> client() const;

 private:
  std::unique_ptr<board::BoardServer> server_;
  std::thread serving_;
};

// The body of a response as JSON (null when there is none or it is not JSON).
nlohmann::json body(const httplib::Result& result);

// Makes a player through the API; its id and key.
struct TestPlayer {
  int64_t id = 0;
  std::string key;
};
TestPlayer makePlayer(httplib::Client& client, const std::string& name);
httplib::Headers bearer(const std::string& key);

}  // namespace rw::test
