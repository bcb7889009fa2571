/*
 * Runs the game as a headless child process on a script and gathers what it printed, so that tests
 * can check a whole session from outside. The script, stdout and stderr are files in a scratch
 * directory; the parent forks, waits for the child to end and then reads them. Stdout is taken as
 * one JSON value per line and stderr as the log. GameRun splits those lines into checkpoint values
 * and everything else, and builds the text for a failed check from them.
 */
#include "tests/reliability/GameProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/reliability/ScratchDir.h"

extern char** environ;

namespace rw::reliability {

namespace {

// A file that cannot be opened reads as an empty string, with no error.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with `overrides` ("NAME=value") replacing or adding entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  // The name keeps its equals sign, so an override of PATH matches "PATH=" but not "PATHEXT=".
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

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is used. The closing null is how execve finds the end of the list.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> raw;
  for (const auto& s : strings) raw.push_back(const_cast<char*>(s.c_str()));
  raw.push_back(nullptr);
  return raw;
}

// Child side of the fork: only async-signal-safe calls until exec.
[[noreturn]] void execGame(const std::vector<char*>& argv, const std::vector<char*>& envp,
                           const std::string& out, const std::string& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY);
  // _exit leaves without running the exit handlers or flushing the stream buffers copied from the
  // parent. The parent sees 127 as an exit status.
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

// The exact complement of gets, so each output line lands in one of the two, in the order printed.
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
  text += "\n  log tail:\n" + (log.size() > kTail ? log.substr(log.size() - kTail) : log);
  return text;
}

GameRun runGame(const std::vector<std::string>& args, const std::string& script,
                const std::vector<std::string>& env) {
  ScratchDir scratch;
  const auto scriptFile = scratch / "run.jsonl";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the child starts.
  std::ofstream(scriptFile) << script;
  std::vector<std::string> argv = {RINGWAKE_GAME_EXE, "--headless", "--script",
                                   scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = (scratch / "stdout").string();
  const std::string err = (scratch / "stderr").string();

  // Built before the fork because the child may not allocate memory. The named locals keep the
  // strings alive behind the pointers.
  const std::vector<std::string> environment = environmentWith(env);
  const std::vector<char*> argvPointers = pointersTo(argv);
  const std::vector<char*> envPointers = pointersTo(environment);
  GameRun run;
  const pid_t child = ::fork();
  if (child == 0) execGame(argvPointers, envPointers, out, err);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    run.log = "could not run " + argv[0];
    return run;
  }
  // A child either exits or is killed by a signal, so at most one of these two fields is set.
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.log = slurp(err);
  std::istringstream lines(slurp(out));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // With exceptions off, a bad line gives a discarded value instead of throwing. It is kept
    // under "unparsed", which has no "values" and so shows up in problems.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    run.lines.push_back(parsed.is_discarded() ? nlohmann::json{{"unparsed", line}} : parsed);
  }
  return run;
}

std::string readScript(const std::string& name) {
  return slurp(std::filesystem::path(RINGWAKE_SOURCE_DIR) / "tests/reliability/scripts" / name);
}

}  // namespace rw::reliability
