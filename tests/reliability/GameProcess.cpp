/*
 * Starts the game as a child process with fork and execve, feeds it a script and turns its
 * standard output into JSON lines and its standard error into a log. runGame does this in one go,
 * with the script and both outputs in scratch files that are read once the child has ended.
 * GameSession keeps pipes to the child's standard input and output instead, so send, awaitGet and
 * finish can take turns with a running game. The environment and argument arrays are built before
 * the fork in both, as the child may do very little before exec.
 */
#include "tests/reliability/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/reliability/ScratchDir.h"

extern char** environ;

namespace rw::reliability {

namespace {

// A file that cannot be opened gives an empty string rather than an error.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with `overrides` ("NAME=value") replacing or adding entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  // The name keeps its '=', so "HOME=" never matches "HOMEPAGE=x". Without an '=', npos + 1 wraps
  // to 0 and the name is empty.
  auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& o : overrides) replaced = replaced || name(o) == name(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The pointers borrow from `strings`, which must outlive them unchanged. The closing null is how
// execve finds the end of the array.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> raw;
  for (const auto& s : strings) raw.push_back(const_cast<char*>(s.c_str()));
  raw.push_back(nullptr);
  return raw;
}

// Child side of the fork: only async-signal-safe calls until exec.
[[noreturn]] void execGame(const std::vector<char*>& argv, const std::vector<char*>& envp,
                           const std::string& out, const std::string& err) {
  // The output files are opened before chdir, so a relative path still means the caller's folder.
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY);
  // The parent sees a failed setup or exec as an ordinary exit with status 127.
  if (outFd < 0 || errFd < 0 || nullFd < 0 || ::chdir(RINGWAKE_SOURCE_DIR) != 0) ::_exit(127);
  ::dup2(nullFd, 0);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

std::vector<nlohmann::json> GameRun::gets() const {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines)
    if (l.is_object() && l.contains("values")) out.push_back(l["values"]);
  return out;
}

// The exact complement of gets(): a line that was not JSON lands here too, since its {"unparsed":
// ...} wrapper has no "values".
std::vector<nlohmann::json> GameRun::problems() const {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines)
    if (!l.is_object() || !l.contains("values")) out.push_back(l);
  return out;
}

std::string GameRun::describe() const {
  std::string text = "exit status " + std::to_string(exitStatus);
  if (signal != 0) text += ", killed by signal " + std::to_string(signal);
  for (const auto& p : problems()) text += "\n  output: " + p.dump();
  constexpr size_t kTail = 4000;
  // With 5000 bytes of log, the text starts at byte 1000.
  text += "\n  log tail:\n" + (log.size() > kTail ? log.substr(log.size() - kTail) : log);
  return text;
}

GameRun runGame(const std::vector<std::string>& args, const std::string& script,
                const std::vector<std::string>& env) {
  ScratchDir scratch;
  const auto scriptFile = scratch / "run.jsonl";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the child opens it.
  std::ofstream(scriptFile) << script;
  std::vector<std::string> argv = {RINGWAKE_GAME_EXE, "--headless", "--script",
                                   scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = (scratch / "stdout").string();
  const std::string err = (scratch / "stderr").string();

  const std::vector<std::string> environment = environmentWith(env);
  const std::vector<char*> argvPointers = pointersTo(argv);
  const std::vector<char*> envPointers = pointersTo(environment);
  GameRun run;
  const pid_t child = ::fork();
  if (child == 0) execGame(argvPointers, envPointers, out, err);
  int status = 0;
  // A failed fork must not reach waitpid, where a pid of -1 means any child.
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    run.log = "could not run " + argv[0];
    return run;
  }
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.log = slurp(err);
  std::istringstream lines(slurp(out));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // With exceptions off, bad JSON comes back as a discarded value, which is kept as text.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    run.lines.push_back(parsed.is_discarded() ? nlohmann::json{{"unparsed", line}} : parsed);
  }
  return run;
}

struct GameSession::Process {
  ScratchDir scratch;
  // Above 0 only while a game is running and not yet waited for; the other methods test it first.
  pid_t pid = -1;
  int script = -1;      // the game's standard input
  FILE* out = nullptr;  // its standard output
  GameRun run;
};

GameSession::GameSession(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : process_(std::make_unique<Process>()) {
  // A game that stops before reading all of its script must not take the test down with it.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> argv = {RINGWAKE_GAME_EXE, "--headless", "--script", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string err = (process_->scratch / "stderr").string();
  const std::vector<std::string> environment = environmentWith(env);
  const std::vector<char*> argvPointers = pointersTo(argv);
  const std::vector<char*> envPointers = pointersTo(environment);
  // Close-on-exec, so that a second session's game never holds this one's script open.
  int in[2], out[2];
  // Leaves pid at -1, so awaitGet gives null and finish an empty run.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  const pid_t child = ::fork();
  if (child == 0) {
    // The dup2 copies on 0, 1 and 2 do not inherit close-on-exec, so they outlast execve while the
    // original pipe ends close.
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errFd < 0 || ::chdir(RINGWAKE_SOURCE_DIR) != 0) ::_exit(127);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(errFd, 2);
    ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The child's ends are closed here by now: an open out[1] would keep getline from ever seeing
  // the end of the output.
  process_->pid = child;
  process_->script = in[1];
  process_->out = ::fdopen(out[0], "r");
}

GameSession::~GameSession() {
  // Waits for the game when the test left without calling finish.
  if (process_->pid > 0) finish();
}

void GameSession::send(const std::string& lines) {
  Process& p = *process_;
  const std::string text = lines.ends_with('\n') ? lines : lines + "\n";
  // A short or failed write closes the script for good, and later sends do nothing.
  if (p.script >= 0 &&
      ::write(p.script, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ::close(p.script);
    p.script = -1;
  }
}

nlohmann::json GameSession::awaitGet() {
  Process& p = *process_;
  if (p.pid <= 0) return nullptr;
  char* line = nullptr;
  size_t room = 0;
  nlohmann::json values;
  // getline reuses and grows one buffer, freed after the loop. Output after the `get` line stays
  // unread for the next call.
  while (::getline(&line, &room, p.out) > 0) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    p.run.lines.push_back(parsed.is_discarded() ? nlohmann::json{{"unparsed", line}} : parsed);
    if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("values")) {
      values = parsed["values"];
      break;
    }
  }
  std::free(line);
  return values;
}

GameRun GameSession::finish() {
  Process& p = *process_;
  if (p.pid <= 0) return p.run;
  // Closing the script gives the game its end of input. Its output is then drained before waitpid,
  // because a game blocked on a full pipe would never exit.
  if (p.script >= 0) ::close(p.script);
  p.script = -1;
  char* line = nullptr;
  size_t room = 0;
  while (::getline(&line, &room, p.out) > 0) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    p.run.lines.push_back(parsed.is_discarded() ? nlohmann::json{{"unparsed", line}} : parsed);
  }
  std::free(line);
  std::fclose(p.out);
  int status = 0;
  if (::waitpid(p.pid, &status, 0) == p.pid) {
    if (WIFEXITED(status)) p.run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) p.run.signal = WTERMSIG(status);
  }
  // A second finish, or the destructor, now finds nothing left to wait for.
  p.pid = -1;
  p.run.log = slurp(p.scratch / "stderr");
  return p.run;
}

std::string readScript(const std::string& name) {
  return slurp(std::filesystem::path(RINGWAKE_SOURCE_DIR) / "tests/reliability/scripts" / name);
}

}  // namespace rw::reliability
