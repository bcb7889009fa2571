/*
 * Forks and runs the program with its standard output on a pipe, reads one line of JSON from it
 * and takes the port from there. Standard error is appended to the log, whose end goes into the
 * exception when the start fails. kill9() and stop() reap the child and set pid_ to -1, so a later
 * call, or the destructor's, finds nothing to do.
 */
#include "tests/board/BoardProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace rw::test {
namespace {

std::string tail(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

BoardProcess::BoardProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
  std::vector<std::string> all = {RINGWAKE_BOARD_EXE};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of `all`, which must stay unchanged until execv; the list
  // has to end in a null.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (err >= 0) ::close(err);
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  char c = 0;
  // The parent's write end is closed by now, so a child that exits early gives end of file here
  // rather than a minute's wait.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    if (::read(out[0], &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  ::close(out[0]);
  // With exceptions off, a cut or empty line parses to a discarded value, which is not an object.
  const auto json = nlohmann::json::parse(line, nullptr, false);
  if (!json.is_object() || !json.contains("listening")) {
    // The destructor does not run when a constructor throws, so the child is ended here.
    stop();
    throw std::runtime_error("ringwake-board did not start: " + line + "\n" + tail(log));
  }
  const std::string listening = json["listening"];
  // The port follows the last colon, so "[::1]:8080" gives 8080.
  port_ = std::stoi(listening.substr(listening.rfind(':') + 1));
}

BoardProcess::~BoardProcess() { stop(); }

void BoardProcess::kill9() {
  // A pid of 0 or -1 would make kill() signal a whole group of processes.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

int BoardProcess::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // 300 looks, 100 ms apart, make the 30 s.
  for (int i = 0; i < 300; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill9();
  return -1;
}

}  // namespace rw::test
