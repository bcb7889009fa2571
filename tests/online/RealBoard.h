// RealBoard: the world board's own server, in the test's process on a free loopback port
// with its SQLite store in a scratch folder, no validation workers; judgedRun puts a run on
// its board as the workers would leave it once they had replayed it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "board/BoardServer.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::test {

class RealBoard : public testing::Test {
 protected:
  void SetUp() override {
    board::BoardConfig config;
    config.port = 0;
    config.store = "sqlite:" + (store / "board.db").string();
    config.workers.workers = 0;
    config.readHeader = [](std::string_view) {
      return std::variant<board::RunHeader, board::RunRefusal>(board::RunRefusal{});
    };
    server = std::make_unique<board::BoardServer>(std::move(config));
    ASSERT_TRUE(server->bind());
    serving = std::thread([this] { server->serve(); });
    origin = "http://127.0.0.1:" + std::to_string(server->port());
  }
  void TearDown() override {
    if (server) server->stop();
    if (serving.joinable()) serving.join();
  }

  rw::reliability::ScratchDir store, dir;
  std::unique_ptr<board::BoardServer> server;
  std::thread serving;
  std::string origin;
};

// Puts a judged run of `player` on the board, as the board's workers would leave it; its
// file is `file`, or bytes that only name it.
inline void judgedRun(board::Store& store, int64_t player, int course, int64_t ms,
                      std::string file = {}) {
  const int64_t now = static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
  const board::Submitted s = store.submitRun(
      {player, course, ms,
       file.empty() ? "run of " + std::to_string(player) + " " + std::to_string(ms) : file, ""},
      {now, 1000, 1000});
  ASSERT_EQ(s.outcome, board::Submitted::Outcome::Queued);
  const auto job = store.claimJob(now, 60'000);
  ASSERT_TRUE(job);
  board::RunVerdict v;
  v.valid = true;
  v.course = course;
  v.claimedMs = ms;
  v.timeMs = ms;
  v.rings = 5;
  v.splits = "[]";
  store.finishJob(job->run, v, now);
}

}  // namespace rw::test
