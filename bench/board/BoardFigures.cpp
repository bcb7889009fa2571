// The world board's load figures, measured on this machine over the loopback: the board's
// server (ringwake-board's, in a process of its own) serves a store filled beforehand,
// and this program is its clients, in bounded loops (each stops after a fixed time or
// count).
//
//   board_figures [--store sqlite|postgresql] [--entries N] [--seconds S]
//                 [--validate RUNS --workers W]
//
// Reads: board reads (GET /api/v1/courses/1/board?limit=10) per second and their
// latencies at 1, 16 and 128 concurrent clients, each on its own kept-alive connection,
// for S seconds each, on a course of N entries; then, one client, the cost of a read at
// the top, around the last entry and around the middle one, over HTTP and in the store.
// Validation (--validate): RUNS distinct runs the game records (the demo driver on every
// course, setting off after different waits), each sent by a player of its own to a
// server with W workers; the time from the first submission to the last verdict.
// Prints markdown table rows and the load average before and after.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardServer.h"
#include "board/Store.h"
#include "board/WorkerReplay.h"
#include "tests/board/PgCluster.h"
#include "tests/board/RunFiles.h"
#include "tests/reliability/ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using rw::board::SqlValue;

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

std::string processor() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

// N players with one valid run each on course 1, written straight into the store's tables
// in one transaction (the store's own path would spend a commit on each). Times spread
// over a minute with many equal, as a real board's would be.
void fill(const std::string& address, int entries) {
  auto c = address.rfind("sqlite:", 0) == 0 ? rw::board::connectSqlite(address.substr(7))
                                            : rw::board::connectPostgres(address);
  const bool postgres = c->dialect() == rw::board::SqlDialect::Postgres;
  const SqlValue n(int64_t{entries});
  c->begin(true);
  c->exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO players (name, skeleton, key_hash, created_ms) "
      "SELECT 'Racer' || i, 'racer' || i, 'hash' || i, 0 FROM n",
      {n});
  c->exec(std::string("INSERT INTO runs (player, course, claimed_ms, file, file_hash, "
                      "submitted_ms, status, time_ms, rings, splits) "
                      "SELECT id, 1, 30000 + (id * 7919) % 60000, ") +
          (postgres ? "decode('00', 'hex')" : "x'00'") +
          ", 'file' || id, 0, 'valid', 30000 + (id * 7919) % 60000, 10, '[]' FROM players");
  c->exec(
      "INSERT INTO bests (course, player, run, time_ms) "
      "SELECT course, player, id, time_ms FROM runs");
  c->exec("INSERT INTO course_totals (course, players) VALUES (1, ?)", {n});
  c->commit();
  // As autovacuum leaves a real board: statistics, and the pages marked all-visible so a
  // count can be answered from the index alone.
  if (postgres) c->exec("VACUUM ANALYZE");
}

struct Server {
  pid_t pid = -1;
  int port = 0;
};

// The board server in a process of its own (the same server ringwake-board runs), on a
// free loopback port, with the limits opened up so the figures measure the serving.
Server startServer(const std::string& address, int workers) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    rw::board::BoardConfig config;
    config.port = 0;
    config.store = address;
    config.workers.workers = workers;
    config.workers.program = RINGWAKE_BOARD_EXE;
    config.readHeader = rw::board::readRunHeader;
    config.limits.requestsPerSecond = 1e6;
    config.limits.runsPerMinute = 100'000;
    config.limits.connections.maxConnections = 512;
    rw::board::BoardServer server(config);
    if (!server.bind()) ::_exit(1);
    const std::string port = std::to_string(server.port()) + "\n";
    (void)!::write(out[1], port.data(), port.size());
    ::close(out[1]);
    std::thread serving([&] { server.serve(); });
    int received = 0;
    sigwait(&stop, &received);
    server.stop();
    serving.join();
    ::_exit(0);
  }
  ::close(out[1]);
  std::string line;
  char ch;
  while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
  ::close(out[0]);
  if (line.empty()) throw std::runtime_error("the server did not start");
  return {pid, std::stoi(line)};
}

void stopServer(Server& s) {
  ::kill(s.pid, SIGTERM);
  int status;
  ::waitpid(s.pid, &status, 0);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Load {
  double perSecond = 0, p50 = 0, p99 = 0;
  int64_t failed = 0;
};

// `clients` threads, each reading `path` on its own kept-alive connection until `seconds`
// pass or it has made `cap` requests.
Load hammer(int port, const std::string& path, int clients, double seconds, int cap) {
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int64_t> failed{0};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_read_timeout(10);
      auto& mine = latencies[static_cast<size_t>(i)];
      for (int n = 0; n < cap && Clock::now() < end; ++n) {
        const auto t0 = Clock::now();
        const auto r = client.Get(path);
        const auto t1 = Clock::now();
        if (!r || r->status != 200) {
          ++failed;
          continue;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  return {static_cast<double>(all.size()) / elapsed, percentile(all, 0.5), percentile(all, 0.99),
          failed.load()};
}

// The store's own cost of one board read, without HTTP: median and 99th percentile, ms.
std::pair<double, double> storeCost(rw::board::Store& store, std::optional<int64_t> around) {
  std::vector<double> times;
  for (int i = 0; i < 300; ++i) {
    const auto t0 = Clock::now();
    store.board(1, 10, around);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return {percentile(times, 0.5), percentile(times, 0.99)};
}

// Every file sent by its own player; seconds from the first submission to the last verdict.
double validate(int port, const std::vector<std::string>& files) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);
  std::vector<std::string> keys;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto r =
        client.Post("/api/v1/players", nlohmann::json{{"name", "Timer" + std::to_string(i)}}.dump(),
                    "application/json");
    if (!r || r->status != 201) throw std::runtime_error("no player");
    keys.push_back(nlohmann::json::parse(r->body)["key"]);
  }
  std::vector<int64_t> runs;
  const auto start = Clock::now();
  for (size_t i = 0; i < files.size(); ++i) {
    const auto r = client.Post("/api/v1/runs", {{"Authorization", "Bearer " + keys[i]}},
                               files[i], "application/octet-stream");
    if (!r || r->status != 202) throw std::runtime_error("not queued: " + (r ? r->body : ""));
    runs.push_back(nlohmann::json::parse(r->body)["run"]);
  }
  for (const int64_t run : runs) {
    for (int tries = 0; tries < 60'000; ++tries) {
      const auto r = client.Get("/api/v1/runs/" + std::to_string(run));
      if (r && nlohmann::json::parse(r->body)["status"] != "queued") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind = "sqlite";
  int entries = 100'000;
  double seconds = 5;
  int workers = 1;
  std::vector<std::string> runFiles;
  int validateRuns = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--store" && i + 1 < argc)
      kind = argv[++i];
    else if (a == "--entries" && i + 1 < argc)
      entries = std::stoi(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::stod(argv[++i]);
    else if (a == "--workers" && i + 1 < argc)
      workers = std::stoi(argv[++i]);
    else if (a == "--validate" && i + 1 < argc) validateRuns = std::stoi(argv[++i]);
    else {
      std::fprintf(stderr,
                   "usage: board_figures [--store sqlite|postgresql] [--entries N] "
                   "[--seconds S] [--validate RUNS --workers W]\n");
      return 2;
    }
  }
  std::printf("machine: %s, %u cores; load average before: %s\n", processor().c_str(),
              std::thread::hardware_concurrency(), loadAverage().c_str());

  for (int i = 0; i < validateRuns; ++i) {
    runFiles.push_back(rw::test::recordRun(i % 10, 3 * (i / 10), 0).file);
  }
  rw::reliability::ScratchDir folder;
  std::unique_ptr<rw::test::PgCluster> cluster;
  std::string address = "sqlite:" + (folder / "board.db").string();
  if (kind == "postgresql") {
    cluster = std::make_unique<rw::test::PgCluster>();
    address = cluster->createDatabase();
  }
  rw::board::Store::open(address, 1);  // the schema
  if (runFiles.empty()) fill(address, entries);
  Server server = startServer(address, runFiles.empty() ? 0 : workers);
  auto store = rw::board::Store::open(address, 2);
  if (!runFiles.empty()) {
    const double took = validate(server.port, runFiles);
    std::printf("| %s | %d worker(s) | %zu runs | %.2f s | %.2f runs/s | %.2f runs/s a worker |\n",
                kind.c_str(), workers, runFiles.size(), took,
                static_cast<double>(runFiles.size()) / took,
                static_cast<double>(runFiles.size()) / took / workers);
  } else {
    const std::string top = "/api/v1/courses/1/board?limit=10";
    std::printf("| store | entries | clients | reads/s | p50 ms | p99 ms | failed |\n");
    for (const int clients : {1, 16, 128}) {
      const Load l = hammer(server.port, top, clients, seconds, 1'000'000);
      std::printf("| %s | %d | %d | %.0f | %.3f | %.3f | %lld |\n", kind.c_str(), entries, clients,
                  l.perSecond, l.p50, l.p99, static_cast<long long>(l.failed));
    }
    std::printf(
        "| store | entries | read | HTTP p50 ms | HTTP p99 ms | store p50 ms | store p99 ms |\n");
    const std::pair<const char*, std::optional<int64_t>> reads[] = {
        {"top 10", std::nullopt}, {"around the middle", entries / 2}, {"around the last", 0}};
    for (const auto& [name, around] : reads) {
      std::optional<int64_t> player = around;
      if (player && *player == 0) {
        // The slowest player of all: the last entry on the board.
        auto c = address.rfind("sqlite:", 0) == 0 ? rw::board::connectSqlite(address.substr(7))
                                                  : rw::board::connectPostgres(address);
        player = c->exec(
                      "SELECT player FROM bests WHERE course = 1 ORDER BY time_ms DESC, run "
                      "DESC LIMIT 1")
                     .integer(0, 0);
      }
      const std::string path = top + (player ? "&around=" + std::to_string(*player) : "");
      const Load l = hammer(server.port, path, 1, seconds, 2000);
      const auto [s50, s99] = storeCost(*store, player);
      std::printf("| %s | %d | %s | %.3f | %.3f | %.3f | %.3f |\n", kind.c_str(), entries, name,
                  l.p50, l.p99, s50, s99);
    }
  }
  stopServer(server);
  std::printf("load average after: %s\n", loadAverage().c_str());
  return 0;
}
