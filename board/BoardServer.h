// BoardServer: the world board as one object: the store, the HTTP API (board/BoardApi.cpp
// has its routes), the web build's files and the validation workers, with the limits
// every public server needs. `ringwake-board` is this object and a command line; the
// tests start it in their own process on a free loopback port.
//
// The server keeps no state of its own that matters beyond its process (the requests-per-
// address counts aside), so several can serve one PostgreSQL database side by side.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "board/AddressRate.h"
#include "board/BoardHttp.h"
#include "board/Store.h"
#include "board/VerifyWorkers.h"
#include "board/WebFiles.h"

namespace rw::board {

// What the server reads from a run file's header before it queues the run.
struct RunHeader {
  int course = 0;
  int64_t claimedMs = 0;
  // What makes two files the same run, whatever else they claim (the inputs and what
  // they were played on); the store keeps its hash, and refuses a second player's copy.
  std::string identity;
};
// A run file refused at the door, before any replay: its status (400 for bytes that are
// no run file, 422 for a run that cannot count, such as one of another course version).
struct RunRefusal {
  int status = 422;
  std::string error;   // a short code, e.g. "other_course_version"
  std::string reason;  // for the player
};
using RunHeaderReader = std::function<std::variant<RunHeader, RunRefusal>(std::string_view file)>;

struct BoardLimits {
  size_t maxBody = 128 * 1024;    // bytes of any request body: a run file's own limit
  int runsPerMinute = 10;         // per player
  double requestsPerSecond = 20;  // per address, bursts of twice that
  int64_t queueMax = 1000;        // runs waiting for validation
  int queueRetrySeconds = 15;     // Retry-After when the queue is full
  ConnectionLimits connections;
};

struct BoardConfig {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port (BoardServer::port() tells which)
  std::string store = "sqlite:ringwake-board.db";
  int storeConnections = 16;
  std::optional<std::filesystem::path> web;
  WorkerSettings workers;
  BoardLimits limits;
  int courses = 10;  // courses 0 .. courses - 1 have boards, numbered as the game's levels
  RunHeaderReader readHeader;
};

class BoardServer {
 public:
  // Opens the store (migrating it) and the web folder; throws StoreDown, StoreFault or
  // std::runtime_error with the reason.
  explicit BoardServer(BoardConfig config);
  ~BoardServer();

  // Binds the address and starts the workers; false when the address cannot be bound.
  bool bind();
  int port() const { return port_; }
  // Serves until stop() (from another thread or a signal's).
  void serve();
  void stop();

  Store& store() { return *store_; }
  VerifyWorkers& workers() { return *workers_; }
  const BoardConfig& config() const { return config_; }

 private:
  void routes();

  BoardConfig config_;
  std::unique_ptr<Store> store_;
  std::optional<WebFiles> web_;
  std::unique_ptr<VerifyWorkers> workers_;
  AddressRate addressRate_;
  BoardHttp http_;
  int port_ = 0;
};

}  // namespace rw::board
