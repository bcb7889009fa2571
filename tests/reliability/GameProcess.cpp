#include "tests/reliability/GameProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {

namespace {

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Child side of the fork: only async-signal-safe calls until exec.
[[noreturn]] void execGame(const std::vector<std::string>& argv, const std::string& out,
                           const std::string& err) {
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int nullFd = ::open("/dev/null", O_RDONLY);
  if (outFd < 0 || errFd < 0 || nullFd < 0 || ::chdir(RINGWAKE_SOURCE_DIR) != 0) ::_exit(127);
  ::dup2(nullFd, 0);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  std::vector<char*> raw;
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  ::execv(raw[0], raw.data());
  ::_exit(127);
}

}  // namespace

std::vector<nlohmann::json> GameRun::gets() const {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines)
    if (l.is_object() && l.contains("values")) out.push_back(l["values"]);
  return out;
}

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

GameRun runGame(const std::vector<std::string>& args, const std::string& script) {
  ScratchDir scratch;
  const auto scriptFile = scratch / "run.jsonl";
  std::ofstream(scriptFile) << script;
  std::vector<std::string> argv = {RINGWAKE_GAME_EXE, "--headless", "--script",
                                   scriptFile.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = (scratch / "stdout").string();
  const std::string err = (scratch / "stderr").string();

  GameRun run;
  const pid_t child = ::fork();
  if (child == 0) execGame(argv, out, err);
  int status = 0;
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
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    run.lines.push_back(parsed.is_discarded() ? nlohmann::json{{"unparsed", line}} : parsed);
  }
  return run;
}

std::string readScript(const std::string& name) {
  return slurp(std::filesystem::path(RINGWAKE_SOURCE_DIR) / "tests/reliability/scripts" / name);
}

}  // namespace rw::reliability
