// WorkerPipe: how the board talks to its validation workers. A worker is the board's own
// program started as `ringwake-board --worker`: it sets up one engine and then replays run
// after run. Each message, either way, is a 4-byte little-endian length and that many
// bytes: the server sends a run file, the worker answers with the verifier's JSON line.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw::board {

// A message larger than this ends the exchange: no run file or verdict is near it.
inline constexpr uint32_t kMaxWorkerMessage = 4 * 1024 * 1024;

// Writes one message; false when the other end is gone.
bool writeMessage(int fd, std::string_view bytes);

// Reads one message, waiting at most until `deadline`; nothing on end of file, a
// message too large, a read error or the deadline. `stopFd`, when not -1, cuts the wait
// short as soon as it becomes readable.
std::optional<std::string> readMessage(int fd, std::chrono::steady_clock::time_point deadline,
                                       int stopFd = -1);

// The worker's side. `prepare` sets up what the replays need (empty when it could, else
// why not); the worker then says so, `{"ready": true}` or `{"ready": false, "reason":
// ...}`, and, ready, reads run files from standard input until it closes, answering each
// with `verify(file)`, a verifier's JSON line. Anything else that writes to standard
// output goes to standard error instead, so it cannot break the exchange. Returns the
// program's exit status.
int serveAsWorker(const std::function<std::string()>& prepare,
                  const std::function<std::string(std::string_view file)>& verify);

// The server's side of the first message: empty when the worker is ready, else why not.
std::string workerReadiness(const std::optional<std::string>& message);

}  // namespace rw::board
