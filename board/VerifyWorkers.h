// VerifyWorkers: the server's validation. Each of N threads keeps one worker process (the
// board's program in its worker mode, one engine each, see WorkerPipe.h) and feeds it the
// queue: claim a run from the store, send its file, record the verdict, next. The worker
// replays; the thread only waits, so a run that crashes or hangs its replay costs that
// worker, never the server: the worker is killed and started again, and the run is
// claimed again, at most `attempts` times before it is judged invalid.
//
// Runs are taken from the store, not from memory, so runs queued before a restart, or by
// another server on the same database, are validated the same way; a submission only
// wakes an idle thread sooner.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rw::board {

class Store;

struct WorkerSettings {
  std::string program;  // started as `program --worker`
  int workers = 1;
  std::chrono::milliseconds runDeadline{30'000};  // a replay past this is stopped
  std::chrono::milliseconds lease{60'000};        // a claimed run's, longer than a replay
  std::chrono::milliseconds poll{1'000};          // an idle thread looks at the queue again
  int attempts = 3;
};

class VerifyWorkers {
 public:
  VerifyWorkers(Store& store, WorkerSettings settings);
  ~VerifyWorkers();
  VerifyWorkers(const VerifyWorkers&) = delete;
  VerifyWorkers& operator=(const VerifyWorkers&) = delete;

  void start();
  // Stops every thread and worker; a run being replayed is given back to the queue.
  void stop();
  // A run was queued: an idle thread looks now.
  void wake();

  // The worker processes running now (for tests that kill one mid-replay).
  std::vector<pid_t> workerPids() const;
  int64_t judged() const { return judged_.load(); }

 private:
  struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
  };
  void serve(size_t index);
  bool launch(Worker& worker);
  void end(Worker& worker);
  void idle();

  Store& store_;
  WorkerSettings settings_;
  std::vector<std::thread> threads_;
  std::vector<Worker> workers_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::atomic<bool> stopping_{false};
  int stopPipe_[2] = {-1, -1};
  std::atomic<int64_t> judged_{0};
};

}  // namespace rw::board
