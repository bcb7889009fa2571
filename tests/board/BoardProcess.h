// BoardProcess: the real ringwake-board program run by a test, as an operator would run
// it: started with its options, its address read from the line it prints, stopped with
// SIGTERM or killed outright with SIGKILL. Its standard error goes to a log file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rw::test {

class BoardProcess {
 public:
  // Starts `ringwake-board args...` and waits (up to a minute) for its listening line;
  // throws std::runtime_error with the log's end when it does not come.
  BoardProcess(const std::vector<std::string>& args, const std::filesystem::path& log);
  ~BoardProcess();
  BoardProcess(const BoardProcess&) = delete;
  BoardProcess& operator=(const BoardProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // SIGKILL: no chance to finish anything.
  void kill9();
  // SIGTERM and wait; the exit status (-1 if it had to be killed after 30 s).
  int stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace rw::test
