/*
 * Turns input callbacks into JSON, one object to a line, and counts the frames that pass between
 * them. Finished frames only raise a counter; the next event writes the count before itself, so a
 * quiet stretch becomes a single line. Mouse position, acceleration and axis values are
 * remembered, and an unchanged value writes nothing.
 */
#include "app/InputRecorder.h"

#include <nlohmann/json.hpp>

namespace rw::app {

using nlohmann::json;

namespace {
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "stationary";
}
}  // namespace

InputRecorder::InputRecorder(const std::string& file, const std::vector<std::string>& header)
    : out_(file, std::ios::trunc) {
  for (auto& h : header) out_ << "// " << h << "\n";
}

InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::line(const std::string& text) {
  if (pendingFrames_ > 0) {
    out_ << json{{"frames", pendingFrames_}}.dump() << "\n";
    pendingFrames_ = 0;
  }
  out_ << text << "\n";
}

void InputRecorder::frameDone() {
  ++pendingFrames_;
  // A wheel turn lasts one frame; the axis override that replays it must end with it.
  if (wheelOverride_) {
    // line() writes the frame just counted before this release, so a turn reads as the value,
    // {"frames": 1}, then null, and the override covers exactly that frame.
    line(json{{"axis", "Mouse ScrollWheel"}, {"value", nullptr}}.dump());
    wheelOverride_ = false;
  }
}

void InputRecorder::finish() {
  if (finished_) return;
  finished_ = true;
  // Frames after the last event have no later line to carry them, so they are written here. The
  // destructor also calls finish(), and finished_ keeps the count from being written twice.
  if (pendingFrames_ > 0) out_ << json{{"frames", pendingFrames_}}.dump() << "\n";
  pendingFrames_ = 0;
  out_.flush();
}

void InputRecorder::onKey(Key key, bool down) {
  line(json{{"key", keyName(key)}, {"down", down}}.dump());
}

void InputRecorder::onMousePosition(Vec2 p) {
  if (mouse_ && mouse_->x == p.x && mouse_->y == p.y) return;
  mouse_ = p;
  line(json{{"mouse", {p.x, p.y}}}.dump());
}

void InputRecorder::onMouseButton(int button, bool down) {
  line(json{{"mouse_button", button}, {"down", down}}.dump());
}

void InputRecorder::onMouseWheel(float delta) {
  line(json{{"axis", "Mouse ScrollWheel"}, {"value", delta}}.dump());
  wheelOverride_ = true;
}

void InputRecorder::onTouches(const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  json list = json::array();
  for (auto& t : touches)
    list.push_back({{"id", t.fingerId},
                    {"x", t.position.x},
                    {"y", t.position.y},
                    {"phase", phaseName(t.phase)}});
  line(json{{"touches", list}}.dump());
}

void InputRecorder::onAcceleration(Vec3 g) {
  if (accel_ && accel_->x == g.x && accel_->y == g.y && accel_->z == g.z) return;
  accel_ = g;
  line(json{{"accel", {g.x, g.y, g.z}}}.dump());
}

void InputRecorder::onGamepadAxis(const std::string& name, float value) {
  // A stick replays as an override of its axis while it is off centre.
  float& last = axes_[name];
  // A new entry in axes_ starts at 0, so a stick whose first report is 0 writes nothing.
  if (last == value) return;
  last = value;
  line(json{{"axis", name}, {"value", value == 0.f ? json(nullptr) : json(value)}}.dump());
}

}  // namespace rw::app
