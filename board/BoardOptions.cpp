/*
 * Turns the server's command line into a BoardConfig, or into a text to show instead. Arguments
 * are read in pairs of flag and value over a config that starts from its defaults, and each value
 * is checked before it is stored. The first problem ends the parsing, so a caller gets either a
 * whole config or one message. A flag given twice keeps its last value.
 */
#include "board/BoardOptions.h"

#include <charconv>
#include <optional>
#include <thread>

namespace rw::board {
namespace {

// Accepts only a whole decimal number within low and high, both included. Parsing must reach the
// end of the text, so "20x", " 20" and "+20" are refused, and a number too large for 64 bits comes
// back as an error rather than wrapped.
std::optional<int64_t> number(const std::string& text, int64_t low, int64_t high) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// "HOST:PORT", "[IPv6]:PORT" or ":PORT" (the loopback).
bool parseListen(const std::string& text, BoardConfig& config) {
  // The last colon splits the text, since an IPv6 host holds colons of its own: "[::1]:8080" gives
  // "[::1]" and "8080".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  // The port is checked before config is touched, so a refused text leaves host and port as they
  // were.
  const auto port = number(text.substr(colon + 1), 0, 65535);
  if (!port) return false;
  config.host = host.empty() ? "127.0.0.1" : host;
  config.port = static_cast<int>(*port);
  return true;
}

}  // namespace

// The defaults and limits quoted here are plain text, not read from the config: change them
// together with the values they describe.
std::string boardUsage() {
  return R"(ringwake-board: the world board's server.
  --listen HOST:PORT        address to serve (default 127.0.0.1:8080; port 0 picks a free one)
  --db sqlite:PATH | postgresql://...
                            the store (default sqlite:ringwake-board.db)
  --web DIR                 also serve the web build's files from DIR
  --workers N               validation worker processes (default: the machine's cores)
  --max-body BYTES          largest request body, a run file (default 131072)
  --runs-per-minute N       runs one player may send a minute (default 10)
  --requests-per-second N   requests one address may make a second (default 20)
  --queue-max N             runs waiting for validation before 503 (default 1000)
  --max-connections N       connections served at once (default 256)
  --connection-seconds S    longest life of one connection (default 30)
  --replay-seconds S        longest a replay may take before its worker is stopped; a run
                            claimed by a server that died is claimed again after twice that
                            (default 30)
)";
}

// The string alternative carries the help text as well as errors, so the type alone does not tell
// a caller which of the two it got.
std::variant<BoardConfig, std::string> parseBoardOptions(const std::vector<std::string>& args) {
  BoardConfig config;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. It is set
  // before the loop so that --workers can replace it, even with 0.
  config.workers.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Help takes no value, so it is tested before the check that one follows.
    if (flag == "--help" || flag == "-h") return boardUsage();
    if (i + 1 >= args.size()) return flag + " needs a value (see --help)";
    const std::string& value = args[++i];
    // Puts the flag and its value before the reason, as in "--workers x: not a number of workers
    // from 0 to 1024".
    const auto bad = [&](const std::string& what) { return flag + " " + value + ": " + what; };
    if (flag == "--listen") {
      if (!parseListen(value, config)) return bad("not HOST:PORT");
    } else if (flag == "--db") {
      config.store = value;
    } else if (flag == "--web") {
      config.web = value;
    } else if (flag == "--workers") {
      const auto n = number(value, 0, 1024);
      if (!n) return bad("not a number of workers from 0 to 1024");
      config.workers.workers = static_cast<int>(*n);
    } else if (flag == "--max-body") {
      const auto n = number(value, 1024, 16 * 1024 * 1024);
      if (!n) return bad("not a size from 1024 to 16777216 bytes");
      config.limits.maxBody = static_cast<size_t>(*n);
    } else if (flag == "--runs-per-minute") {
      const auto n = number(value, 1, 100'000);
      if (!n) return bad("not a number from 1 to 100000");
      config.limits.runsPerMinute = static_cast<int>(*n);
    } else if (flag == "--requests-per-second") {
      const auto n = number(value, 1, 1'000'000);
      if (!n) return bad("not a number from 1 to 1000000");
      config.limits.requestsPerSecond = static_cast<double>(*n);
    } else if (flag == "--queue-max") {
      const auto n = number(value, 1, 100'000'000);
      if (!n) return bad("not a number from 1 to 100000000");
      config.limits.queueMax = *n;
    } else if (flag == "--max-connections") {
      const auto n = number(value, 1, 10'000);
      if (!n) return bad("not a number from 1 to 10000");
      config.limits.connections.maxConnections = static_cast<int>(*n);
    } else if (flag == "--connection-seconds") {
      const auto n = number(value, 1, 3600);
      if (!n) return bad("not a number of seconds from 1 to 3600");
      config.limits.connections.connectionTime = std::chrono::seconds(*n);
    } else if (flag == "--replay-seconds") {
      const auto n = number(value, 1, 3600);
      if (!n) return bad("not a number of seconds from 1 to 3600");
      config.workers.runDeadline = std::chrono::seconds(*n);
      // The lease follows the deadline, so 45 s gives 90 s. Were it shorter than the deadline, a
      // run could be claimed again while its first replay was still within its time.
      config.workers.lease = 2 * config.workers.runDeadline;
    } else {
      return "unknown option " + flag + " (see --help)";
    }
  }
  return config;
}

}  // namespace rw::board
