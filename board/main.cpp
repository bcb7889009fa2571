// ringwake-board: the world board's server (see board/BoardServer.h and docs/board.md).
// Started as `ringwake-board --worker` it is one of the server's validation workers.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "board/BoardOptions.h"
#include "board/WorkerPipe.h"
#include "board/WorkerReplay.h"

namespace {

// The link names the binary that is running, whatever the command line or working directory was.
// It becomes the program that workers are started from; a failed read gives an empty path.
std::string thisProgram() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rw::board;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--worker")
    return serveAsWorker(prepareReplays, replayRunFile);
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(boardUsage().c_str(), stdout);
      return 0;
    }
  }
  auto parsed = parseBoardOptions(args);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ringwake-board: %s\n", problem->c_str());
    return 2;
  }
  BoardConfig config = std::get<BoardConfig>(std::move(parsed));
  config.workers.program = thisProgram();
  config.readHeader = readRunHeader;
  config.courses = boardCourseCount();
  // Drops the 7 characters of the prefix: sqlite:data/board.db needs the folder data, while
  // sqlite:board.db has no parent and creates nothing.
  if (config.store.rfind("sqlite:", 0) == 0) {
    const auto folder = std::filesystem::path(config.store.substr(7)).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  }

  // Every thread leaves SIGINT and SIGTERM to the one that waits for them below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit this mask, so it has to be set before the server is built or the serving
  // thread starts; a stop signal then stays pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    BoardServer server(config);
    if (!server.bind()) {
      std::fprintf(stderr, "ringwake-board: cannot listen on %s:%d\n", config.host.c_str(),
                   config.port);
      return 1;
    }
    // An IPv6 host needs brackets to keep its colons apart from the port's: ::1 with port 8080
    // prints as [::1]:8080.
    const bool v6 = config.host.find(':') != std::string::npos;
    std::printf("{\"listening\": \"%s%s%s:%d\", \"store\": \"%s\", \"workers\": %d}\n",
                v6 ? "[" : "", config.host.c_str(), v6 ? "]" : "", server.port(),
                server.store().dialect() == SqlDialect::Sqlite ? "sqlite" : "postgresql",
                config.workers.workers);
    // Standard output is block-buffered into a pipe, so without the flush a parent process would
    // wait for this line.
    std::fflush(stdout);
    std::thread serving([&] {
      server.serve();
      ::kill(::getpid(), SIGTERM);  // the server stopped by itself: end the wait below
    });
    int received = 0;
    sigwait(&stopSignals, &received);
    // Runs for an outside signal and for the thread's own SIGTERM alike. The join must end before
    // server goes out of scope, as the thread uses it.
    server.stop();
    serving.join();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ringwake-board: %s\n", e.what());
    return 1;
  }
  return 0;
}
