// InputRecorder: writes the player's input in the window build as a scripted run that
// replays the session to the same state headless. Every platform event becomes the
// script command that feeds the same event (keys, mouse, touches, accelerometer, sticks
// as axis overrides), and the frames between them become {"frames": N}. The session is
// run on the fixed frame duration the header names, so the replay steps alike.
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace rw::app {

class InputRecorder : public InputObserver {
 public:
  // `header` lines are written first as // comments (the options to replay with).
  InputRecorder(const std::string& file, const std::vector<std::string>& header);
  ~InputRecorder() override;
  bool ok() const { return out_.good(); }
  // Call after every frame.
  void frameDone();
  void finish();

  void onKey(Key key, bool down) override;
  void onMousePosition(Vec2 p) override;
  void onMouseButton(int button, bool down) override;
  void onMouseWheel(float delta) override;
  void onTouches(const std::vector<Touch>& touches) override;
  void onAcceleration(Vec3 g) override;
  void onGamepadAxis(const std::string& name, float value) override;

 private:
  void line(const std::string& json);
  std::ofstream out_;
  long long pendingFrames_ = 0;
  std::optional<Vec2> mouse_;
  std::optional<Vec3> accel_;
  bool wheelOverride_ = false;
  std::map<std::string, float> axes_;
  bool finished_ = false;
};

}  // namespace rw::app
