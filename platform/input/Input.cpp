/*
 * Collects platform events as they come and turns them, once a frame, into a steady picture the
 * game can query. Key, button, pointer, wheel, text and touch events wait in pending fields until
 * beginFrame applies them. It records edges twice: in frameEdges_, cleared each frame, and in
 * stepEdges_, cleared by endPhysicsStep, or by endFrame when no step can run. The edge queries
 * pick one of the two sets by whether a physics step is running.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace rw {

namespace {
// Indexed by the value of Key, so the order must be that of the enum: Num0 has the value 26 and
// finds "0" there.
const char* const kKeyNames[] = {
    "A",      "B",         "C",      "D",   "E",    "F",    "G",     "H",         "I",
    "J",      "K",         "L",      "M",   "N",    "O",    "P",     "Q",         "R",
    "S",      "T",         "U",      "V",   "W",    "X",    "Y",     "Z",         "0",
    "1",      "2",         "3",      "4",   "5",    "6",    "7",     "8",         "9",
    "Escape", "Space",     "Return", "Up",  "Down", "Left", "Right", "LeftShift", "LeftControl",
    "Tab",    "Backspace", "F1",     "F11", "F12"};
// Catches a key added to only one of the two lists, but not two names in the wrong order.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(const std::string& name) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

std::string keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

std::optional<TouchPhase> touchPhaseFromName(const std::string& name) {
  if (name == "began") return TouchPhase::Began;
  if (name == "moved") return TouchPhase::Moved;
  if (name == "stationary") return TouchPhase::Stationary;
  if (name == "ended") return TouchPhase::Ended;
  if (name == "cancelled") return TouchPhase::Cancelled;
  return std::nullopt;
}

// Every change is queued, not just the last, so a press and release between two frames still gives
// both edges.
void Input::feedKey(Key key, bool down) {
  if (observer_) observer_->onKey(key, down);
  pendingKeys_.emplace_back(key, down);
}
void Input::feedMousePosition(Vec2 p) {
  if (observer_) observer_->onMousePosition(p);
  pendingMouse_ = p;
}
void Input::feedMouseButton(int b, bool down) {
  // Other button numbers stop here, as beginFrame indexes its arrays with b unchecked.
  if (b < 0 || b >= kMouseButtons) return;
  if (observer_) observer_->onMouseButton(b, down);
  pendingButtons_.emplace_back(b, down);
}
void Input::feedMouseWheel(float d) {
  if (observer_) observer_->onMouseWheel(d);
  pendingWheel_ += d;
}
void Input::feedTouches(std::vector<Touch> t) {
  // The observer must see the list before the move below takes its contents.
  if (observer_) observer_->onTouches(t);
  pendingTouches_ = std::move(t);
}
Input::Finger* Input::finger(int id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.id == id; });
  return it == fingers_.end() ? nullptr : &*it;
}
void Input::feedFingerDown(int id, Vec2 p) {
  if (Finger* f = finger(id)) {
    // Lifted and down again before a frame saw it: to the game it never left.
    f->position = p;
    // framePosition and began stay as they were, so a finger last shown at x = 10 and put down
    // again at x = 30 reads as Moved by 20.
    f->lifted = f->cancelled = false;
    return;
  }
  fingers_.push_back({id, p, p});
}
void Input::feedFingerMove(int id, Vec2 p) {
  if (Finger* f = finger(id)) f->position = p;
}
// The finger is only marked here; it stays in fingers_ until fingerTouches has shown it as ended
// or cancelled. An id that is not in the list is ignored.
void Input::feedFingerUp(int id, Vec2 p, bool cancelled) {
  if (Finger* f = finger(id)) {
    f->position = p;
    f->lifted = true;
    f->cancelled = cancelled;
  }
}

std::vector<Touch> Input::fingerTouches() {
  std::vector<Touch> list;
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    // Tested before lifted, so a quick tap is Began now and, with began cleared, Ended on the next
    // call.
    if (f.began) {
      t.phase = TouchPhase::Began;
      f.began = false;
    } else if (f.lifted) {
      t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
      t.deltaPosition = f.position - f.framePosition;
    } else {
      t.deltaPosition = f.position - f.framePosition;
      const bool still = t.deltaPosition.x == 0 && t.deltaPosition.y == 0;
      t.phase = still ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    f.framePosition = f.position;
    list.push_back(t);
  }
  // A finger shown as ended is gone; one that began and lifted within a frame ends next time.
  std::erase_if(fingers_, [&](const Finger& f) {
    return f.lifted && std::any_of(list.begin(), list.end(), [&](const Touch& t) {
             return t.fingerId == f.id &&
                    (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled);
           });
  });
  if (!list.empty() && observer_) observer_->onTouches(list);
  return list;
}

void Input::feedAcceleration(Vec3 g) {
  if (observer_) observer_->onAcceleration(g);
  accel_ = g;
}
void Input::overrideAxis(const std::string& name, std::optional<float> v) {
  if (v)
    overrides_[name] = *v;
  else
    overrides_.erase(name);
}
void Input::feedGamepadAxis(const std::string& name, float v) {
  if (observer_) observer_->onGamepadAxis(name, v);
  gamepad_[name] = v;
}

void Input::feedText(const std::string& utf8) {
  // A frame's typing is a few characters; a flood (a paste of a book) is cut short.
  constexpr size_t kMaxTextPerFrame = 256;
  // A piece that does not fit is refused whole, which keeps a UTF-8 character from being split:
  // with 250 bytes waiting, 6 more fit but 10 are dropped.
  if (pendingText_.size() + utf8.size() <= kMaxTextPerFrame) pendingText_ += utf8;
}

void Input::beginFrame() {
  frameEdges_.clear();
  typed_ = std::move(pendingText_);
  pendingText_.clear();
  // Events are replayed in order against held_, so a repeated down for a key already held makes no
  // new edge.
  for (auto [k, down] : pendingKeys_) {
    size_t i = idx(k);
    if (down && !held_[i]) frameEdges_.down[i] = stepEdges_.down[i] = true;
    if (!down && held_[i]) frameEdges_.up[i] = stepEdges_.up[i] = true;
    held_[i] = down;
  }
  pendingKeys_.clear();
  for (auto [b, down] : pendingButtons_) {
    auto i = static_cast<size_t>(b);
    if (down && !mouseHeld_[i]) frameEdges_.mouseDown[i] = stepEdges_.mouseDown[i] = true;
    if (!down && mouseHeld_[i]) frameEdges_.mouseUp[i] = stepEdges_.mouseUp[i] = true;
    mouseHeld_[i] = down;
  }
  pendingButtons_.clear();
  mouseDelta_ = {};
  if (pendingMouse_) {
    // Several positions fed in one frame count as one move to the last: from x = 100 to 130 gives
    // 30.
    mouseDelta_ = *pendingMouse_ - mousePos_;
    mousePos_ = *pendingMouse_;
    pendingMouse_.reset();
  }
  wheel_ = pendingWheel_;
  pendingWheel_ = 0;
  // A list given whole stands in for the fingers' list; the fingers wait a frame.
  touches_ = pendingTouches_ ? std::move(*pendingTouches_) : fingerTouches();
  // A moved-from optional still holds a value; without the reset the leftover list would hide the
  // fingers in later frames.
  pendingTouches_.reset();
  // Only the first touch counts, so a second finger joining a held one makes no edge.
  if (!touches_.empty() && touches_.front().phase == TouchPhase::Began)
    frameEdges_.touchBegan = stepEdges_.touchBegan = true;
}

void Input::endPhysicsStep() { stepEdges_.clear(); }

void Input::endFrame(bool stepsCanRun) {
  if (!stepsCanRun) stepEdges_.clear();
}

bool Input::getKeyDown(Key key) const { return edges().down[idx(key)]; }
bool Input::getKeyUp(Key key) const { return edges().up[idx(key)]; }
bool Input::anyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}
bool Input::getMouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtons && edges().mouseDown[static_cast<size_t>(b)];
}
bool Input::getMouseButtonUp(int b) const {
  return b >= 0 && b < kMouseButtons && edges().mouseUp[static_cast<size_t>(b)];
}
bool Input::primaryPointerDown() const { return edges().mouseDown[0] || edges().touchBegan; }

std::optional<float> Input::axisOverride(const std::string& name) const {
  auto it = overrides_.find(name);
  if (it == overrides_.end()) return std::nullopt;
  return it->second;
}

float Input::getAxis(const std::string& name) const {
  // An override is returned as it is, past the clamping and the gamepad.
  if (auto o = axisOverride(name)) return *o;
  // Two keys for the same direction count once and opposite directions cancel: D with Right gives
  // 1, A with D gives 0.
  auto keyAxis = [this](Key neg1, Key pos1, Key neg2, Key pos2) {
    float v = 0;
    if (getKey(pos1) || getKey(pos2)) v += 1;
    if (getKey(neg1) || getKey(neg2)) v -= 1;
    return v;
  };
  float pad = 0;
  if (auto it = gamepad_.find(name); it != gamepad_.end()) pad = it->second;
  // A stick adds to the keys, and the clamp keeps D plus 0.5 at 1 rather than 1.5.
  if (name == "Horizontal")
    return clampf(keyAxis(Key::A, Key::D, Key::Left, Key::Right) + pad, -1, 1);
  if (name == "Vertical") return clampf(keyAxis(Key::S, Key::W, Key::Down, Key::Up) + pad, -1, 1);
  // Mouse axes report movement in pixels scaled down to the small numbers flight
  // controls expect per frame.
  if (name == "Mouse X") return mouseDelta_.x * 0.1f + pad;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f + pad;
  if (name == "Mouse ScrollWheel") return wheel_ + pad;
  return pad;
}

bool Input::getButton(const std::string& name) const {
  // An override of any value but zero presses the button, negative ones too.
  if (auto o = axisOverride(name)) return *o != 0.f;
  if (name == "Fire1") return getMouseButton(0) || getKey(Key::LeftControl);
  if (name == "Fire2") return getMouseButton(1);
  if (name == "Jump") return getKey(Key::Space);
  if (name == "Submit") return getKey(Key::Return);
  if (name == "Cancel") return getKey(Key::Escape);
  return false;
}

bool Input::getButtonDown(const std::string& name) const {
  if (name == "Fire1") return getMouseButtonDown(0) || getKeyDown(Key::LeftControl);
  if (name == "Fire2") return getMouseButtonDown(1);
  if (name == "Jump") return getKeyDown(Key::Space);
  if (name == "Submit") return getKeyDown(Key::Return);
  if (name == "Cancel") return getKeyDown(Key::Escape);
  return false;
}

}  // namespace rw
