/*
 * Carries messages between the server and a worker as a four-byte length, lowest byte first,
 * followed by that many bytes. The worker speaks first, with its readiness as JSON, then gives one
 * answer per file in the order received. The server's reads end at a deadline or when its stop
 * pipe becomes readable; the worker waits without limit until its input closes.
 */
#include "board/WorkerPipe.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <nlohmann/json.hpp>

namespace rw::board {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe may take only part of the data, so this goes on from where the last write ended.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// On false, bytes already read are lost and the stream is out of step, so the caller cannot go on
// with this pipe.
bool readAll(int fd, char* data, size_t size, Clock::time_point deadline, int stopFd) {
  while (size > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Worked out anew each round, so the deadline covers the whole read and a slow trickle of
    // bytes cannot extend it.
    if (left <= 0) return false;
    std::array<pollfd, 2> polls{{{fd, POLLIN, 0}, {stopFd, POLLIN, 0}}};
    // Waits in steps of at most a minute; the loop checks the deadline again.
    const int wait = static_cast<int>(std::min<int64_t>(left, 60'000));
    const int n = ::poll(polls.data(), stopFd >= 0 ? 2 : 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) continue;
    // A stop wins even when data is ready too.
    if (stopFd >= 0 && polls[1].revents) return false;
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool writeMessage(int fd, std::string_view bytes) {
  if (bytes.size() > kMaxWorkerMessage) return false;
  const auto size = static_cast<uint32_t>(bytes.size());
  // A size of 70,000 (0x11170) goes out as the bytes 70 11 01 00 in hex.
  const std::array<char, 4> head = {
      static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
      static_cast<char>((size >> 16) & 0xff), static_cast<char>((size >> 24) & 0xff)};
  return writeAll(fd, head.data(), head.size()) && writeAll(fd, bytes.data(), bytes.size());
}

std::optional<std::string> readMessage(int fd, Clock::time_point deadline, int stopFd) {
  std::array<char, 4> head{};
  if (!readAll(fd, head.data(), head.size(), deadline, stopFd)) return std::nullopt;
  // Each byte passes through unsigned char because a signed char of 0x80 or more would spread its
  // sign over the higher bytes.
  const uint32_t size = static_cast<uint32_t>(static_cast<unsigned char>(head[0])) |
                        static_cast<uint32_t>(static_cast<unsigned char>(head[1])) << 8 |
                        static_cast<uint32_t>(static_cast<unsigned char>(head[2])) << 16 |
                        static_cast<uint32_t>(static_cast<unsigned char>(head[3])) << 24;
  // Checked before the allocation, so a garbled length cannot ask for gigabytes.
  if (size > kMaxWorkerMessage) return std::nullopt;
  std::string bytes(size, '\0');
  if (!readAll(fd, bytes.data(), size, deadline, stopFd)) return std::nullopt;
  return bytes;
}

int serveAsWorker(const std::function<std::string()>& prepare,
                  const std::function<std::string(std::string_view file)>& verify) {
  // A worker outlives no server: when the thread that started it ends, so does it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the request above took effect, in which case no signal would
  // come.
  if (::getppid() == 1) return 0;
  // Answers keep the original stdout, while descriptor 1 now leads to stderr, so anything prepare
  // or verify prints cannot land between messages.
  const int answers = ::dup(STDOUT_FILENO);
  if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
  const std::string problem = prepare();
  const nlohmann::json ready = problem.empty()
                                   ? nlohmann::json{{"ready", true}}
                                   : nlohmann::json{{"ready", false}, {"reason", problem}};
  if (!writeMessage(answers, ready.dump()) || !problem.empty()) return 2;
  const auto never = Clock::time_point::max();
  while (auto file = readMessage(STDIN_FILENO, never)) {
    if (!writeMessage(answers, verify(*file))) return 1;
  }
  return 0;
}

// An empty result means ready; any other text is the reason it is not.
std::string workerReadiness(const std::optional<std::string>& message) {
  if (!message) return "the worker ended or said nothing";
  // With exceptions off, bad JSON gives a discarded value, which the object check below turns
  // away.
  const auto json = nlohmann::json::parse(*message, nullptr, false);
  if (!json.is_object() || !json.contains("ready"))
    return "the worker's first words were not its readiness";
  if (json["ready"] == true) return {};
  return json.value("reason", std::string("the worker is not ready"));
}

}  // namespace rw::board
