/*
 * Each thread here owns one slot of workers_ and moves runs from the store's queue through that
 * slot's child process: claim, write the file to its stdin, read the answer, then finish or
 * release the run. mutex_ guards the slots, which workerPids reads from outside, and woken_. A
 * stop reaches threads two ways: wake_ rouses those that wait, and the stop pipe interrupts those
 * reading from a worker.
 */
#include "board/VerifyWorkers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "board/RunVerdict.h"
#include "board/Store.h"
#include "board/WorkerPipe.h"

extern char** environ;

namespace rw::board {
namespace {

// Between attempts to start a worker that would not start.
constexpr auto kRelaunchWait = std::chrono::seconds(5);

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Resets the descriptor to -1, so a second call does nothing and cannot close a number since given
// to another open file.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

VerifyWorkers::VerifyWorkers(Store& store, WorkerSettings settings)
    : store_(store), settings_(std::move(settings)) {}

VerifyWorkers::~VerifyWorkers() { stop(); }

void VerifyWorkers::start() {
  // A non-empty threads_ marks the server as running, so a second start does nothing; stop clears
  // it.
  if (!threads_.empty()) return;
  // A worker that dies while the server writes to it must not take the server along.
  std::signal(SIGPIPE, SIG_IGN);
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the workers");
  stopping_ = false;
  // The slots are sized before the first thread starts, because each thread keeps a reference into
  // the vector and a resize would leave it dangling.
  workers_.assign(static_cast<size_t>(std::max(0, settings_.workers)), Worker{});
  for (size_t i = 0; i < workers_.size(); ++i) threads_.emplace_back([this, i] { serve(i); });
}

void VerifyWorkers::stop() {
  if (threads_.empty()) return;
  // Set before either wake-up, so a roused thread already sees it. The byte written next is never
  // read, so the pipe stays readable for every thread that polls it.
  stopping_ = true;
  (void)!::write(stopPipe_[1], "x", 1);
  {
    // Taking the lock closes the gap between a waiter's check and its sleep, in which the notify
    // would be lost.
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  // Closed only after the joins, since the threads poll this end until they finish.
  closeFd(stopPipe_[0]);
  closeFd(stopPipe_[1]);
}

void VerifyWorkers::wake() {
  {
    std::lock_guard lock(mutex_);
    // Remembered in the flag, so a wake that finds no thread waiting makes the next idle() return
    // at once.
    woken_ = true;
  }
  wake_.notify_one();
}

std::vector<pid_t> VerifyWorkers::workerPids() const {
  std::lock_guard lock(mutex_);
  std::vector<pid_t> pids;
  for (const auto& w : workers_) {
    if (w.pid > 0) pids.push_back(w.pid);
  }
  return pids;
}

bool VerifyWorkers::launch(Worker& worker) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of workers spawned by other threads; a stray copy of the
  // write end would hide the end of input from this worker. The copies dup2 makes in the child
  // lose the flag and stay open.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string program = settings_.program, mode = "--worker";
  char* argv[] = {program.data(), mode.data(), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (failed) {
    ::close(in[1]);
    ::close(out[0]);
    std::fprintf(stderr, "ringwake-board: cannot start a worker (%s)\n", program.c_str());
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    // Filled before the readiness wait, so end() can kill a worker that fails it.
    worker = Worker{pid, in[1], out[0]};
  }
  // A worker that cannot replay (the game's data missing, say) never gets a run: the runs
  // wait in the queue for one that can, instead of being judged by a broken one.
  const auto deadline = std::chrono::steady_clock::now() + settings_.runDeadline;
  const std::string problem =
      workerReadiness(readMessage(worker.fromWorker, deadline, stopPipe_[0]));
  if (!problem.empty()) {
    if (!stopping_)
      std::fprintf(stderr, "ringwake-board: a worker could not start: %s\n", problem.c_str());
    end(worker);
    return false;
  }
  return true;
}

// Empties the slot under the lock, then kills and reaps outside it: workerPids never lists a
// reaped pid, nor waits for the reaping.
void VerifyWorkers::end(Worker& worker) {
  Worker gone;
  {
    std::lock_guard lock(mutex_);
    gone = worker;
    worker = Worker{};
  }
  // An empty slot holds -1, and kill with -1 would signal every process it may reach.
  if (gone.pid <= 0) return;
  closeFd(gone.toWorker);
  closeFd(gone.fromWorker);
  ::kill(gone.pid, SIGKILL);
  int status = 0;
  while (::waitpid(gone.pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void VerifyWorkers::idle() {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, settings_.poll, [this] { return woken_ || stopping_.load(); });
  woken_ = false;
}

void VerifyWorkers::serve(size_t index) {
  Worker& worker = workers_[index];
  while (!stopping_) {
    if (worker.pid <= 0 && !launch(worker)) {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kRelaunchWait, [this] { return stopping_.load(); });
      continue;
    }
    std::optional<Job> job;
    try {
      job = store_.claimJob(nowMs(), settings_.lease.count());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ringwake-board: the queue cannot be read: %s\n", e.what());
    }
    // A claim that threw also arrives here, so a failing store is retried at the polling pace.
    if (!job) {
      idle();
      continue;
    }
    std::optional<RunVerdict> verdict;
    if (writeMessage(worker.toWorker, job->file)) {
      const auto deadline = std::chrono::steady_clock::now() + settings_.runDeadline;
      if (auto line = readMessage(worker.fromWorker, deadline, stopPipe_[0])) {
        verdict = parseVerdict(*line);
      }
    }
    try {
      if (verdict) {
        store_.finishJob(job->run, *verdict, nowMs());
        ++judged_;
        continue;
      }
      // Without a verdict the worker is dropped even if alive: a late answer left in its pipe
      // would be read as the next run's.
      end(worker);
      // Checked before the attempts, so a run cut off by a stop is not judged. Otherwise, with
      // attempts = 3, failed claims 1 and 2 release the run and the third finishes it.
      if (stopping_) {
        store_.releaseJob(job->run);
      } else if (job->attempts >= settings_.attempts) {
        store_.finishJob(job->run,
                         unreplayable("the run could not be replayed: its replay crashed or "
                                      "did not finish"),
                         nowMs());
        ++judged_;
      } else {
        store_.releaseJob(job->run);
      }
    } catch (const std::exception& e) {
      // The claim's lease runs out and the run is taken again.
      std::fprintf(stderr, "ringwake-board: a verdict could not be stored: %s\n", e.what());
    }
  }
  end(worker);
}

}  // namespace rw::board
