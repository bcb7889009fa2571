// Input: this frame's keys, mouse, touches, accelerometer, named axes and buttons.
// Platform events (SDL in the window build, script commands in scripted runs) are
// fed in with the feed* calls and become visible at the start of the next frame.
//
// Touches enter in one of two ways. A touch screen reports its fingers one event at a time
// (feedFingerDown / feedFingerMove / feedFingerUp, with the platform's own finger ids), and
// Input turns them into each frame's list: one touch per finger that is down, in the order
// the fingers went down. The window build feeds the mouse this way as finger 0. Scripts and
// replays instead give a frame's list whole (feedTouches). Either way each touch is also a
// pointer of its own on the interface (UiSystem reads the list).
//
// Edges ("went down", "went up") read inside a physics step are the edges since the
// previous physics step, so a press in a frame that runs no step is not lost and a
// frame that runs two steps does not see one press twice. A press made while time stands
// still is dropped at the end of its frame (endFrame), so it does nothing once time runs.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rw {

enum class Key : int {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape,
  Space,
  Return,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  LeftControl,
  Tab,
  Backspace,
  F1,
  F11,
  F12,
  Count
};
std::optional<Key> keyFromName(const std::string& name);
std::string keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
std::optional<TouchPhase> touchPhaseFromName(const std::string& name);

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Sees every platform event as it is fed in (the window build's recorder uses it).
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void onKey(Key, bool) {}
  virtual void onMousePosition(Vec2) {}
  virtual void onMouseButton(int, bool) {}
  virtual void onMouseWheel(float) {}
  virtual void onTouches(const std::vector<Touch>&) {}
  virtual void onAcceleration(Vec3) {}
  virtual void onGamepadAxis(const std::string&, float) {}
};

class Input {
 public:
  // At most one observer; null removes it. Not owned.
  void setObserver(InputObserver* observer) { observer_ = observer; }

  static constexpr int kMouseButtons = 3;

  // ---- Feeding (platform side). Takes effect at the next beginFrame. ----
  void feedKey(Key key, bool down);
  void feedMousePosition(Vec2 pixels);
  void feedMouseButton(int button, bool down);
  void feedMouseWheel(float delta);
  // The touch list of the next frame only, as given (scripts and replays); it stands in for
  // the list the fingers would give that frame.
  void feedTouches(std::vector<Touch> touches);
  // One finger of a touch screen, pixels with the origin bottom-left. A finger that goes down
  // and up between two frames still shows as began in one frame and ended in the next.
  void feedFingerDown(int fingerId, Vec2 pixels);
  void feedFingerMove(int fingerId, Vec2 pixels);
  void feedFingerUp(int fingerId, Vec2 pixels, bool cancelled = false);
  void feedAcceleration(Vec3 g);
  // Overrides a named axis until cleared with nullopt.
  void overrideAxis(const std::string& name, std::optional<float> value);
  // Left stick / triggers of a gamepad, folded into the named axes.
  void feedGamepadAxis(const std::string& name, float value);
  // Text the keyboard typed (UTF-8), as the platform's text input gives it.
  void feedText(const std::string& utf8);

  // ---- Frame plumbing (engine side). ----
  void beginFrame();
  void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
  void endPhysicsStep();
  // After the frame's last hook; with `stepsCanRun` false (time scale 0) the edges kept for
  // the next physics step are dropped.
  void endFrame(bool stepsCanRun);

  // ---- Queries (gameplay side). ----
  bool getKey(Key key) const { return held_[idx(key)]; }
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  bool anyKey() const;
  bool getMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
  bool getMouseButtonDown(int b) const;
  bool getMouseButtonUp(int b) const;
  Vec2 mousePosition() const { return mousePos_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  float mouseWheel() const { return wheel_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  // The primary pointer (mouse button 0, or the first touch of the list) went down this frame.
  bool primaryPointerDown() const;
  Vec3 acceleration() const { return accel_; }
  // The text typed this frame (UTF-8); empty in most frames.
  const std::string& typedText() const { return typed_; }
  // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", and any overridden name.
  float getAxis(const std::string& name) const;
  // "Fire1", "Fire2", "Jump", "Submit", "Cancel".
  bool getButton(const std::string& name) const;
  bool getButtonDown(const std::string& name) const;

  // Cursor state, read by scripted runs and applied by the window build.
  bool cursorLocked() const { return cursorLocked_; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  struct Edges {
    std::array<bool, kKeys> down{}, up{};
    std::array<bool, kMouseButtons> mouseDown{}, mouseUp{};
    bool touchBegan = false;
    void clear() { *this = Edges{}; }
  };
  const Edges& edges() const { return inPhysicsStep_ ? stepEdges_ : frameEdges_; }
  std::optional<float> axisOverride(const std::string& name) const;
  struct Finger {
    int id = 0;
    Vec2 position, framePosition;  // now, and as the previous frame's list showed it
    bool began = true;             // not yet shown in a frame's list
    bool lifted = false, cancelled = false;
  };
  Finger* finger(int id);
  std::vector<Touch> fingerTouches();

  std::array<bool, kKeys> held_{};
  std::array<bool, kMouseButtons> mouseHeld_{};
  Edges frameEdges_, stepEdges_;
  bool inPhysicsStep_ = false;
  Vec2 mousePos_, mouseDelta_;
  float wheel_ = 0;
  std::vector<Touch> touches_;
  Vec3 accel_{0, 0, -1};
  bool cursorLocked_ = false, cursorVisible_ = true;

  // Pending platform events.
  std::vector<std::pair<Key, bool>> pendingKeys_;
  std::vector<std::pair<int, bool>> pendingButtons_;
  std::optional<Vec2> pendingMouse_;
  float pendingWheel_ = 0;
  std::optional<std::vector<Touch>> pendingTouches_;
  std::string pendingText_, typed_;
  std::vector<Finger> fingers_;  // in the order they went down
  std::map<std::string, float> overrides_;
  std::map<std::string, float> gamepad_;
  InputObserver* observer_ = nullptr;
};

}  // namespace rw
