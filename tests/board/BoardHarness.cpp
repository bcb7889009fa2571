/*
 * Gives the board tests a new store, a config for it and a board server running on a thread of its
 * own in the test process. A test makes a store, builds a config from its address, may change it,
 * and starts the board, whose constructor returns only once a health request has been answered.
 * The helpers then make clients, players and key headers for talking to it over HTTP.
 */
#include "tests/board/BoardHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "board/WorkerReplay.h"

namespace rw::test {

std::string storeName(StoreKind kind) {
  return kind == StoreKind::Sqlite ? "sqlite" : "postgresql";
}

// Started on first use and then shared, so a run with only SQLite stores never starts it.
PgCluster& sharedCluster() {
  static PgCluster cluster;
  return cluster;
}

// The SQLite address is built from folder_, so folder_ must be initialised before address_.
FreshStore::FreshStore(StoreKind kind)
    : address_(kind == StoreKind::Sqlite ? "sqlite:" + (folder_ / "board.db").string()
                                         : sharedCluster().createDatabase()) {}

board::BoardConfig testConfig(const std::string& storeAddress) {
  board::BoardConfig config;
  config.host = "127.0.0.1";
  // Port 0 lets the system pick a free port, so clients have to ask port() for the real one.
  config.port = 0;
  config.store = storeAddress;
  config.storeConnections = 8;
  config.workers.workers = 0;
  config.workers.program = RINGWAKE_BOARD_EXE;
  config.readHeader = board::readRunHeader;
  config.courses = board::boardCourseCount();
  config.limits.requestsPerSecond = 100'000;
  config.limits.runsPerMinute = 1000;
  config.limits.connections.maxConnections = 64;
  return config;
}

RunningBoard::RunningBoard(board::BoardConfig config)
    : server_(std::make_unique<board::BoardServer>(std::move(config))) {
  if (!server_->bind()) throw std::runtime_error("the test board could not bind the loopback");
  serving_ = std::thread([this] { server_->serve(); });
  // serve() has begun accepting once a request is answered.
  for (int i = 0; i < 200; ++i) {
    auto c = client();
    if (c->Get("/healthz")) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the test board did not answer");
}

RunningBoard::~RunningBoard() {
  // Must come before the join, which waits for serve() to return.
  server_->stop();
  serving_.join();
}

std::unique_ptr<httplib::Client> RunningBoard::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port());
  c->set_connection_timeout(5);
  c->set_read_timeout(30);
  c->set_write_timeout(10);
  return c;
}

nlohmann::json body(const httplib::Result& result) {
  // No answer gives JSON null and unreadable text a discarded value, so neither throws here.
  if (!result) return nullptr;
  return nlohmann::json::parse(result->body, nullptr, false);
}

TestPlayer makePlayer(httplib::Client& client, const std::string& name) {
  const auto made =
      client.Post("/api/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
  if (!made || made->status != 201) {
    ADD_FAILURE() << "could not make player " << name << ": "
                  << (made ? made->body : httplib::to_string(made.error()));
    return {};
  }
  const auto json = body(made);
  return {json["player"].get<int64_t>(), json["key"].get<std::string>()};
}

httplib::Headers bearer(const std::string& key) { return {{"Authorization", "Bearer " + key}}; }

}  // namespace rw::test
