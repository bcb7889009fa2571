/*
 * Runs a script of one JSON command per line against the engine and writes answers and errors as
 * JSON lines. run() feeds each line to runLine(), which parses it, picks the handler by its key
 * and calls it. A handler returns empty text on success or the reason it failed, and a reason ends
 * the run. Input commands only feed state; frames are run by stepFrames(), for `frames` and
 * `seconds`. What carries over between lines is the failed-expectation flag, the last touch
 * positions and the actions waiting for a frame.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "app/ScriptPath.h"
#include "app/ScriptQuery.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Probe.h"
#include "platform/core/TypeCodecs.h"
#include "platform/input/Input.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiSystem.h"

namespace rw::app {

namespace {

// References in `set` values use the scripted-run path forms; assets and templates come
// from the same places scene files take them from.
class LiveResolver : public RefResolver {
 public:
  explicit LiveResolver(Engine& engine) : engine_(engine) {}
  std::string checkObject(const std::string& path) override {
    return resolveObject(path) ? std::string() : "no object at path " + path;
  }
  // The reason is dropped here: a malformed path, an unknown type and a path to nothing all come
  // back as null, and checkObject() words them alike.
  SceneObject* resolveObject(const std::string& path) override {
    return resolvePath(engine_, path).object;
  }
  std::string checkComponent(const std::string& path, std::type_index type) override {
    return resolveComponent(path, type) ? std::string()
                                        : "no " + registeredTypeName(type) + " at path " + path;
  }
  // The type asked for decides which component is returned. A ":Type" ending in the path must name
  // a known type, but beyond that it only helps to reach the object.
  Component* resolveComponent(const std::string& path, std::type_index type) override {
    const TypeInfo* info = TypeRegistry::global().find(type);
    SceneObject* o = resolveObject(path);
    return o && info ? o->getComponent(*info) : nullptr;
  }
  std::shared_ptr<Asset> resolveAsset(std::type_index kind, const std::string& name) override {
    return engine_.assets().find(kind, name);
  }
  // Load errors are logged, not returned, so whatever the loader gives back is passed on even when
  // there were some.
  std::shared_ptr<Template> resolveTemplate(const std::string& name) override {
    scene::LoadErrors errors;
    scene::SceneLoader loader(engine_, scene::defaultTemplateDir());
    auto t = loader.loadTemplate(name, errors);
    if (!errors.empty()) logError(errors.text());
    return t;
  }

 private:
  Engine& engine_;
};

// The order of the tests picks the argument's kind: 5 is an int, 5.0 a float, and 3000000000, past
// the 32-bit range, falls through to the number branch and becomes a float. Returns empty text
// when `out` is set, otherwise the reason.
std::string toOpArg(Engine& engine, const Json& j, OpArg& out) {
  if (j.is_boolean()) {
    out = OpArg(j.get<bool>());
  } else if (j.is_number_integer() && j.get<double>() >= std::numeric_limits<int32_t>::min() &&
             j.get<double>() <= std::numeric_limits<int32_t>::max()) {
    out = OpArg(static_cast<int32_t>(j.get<int64_t>()));
  } else if (j.is_number()) {
    float f = 0;
    if (auto e = readFloat(j, &f); !e.empty()) return e;
    out = OpArg(f);
  } else if (j.is_string()) {
    out = OpArg(j.get<std::string>());
  } else if (expectArray(j, 3).empty()) {
    float v[3];
    if (auto e = readFloats(j, 3, v); !e.empty()) return e;
    out = OpArg(Vec3{v[0], v[1], v[2]});
  } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
    std::string path = j["path"].get<std::string>();
    // {"path": "/Boat", "type": "HurdleCont"} becomes "/Boat:HurdleCont", so both spellings give
    // the component. With no type in either place the argument is the object itself.
    if (j.contains("type") && j["type"].is_string()) path += ":" + j["type"].get<std::string>();
    PathTarget t = resolvePath(engine, path);
    if (!t.error.empty()) return t.error;
    if (t.namesComponent) {
      if (!t.component) return "no component at " + path;
      out = OpArg(t.component);
    } else {
      if (!t.object) return "no object at " + path;
      out = OpArg(t.object);
    }
  } else {
    return "an argument is a number, boolean, text, [x, y, z] or {\"path\": ...}";
  }
  return {};
}

// `n` numbers that each fit a float (what the engine keeps), into out[0..n).
bool floatArray(const Json& j, size_t n, float* out) { return readFloats(j, n, out).empty(); }

// A whole number that fits a 32-bit int, as ids and indexes in commands are.
bool int32Value(const Json& j, int32_t& out) {
  if (!j.is_number_integer()) return false;
  // Numbers past the signed 64-bit range wrap to negative values here and are refused too.
  const int64_t v = j.get<int64_t>();
  // 18446744073709551615 wraps to -1, which lies inside the 32-bit range; only the unsigned test
  // catches it.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() ||
      (j.is_number_unsigned() && v < 0))
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Anything that is not text gives an empty name, so cmdExpect() refuses wrong kinds and empty text
// with one test.
std::string whatKey(const Json& what) { return what.is_string() ? what.get<std::string>() : ""; }

}  // namespace

// runLine() counts how many of these names a line holds and refuses more than one. A new command
// must therefore not be named like an option that another command reads beside its own key, such
// as `down`, `value`, `event`, `args` or `fields`.
const std::map<std::string, ScriptRunner::Handler>& ScriptRunner::handlers() {
  static const std::map<std::string, Handler> table = {
      {"frames", &ScriptRunner::cmdFrames},
      {"seconds", &ScriptRunner::cmdSeconds},
      {"load", &ScriptRunner::cmdLoad},
      {"key", &ScriptRunner::cmdKey},
      {"tap", &ScriptRunner::cmdTap},
      {"mouse", &ScriptRunner::cmdMouse},
      {"mouse_button", &ScriptRunner::cmdMouseButton},
      {"axis", &ScriptRunner::cmdAxis},
      {"touches", &ScriptRunner::cmdTouches},
      {"accel", &ScriptRunner::cmdAccel},
      {"pointer", &ScriptRunner::cmdPointer},
      {"gui_click", &ScriptRunner::cmdGuiClick},
      {"call", &ScriptRunner::cmdCall},
      {"set", &ScriptRunner::cmdSet},
      {"prefs", &ScriptRunner::cmdPrefs},
      {"get", &ScriptRunner::cmdGet},
      {"expect", &ScriptRunner::cmdExpect},
      {"screenshot", &ScriptRunner::cmdScreenshot}};
  return table;
}

// Only words the message; run() reads lines without counting bytes.
std::string ScriptRunner::tooLong(size_t bytes) {
  return "the script is " + std::to_string(bytes) + " bytes, larger than the " +
         std::to_string(kMaxScriptBytes) + " a script may hold";
}

// An engine without a UiSystem is accepted. The stream is used by every print(), so it must
// outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, float dt, std::ostream& out)
    : engine_(engine), dt_(dt), out_(out) {
  if (auto* ui = engine.subsystem<UiSystem>()) ui->listDrawn(true);
}

// The first line that fails as a command stops the script, and kCommandError is returned even if
// an expectation failed before it. Failed expectations let the run go on and show only in the
// final result. Blank and comment lines are counted too, so reported numbers match the script.
int ScriptRunner::run(std::istream& script) {
  std::string line;
  int n = 0;
  while (std::getline(script, line))
    if (!runLine(line, ++n)) return kCommandError;
  return expectFailed_ ? kExpectFailed : kOk;
}

// Bytes that are not valid UTF-8 are written as replacement characters, where dump() would
// otherwise throw. Each answer is a single line and is flushed at once, so a program reading the
// output gets it before the next command runs.
void ScriptRunner::print(const Json& line) {
  out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
  out_.flush();
}

bool ScriptRunner::runLine(const std::string& raw, int lineNumber) {
  // Kept for cmdExpect(), which prints its own failure line and is not passed the number.
  line_ = lineNumber;
  size_t start = raw.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || raw.compare(start, 2, "//") == 0) return true;
  std::string error;
  // Read as text, a NUL would end the line where it stands and the rest would go unread.
  if (const size_t nul = raw.find('\0'); nul != std::string::npos) {
    print(Json{{"error", "the line holds a NUL byte (byte " + std::to_string(nul + 1) +
                             "); a script is text"},
               {"line", lineNumber}});
    return false;
  }
  // Script lines are read as scene files are, within the same limits (nesting, repeated
  // keys), but as plain JSON: a `//` only starts a comment at the start of a line.
  scene::JsonText read = scene::readJson(raw, scene::JsonComments::Refused);
  Json command;
  if (read.json)
    command = std::move(*read.json);
  else
    error = read.reason;
  if (error.empty()) {
    const Handler* handler = nullptr;
    int commands = 0;
    if (command.is_object())
      for (auto& [key, h] : handlers())
        if (command.contains(key)) {
          handler = &h;
          ++commands;
        }
    // Two commands on a line take the same failure path as none, and the count then picks the
    // wording. {"tap": "W", "frames": 1} is refused whole, since keys in an object promise no
    // order to run them in.
    if (commands > 1) handler = nullptr;
    if (!handler) {
      error = commands > 1 ? "a line holds one command"
                           : "not a command (expected an object such as {\"frames\": 1})";
    } else {
      try {
        // The handler's own key is known to be present, so handlers read it directly. Any other
        // key needs contains() first, because operator[] on a const Json must not be given a
        // missing key. An exception thrown inside the handler becomes the line's error.
        error = (this->**handler)(command);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
  }
  if (error.empty()) return true;
  print(Json{{"error", error}, {"line", lineNumber}});
  return false;
}

// Frames go through frameStep_ when it is set, and otherwise straight to the engine with dt_. With
// n = 0 no frame runs and waiting actions stay queued.
void ScriptRunner::stepFrames(long long n) {
  for (long long i = 0; i < n; ++i) {
    if (frameStep_)
      frameStep_();
    else
      engine_.frame(dt_);
    // The list is taken out before it is run, so an action that queues another adds it for the
    // following frame and does not change the vector being walked. clear() is needed because a
    // moved-from vector has no promised content.
    auto actions = std::move(afterNextFrame_);
    afterNextFrame_.clear();
    for (auto& a : actions) a();
  }
}

std::string ScriptRunner::cmdScreenshot(const Json& c) {
  const Json& file = c["screenshot"];
  if (!file.is_string() || file.get<std::string>().empty())
    return "screenshot takes the path of the PNG file to write";
  // screenshot_ can be unset and must be tested before the call. Its return value becomes the
  // command's result, so it follows the handlers' rule of empty text for success.
  if (!screenshot_) return "screenshots need the window build: run without --headless";
  return screenshot_(file.get<std::string>());
}

std::string ScriptRunner::cmdFrames(const Json& c) {
  const Json& n = c["frames"];
  // A number past the signed 64-bit range turns negative in get<int64_t>() and so is refused by
  // the test against 0.
  if (!n.is_number_integer() || n.get<int64_t>() < 0 || n.get<int64_t>() > kMaxFramesPerLine)
    return "frames takes a whole number from 0 to " + std::to_string(kMaxFramesPerLine);
  stepFrames(n.get<int64_t>());
  return {};
}

std::string ScriptRunner::cmdSeconds(const Json& c) {
  const Json& s = c["seconds"];
  if (!s.is_number() || s.get<double>() < 0 || s.get<double>() > 1e6)
    return "seconds takes a number from 0 to 1000000";
  // A hair below the quotient first: 1 s at 1/60 must be 60 frames, not 61 from rounding.
  const double frames = std::ceil(s.get<double>() / dt_ - 1e-6);
  // Compared as a double, before the cast: a very short frame duration can give a quotient too
  // large for long long, and casting that is undefined.
  if (frames > static_cast<double>(kMaxFramesPerLine)) {
    std::ostringstream why;
    why << "seconds " << s.dump() << " at a frame duration of " << dt_
        << " s would run more than the " << kMaxFramesPerLine << " frames one line may run";
    return why.str();
  }
  stepFrames(static_cast<long long>(frames));
  return {};
}

// An index is turned into its digits so that loadScene() is given text either way; 2 and "2" ask
// for the same scene.
std::string ScriptRunner::cmdLoad(const Json& c) {
  const Json& s = c["load"];
  std::string which;
  if (s.is_number_integer())
    which = std::to_string(s.get<int64_t>());
  else if (s.is_string())
    which = s.get<std::string>();
  else
    return "load takes a build index, a scene name or a scene file";
  if (!engine_.loadScene(which)) return "no scene \"" + which + "\"";
  return {};
}

// Sends one change and queues no release: a key put down needs a later line with "down": false,
// unlike cmdTap().
std::string ScriptRunner::cmdKey(const Json& c) {
  if (!c["key"].is_string()) return "key takes a key name such as \"W\"";
  auto key = keyFromName(c["key"].get<std::string>());
  if (!key) return "unknown key \"" + c["key"].get<std::string>() + "\"";
  if (!c.contains("down") || !c["down"].is_boolean()) return "key needs \"down\": true or false";
  engine_.input().feedKey(*key, c["down"].get<bool>());
  return {};
}

std::string ScriptRunner::cmdTap(const Json& c) {
  if (!c["tap"].is_string()) return "tap takes a key name such as \"Escape\"";
  auto key = keyFromName(c["tap"].get<std::string>());
  if (!key) return "unknown key \"" + c["tap"].get<std::string>() + "\"";
  Key k = *key;
  engine_.input().feedKey(k, true);
  // The release waits until one frame has run, so that frame comes between press and release. It
  // stays queued until a `frames` or `seconds` line steps a frame; a script that ends before that
  // never sends it.
  afterNextFrame_.push_back([this, k] { engine_.input().feedKey(k, false); });
  return {};
}

std::string ScriptRunner::cmdMouse(const Json& c) {
  float p[2];
  if (!floatArray(c["mouse"], 2, p)) return "mouse takes [x, y] in pixels";
  engine_.input().feedMousePosition({p[0], p[1]});
  return {};
}

std::string ScriptRunner::cmdMouseButton(const Json& c) {
  int32_t b = 0;
  // The button must be written as a whole number: int32Value() refuses 1.0 as well as "1".
  if (!int32Value(c["mouse_button"], b) || b < 0 || b >= Input::kMouseButtons)
    return "mouse_button takes 0 (left), 1 (right) or 2 (middle)";
  if (!c.contains("down") || !c["down"].is_boolean())
    return "mouse_button needs \"down\": true or false";
  engine_.input().feedMouseButton(b, c["down"].get<bool>());
  return {};
}

std::string ScriptRunner::cmdAxis(const Json& c) {
  if (!c["axis"].is_string()) return "axis takes an axis name such as \"Mouse X\"";
  // A missing value is refused instead of being read as null, because null has a meaning of its
  // own here.
  if (!c.contains("value")) return "axis needs \"value\": a number, or null to end the override";
  const Json& v = c["value"];
  float f = 0;
  if (v.is_null())
    engine_.input().overrideAxis(c["axis"].get<std::string>(), std::nullopt);
  else if (readFloat(v, &f).empty())
    engine_.input().overrideAxis(c["axis"].get<std::string>(), f);
  else
    return "axis value is a number or null";
  return {};
}

// One line gives the whole list for feedTouches(), and nothing is fed unless every entry is well
// formed. An empty array is accepted and feeds an empty list.
std::string ScriptRunner::cmdTouches(const Json& c) {
  const Json& list = c["touches"];
  if (!list.is_array()) return "touches takes an array of {\"id\", \"x\", \"y\", \"phase\"}";
  std::vector<Touch> touches;
  for (auto& t : list) {
    Touch touch;
    if (!t.is_object() || !t.contains("id") || !int32Value(t["id"], touch.fingerId) ||
        !t.contains("x") || !readFloat(t["x"], &touch.position.x).empty() || !t.contains("y") ||
        !readFloat(t["y"], &touch.position.y).empty() || !t.contains("phase") ||
        !t["phase"].is_string())
      return "a touch is {\"id\": n, \"x\": px, \"y\": px, \"phase\": \"began\"}";
    auto phase = touchPhaseFromName(t["phase"].get<std::string>());
    if (!phase) return "unknown touch phase \"" + t["phase"].get<std::string>() + "\"";
    touch.phase = *phase;
    auto last = lastTouch_.find(touch.fingerId);
    // The move is measured from where the finger was last given: began at (100, 200) and then
    // moved to (110, 195) gives (10, -5). A Began touch ignores any remembered position. An ended
    // one is measured first and then forgotten, so a later touch that reuses the id does not start
    // from the old place.
    if (last != lastTouch_.end() && touch.phase != TouchPhase::Began)
      touch.deltaPosition = touch.position - last->second;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)
      lastTouch_.erase(touch.fingerId);
    else
      lastTouch_[touch.fingerId] = touch.position;
    touches.push_back(touch);
  }
  engine_.input().feedTouches(std::move(touches));
  return {};
}

std::string ScriptRunner::cmdAccel(const Json& c) {
  float a[3];
  if (!floatArray(c["accel"], 3, a)) return "accel takes [x, y, z] in g";
  engine_.input().feedAcceleration({a[0], a[1], a[2]});
  return {};
}

// The event goes to the named object directly; no mouse position or button is fed. A missing
// `event`, or one that is not text, becomes empty text and fails the same check as an unknown
// word.
std::string ScriptRunner::cmdPointer(const Json& c) {
  if (!c["pointer"].is_string()) return "pointer takes the path of a UI element";
  const std::string event =
      c.contains("event") && c["event"].is_string() ? c["event"].get<std::string>() : std::string();
  if (event != "down" && event != "up" && event != "click")
    return "pointer needs \"event\": \"down\", \"up\" or \"click\"";
  PathTarget t = resolvePath(engine_, c["pointer"].get<std::string>());
  if (!t.error.empty()) return t.error;
  if (!t.object) return "no object at " + c["pointer"].get<std::string>();
  PointerEventKind kind = event == "down" ? PointerEventKind::Down
                          : event == "up" ? PointerEventKind::Up
                                          : PointerEventKind::Click;
  uiPointerEvent(engine_, *t.object, kind);
  return {};
}

std::string ScriptRunner::cmdGuiClick(const Json& c) {
  if (!c["gui_click"].is_string()) return "gui_click takes a button label";
  const std::string label = c["gui_click"].get<std::string>();
  const ProbeFn* probe = findProbe("gui");
  // Without a `gui` probe the list is empty and the command ends in the "no GUI button" error.
  // When several buttons share the label, the first with a usable rectangle is clicked.
  Json commands = probe ? (*probe)(engine_) : Json::array();
  for (auto& cmd : commands) {
    if (!cmd.is_object() || cmd.value("kind", "") != "button" || cmd.value("text", "") != label)
      continue;
    float r[4];
    // `commands` is a copy and not const, so a missing "rect" reads as null here, fails the
    // conversion and the button is passed over.
    if (!floatArray(cmd["rect"], 4, r)) continue;
    // GUI rectangles run in points from the top-left; the mouse counts pixels from the
    // bottom-left.
    const float k = engine_.app().pixelDensity();
    // Aims at the button's centre. With rect [10, 20, 100, 40], density 2 and a screen 720 pixels
    // high, x is (10 + 50) * 2 = 120 and y is (20 + 20) * 2 = 80 from the top, so the mouse goes
    // to (120, 640). This method does not move it back afterwards.
    const float x = (r[0] + r[2] / 2) * k;
    const float y = (r[1] + r[3] / 2) * k;
    engine_.input().feedMousePosition({x, engine_.app().screenSize().y - y});
    engine_.input().feedMouseButton(0, true);
    engine_.input().feedMouseButton(0, false);
    return {};
  }
  return "no GUI button labelled \"" + label + "\" in the last drawn pass";
}

std::string ScriptRunner::cmdCall(const Json& c) {
  if (!c["call"].is_string()) return "call takes \"PATH:Type.Operation\"";
  std::string path, opName;
  if (!splitOperation(c["call"].get<std::string>(), path, opName))
    return "call takes \"PATH:Type.Operation\", not \"" + c["call"].get<std::string>() + "\"";
  OpArg arg;
  if (c.contains("args")) {
    const Json& args = c["args"];
    // An empty array means the same as no `args`: `arg` keeps its default kind, and the lookup
    // below searches with that.
    if (!args.is_array() || args.size() > 1) return "args is an array of at most one argument";
    if (args.size() == 1)
      if (auto e = toOpArg(engine_, args[0], arg); !e.empty()) return e;
  }
  PathTarget t = resolvePath(engine_, path);
  if (!t.error.empty()) return t.error;
  if (!t.component) return "no component at " + path;
  const OpInfo* op = t.component->typeInfo()->op(opName, arg.kind());
  if (!op)
    return "no operation " + t.component->typeName() + "." + opName + " taking " +
           argKindName(arg.kind());
  OpArg converted;
  // A trial only: `converted` is not used afterwards, and callOperation() is given `arg` as it
  // was. It turns an argument that does not fit into a script error before the call is made.
  // Operations that take nothing skip it.
  if (op->arg != ArgKind::None && !convertArg(arg, op->arg, op->componentArg, converted))
    return "operation " + t.component->typeName() + "." + opName + " takes " +
           argKindName(op->arg) + ", not " + argKindName(arg.kind());
  // The operation's own failures are logged by the engine; the call itself was made.
  engine_.callOperation(*t.component, opName, arg);
  return {};
}

std::string ScriptRunner::setComponentFields(const std::string& path, const Json& fields) {
  if (!fields.is_object()) return "set of a component needs \"fields\": {...}";
  PathTarget t = resolvePath(engine_, path);
  if (!t.error.empty()) return t.error;
  if (!t.component) return "no component at " + path;
  const TypeInfo* type = t.component->typeInfo();
  LiveResolver resolver(engine_);
  // Every value is checked before any is written, so a bad line changes nothing.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // `enabled` is not looked up among the type's fields but goes through setEnabled(), so both
    // passes treat it apart and its kind is checked here.
    if (it.key() == "enabled") {
      if (!it->is_boolean()) return "enabled takes true or false";
      continue;
    }
    const FieldInfo* f = type->field(it.key());
    if (!f) return type->name + " has no field \"" + it.key() + "\"";
    // The null target marks the checking pass: the same set() with the same resolver, but no
    // component to write to. The second loop repeats the call with the real one.
    if (auto e = f->set(nullptr, *it, resolver); !e.empty())
      return type->name + "." + it.key() + ": " + e;
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() == "enabled") {
      t.component->setEnabled(it->get<bool>());
      continue;
    }
    if (auto e = type->field(it.key())->set(t.component, *it, resolver); !e.empty())
      return type->name + "." + it.key() + ": " + e;
  }
  return {};
}

std::string ScriptRunner::setObject(const std::string& path, const Json& c) {
  // Unknown keys are refused before anything changes, so a misspelt "postion" fails instead of
  // being ignored. "set" is on the list because `c` is the whole command.
  for (auto it = c.begin(); it != c.end(); ++it)
    if (it.key() != "set" && it.key() != "active" && it.key() != "position" &&
        it.key() != "rotation")
      return "set of an object takes active, position and rotation, not \"" + it.key() + "\"";
  float position[3], rotation[3];
  if (c.contains("active") && !c["active"].is_boolean()) return "active takes true or false";
  if (c.contains("position") && !floatArray(c["position"], 3, position))
    return "position takes [x, y, z]";
  if (c.contains("rotation") && !floatArray(c["rotation"], 3, rotation))
    return "rotation takes Euler degrees [x, y, z]";
  PathTarget t = resolvePath(engine_, path);
  if (!t.error.empty()) return t.error;
  if (!t.object) return "no object at " + path;
  Transform& tr = t.object->transform();
  // These are the values objectValue() shows as position and rotation, not the local ones. It
  // shows angles from 0 up to 360, so -90 about one axis can read back as 270. `active` is applied
  // last, when the object is already in its new place.
  if (c.contains("position")) tr.setPosition({position[0], position[1], position[2]});
  if (c.contains("rotation")) tr.setRotation(Quat::euler(rotation[0], rotation[1], rotation[2]));
  if (c.contains("active")) t.object->setActive(c["active"].get<bool>());
  return {};
}

std::string ScriptRunner::setStatics(const Json& fields) {
  if (!fields.is_object()) return "set of statics needs \"fields\": {\"Class.field\": value}";
  LiveResolver resolver(engine_);
  auto& registry = TypeRegistry::global();
  // All names are looked up before the first value is written, so a misspelt one changes nothing.
  for (auto it = fields.begin(); it != fields.end(); ++it)
    if (!registry.findStatic(it.key())) return "no static field \"" + it.key() + "\"";
  for (auto it = fields.begin(); it != fields.end(); ++it)
    if (auto e = registry.findStatic(it.key())->set(*it, resolver); !e.empty())
      return it.key() + ": " + e;
  return {};
}

std::string ScriptRunner::cmdSet(const Json& c) {
  if (!c["set"].is_string()) return "set takes a path, \"PATH:Type\" or \"statics\"";
  const std::string target = c["set"].get<std::string>();
  // The word is tested before any path, so a root object called statics has to be written
  // "/statics". Missing `fields` are passed on as null, which setStatics() refuses.
  if (target == "statics") return setStatics(c.contains("fields") ? c["fields"] : Json());
  // The presence of `fields` alone picks the component form. A target without ":Type" then fails
  // in setComponentFields() for want of a component.
  if (c.contains("fields")) return setComponentFields(target, c["fields"]);
  return setObject(target, c);
}

std::string ScriptRunner::cmdPrefs(const Json& c) {
  const Json& p = c["prefs"];
  if (!p.is_object()) return "prefs takes {\"KEY\": integer}";
  // Every value is checked before the first is stored, so a refused line leaves the preferences as
  // they were.
  for (auto it = p.begin(); it != p.end(); ++it)
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        it->get<int64_t>() > std::numeric_limits<int32_t>::max())
      return "preference " + it.key() + " takes a 32-bit integer";
  for (auto it = p.begin(); it != p.end(); ++it)
    engine_.prefs().setInt(it.key(), static_cast<int32_t>(it->get<int64_t>()));
  return {};
}

std::string ScriptRunner::cmdGet(const Json& c) {
  const Json& what = c["get"];
  std::vector<std::string> list;
  if (what.is_string()) {
    list.push_back(what.get<std::string>());
  } else if (what.is_array()) {
    for (auto& w : what) {
      if (!w.is_string()) return "get takes a name or an array of names";
      list.push_back(w.get<std::string>());
    }
  } else {
    return "get takes a name or an array of names";
  }
  Json values = Json::object();
  // Values are gathered first and printed as one line, so an error in one name prints none of
  // them. A name listed twice is read twice and keeps the later value.
  for (auto& w : list) {
    std::string error;
    values[w] = queryValue(engine_, w, error);
    if (!error.empty()) return error;
  }
  print(Json{
      {"frame", engine_.time().frameCount}, {"time", engine_.time().time}, {"values", values}});
  return {};
}

std::string ScriptRunner::cmdExpect(const Json& c) {
  const std::string what = whatKey(c["expect"]);
  if (what.empty()) return "expect takes a name such as \"engine\" or \"/Boat:HurdleCont\"";
  if (!c.contains("equals")) return "expect needs \"equals\": the value wanted";
  double tolerance = 1e-4;
  if (c.contains("tolerance")) {
    if (!c["tolerance"].is_number() || c["tolerance"].get<double>() < 0)
      return "tolerance is a number of at least 0";
    tolerance = c["tolerance"].get<double>();
  }
  std::string error;
  // A path to nothing reads as null without an error, so {"expect": "/Boat", "equals": null}
  // checks that the object is absent.
  Json got = queryValue(engine_, what, error);
  if (!error.empty()) return error;
  if (!matches(got, c["equals"], tolerance)) {
    // A mismatch is not a command error: the flag is set, the failure is printed and empty text is
    // returned, so the following lines still run and run() gives kExpectFailed at the end.
    expectFailed_ = true;
    print(Json{{"expect_failed", what}, {"got", got}, {"want", c["equals"]}, {"line", line_}});
  }
  return {};
}

}  // namespace rw::app
