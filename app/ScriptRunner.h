// ScriptRunner: plays a scripted run (JSON Lines of input and inspection commands) on an
// engine with a fixed frame duration. Standard output gets only the JSON lines of `get`,
// failed `expect`s and command errors; everything else goes to the log on standard error.
// Input commands are fed to the engine's input and take effect from the next frame.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLimits.h"

namespace rw {
class Engine;
}  // namespace rw

namespace rw::app {

class ScriptRunner {
 public:
  enum Status { kOk = 0, kExpectFailed = 1, kCommandError = 2 };
  // Frames one `frames` or `seconds` line may run.
  static constexpr long long kMaxFramesPerLine = 100000000;
  // A script handed over whole (the page's) may hold as much as one line of a script file
  // may; a script read from a file is read a line at a time.
  static constexpr size_t kMaxScriptBytes = scene::kMaxFileBytes;
  // The refusal of a script of `bytes` past that.
  static std::string tooLong(size_t bytes);

  // The interface's drawing is listed from its first frame on, for `get ui`.
  ScriptRunner(Engine& engine, float dt, std::ostream& out);

  // Runs every line; stops at the first command error. Returns the exit status.
  int run(std::istream& script);
  // One line (blank and // lines are skipped). False after a command error.
  bool runLine(const std::string& line, int lineNumber);
  bool anyExpectFailed() const { return expectFailed_; }

  // The window build runs each frame through its window (events, frame, drawing) and can
  // write screenshots; headless runs step the engine alone and have no screenshots.
  void setFrameStep(std::function<void()> step) { frameStep_ = std::move(step); }
  // Writes a PNG of the window; returns an error text, empty on success.
  void setScreenshot(std::function<std::string(const std::string& file)> shot) {
    screenshot_ = std::move(shot);
  }

 private:
  using Handler = std::string (ScriptRunner::*)(const Json& command);
  static const std::map<std::string, Handler>& handlers();

  void stepFrames(long long n);
  void print(const Json& line);

  std::string cmdFrames(const Json& c);
  std::string cmdSeconds(const Json& c);
  std::string cmdLoad(const Json& c);
  std::string cmdKey(const Json& c);
  std::string cmdTap(const Json& c);
  std::string cmdMouse(const Json& c);
  std::string cmdMouseButton(const Json& c);
  std::string cmdAxis(const Json& c);
  std::string cmdTouches(const Json& c);
  std::string cmdAccel(const Json& c);
  std::string cmdPointer(const Json& c);
  std::string cmdGuiClick(const Json& c);
  std::string cmdCall(const Json& c);
  std::string cmdSet(const Json& c);
  std::string cmdPrefs(const Json& c);
  std::string cmdGet(const Json& c);
  std::string cmdExpect(const Json& c);
  std::string cmdScreenshot(const Json& c);

  std::string setComponentFields(const std::string& path, const Json& fields);
  std::string setObject(const std::string& path, const Json& c);
  std::string setStatics(const Json& fields);

  Engine& engine_;
  float dt_;
  std::ostream& out_;
  int line_ = 0;
  bool expectFailed_ = false;
  // Input that must change after the next frame has run (the release of a tap).
  std::vector<std::function<void()>> afterNextFrame_;
  std::map<int, Vec2> lastTouch_;
  std::function<void()> frameStep_;
  std::function<std::string(const std::string&)> screenshot_;
};

}  // namespace rw::app
