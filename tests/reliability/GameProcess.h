// GameProcess: runs the game's own executable headless on a script, the way a player's
// machine or CI would, and hands back what it printed. Reliability tests use it so a crash,
// a sanitizer report or a hang shows up as a failed run of the real program rather than
// being hidden inside a test process.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rw::reliability {

struct GameRun {
  int exitStatus = -1;  // the program's exit status; -1 when it was killed by a signal
  int signal = 0;       // the signal that ended it, 0 when it exited
  std::vector<nlohmann::json> lines;  // every JSON line of standard output, in order
  std::string log;                    // standard error: the debug log and any sanitizer report

  // The "values" object of every `get` line, in order.
  std::vector<nlohmann::json> gets() const;
  // Lines of standard output that are not `get` results (failed expects, command errors).
  std::vector<nlohmann::json> problems() const;
  // A one-paragraph account for failure messages.
  std::string describe() const;
};

// Runs `ringwake --headless --script <file holding script> args...` from the project folder,
// in this process's environment with the "NAME=value" entries of `env` set on top.
GameRun runGame(const std::vector<std::string>& args, const std::string& script,
                const std::vector<std::string>& env = {});

// The scripted-run lines of a script file under tests/reliability/scripts/.
std::string readScript(const std::string& name);

// The game's executable playing a script that arrives a piece at a time (`--script -`), so
// a test can let two copies of the game take turns: each piece runs before the next is sent.
class GameSession {
 public:
  GameSession(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Sends `lines` and waits until the game has printed the `get` line that must end them;
  // its "values", or null when the game stopped first.
  nlohmann::json play(const std::string& lines) {
    send(lines);
    return awaitGet();
  }
  // The two halves of play, so that two sessions can play at the same time.
  void send(const std::string& lines);
  nlohmann::json awaitGet();
  // Ends the script and waits for the game to exit.
  GameRun finish();

 private:
  struct Process;
  std::unique_ptr<Process> process_;
};

}  // namespace rw::reliability
