// coursegen: turns the course table (race/CourseTable.cpp) into the race's scene data:
//   assets/scenes/race.json          the race scene (build index 2)
//   assets/templates/Ring.json       the ring every pass places
//   assets/templates/LevelN.json     each level's water, islands, buoys, boundaries,
//                                    first ring and finish gate
//   assets/scenes/test/craft.json    a small driving scene for tests and tinkering
//
//   coursegen REPO_ROOT            writes the files
//   coursegen --check REPO_ROOT    exits 1 and names every file that differs
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "race/CourseTable.h"

namespace {

using rw::Vec2;
using rw::Vec3;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// ---- Small builders -----------------------------------------------------------------

double round3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}
Json vec(Vec3 v) { return Json::array({round3(v.x), round3(v.y), round3(v.z)}); }
Json vec2(float x, float y) { return Json::array({round3(x), round3(y)}); }
Json color(float r, float g, float b, float a = 1) {
  return Json::array({round3(r), round3(g), round3(b), round3(a)});
}
Json path(const std::string& p) { return Json{{"path", p}}; }
Json templ(const std::string& name) { return Json{{"template", name}}; }
Json asset(const std::string& name) { return Json{{"asset", name}}; }

Json object(const std::string& name) { return Json{{"name", name}}; }
Json& components(Json& o) {
  if (!o.contains("components")) o["components"] = Json::array();
  return o["components"];
}
Json& children(Json& o) {
  if (!o.contains("children")) o["children"] = Json::array();
  return o["children"];
}
void add(Json& o, const std::string& type, Json fields = Json::object()) {
  Json c{{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  components(o).push_back(std::move(c));
}
Json& child(Json& parent, Json o) {
  children(parent).push_back(std::move(o));
  return children(parent).back();
}
void place(Json& o, Vec3 position, float heading = 0) {
  o["position"] = vec(position);
  if (heading != 0) o["rotation"] = vec({0, heading, 0});
}

// ---- The race interface ---------------------------------------------------------------

const std::string kBoat = "/Player/Boat";

Json binding(const std::string& op) {
  return Json{{"target", path(kBoat)}, {"type", "JetSkiControls"}, {"op", op}};
}

Json rect(Vec2 anchor, Vec2 offset, Vec2 size) {
  return Json{{"anchorMin", vec2(anchor.x, anchor.y)},
              {"anchorMax", vec2(anchor.x, anchor.y)},
              {"offset", vec2(offset.x, offset.y)},
              {"size", vec2(size.x, size.y)}};
}
Json fullScreen() {
  return Json{{"anchorMin", vec2(0, 0)}, {"anchorMax", vec2(1, 1)}, {"size", vec2(0, 0)}};
}

Json text(const std::string& name, const std::string& words, Vec2 anchor, Vec2 offset, Vec2 size,
          int fontSize) {
  Json o = object(name);
  add(o, "UiRect", rect(anchor, offset, size));
  add(o, "UiText", Json{{"text", words}, {"fontSize", fontSize}});
  return o;
}

Json image(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, Json tint) {
  Json o = object(name);
  add(o, "UiRect", rect(anchor, offset, size));
  add(o, "UiImage", Json{{"color", std::move(tint)}});
  return o;
}

// A button with a label; `click` is bound to onClick.
Json clickButton(const std::string& name, const std::string& label, const std::string& click,
                 Vec2 anchor, Vec2 offset, Vec2 size = {260, 70}) {
  Json o = image(name, anchor, offset, size, color(0.1f, 0.35f, 0.6f, 0.9f));
  add(o, "UiButton", Json{{"onClick", Json::array({binding(click)})}});
  child(o, text("Label", label, {0.5f, 0.5f}, {0, 0}, size, 30));
  return o;
}

// A hold button: pressed calls `<op>Down`, released `<op>Up`.
Json holdButton(const std::string& name, const std::string& label, const std::string& op,
                Vec2 anchor, Vec2 offset, Vec2 size) {
  Json o = image(name, anchor, offset, size, color(1, 1, 1, 0.35f));
  add(o, "UiButton",
      Json{{"onPointerDown", Json::array({binding(op + "Down")})},
           {"onPointerUp", Json::array({binding(op + "Up")})}});
  child(o, text("Label", label, {0.5f, 0.5f}, {0, 0}, size, 28));
  return o;
}

Json panel(const std::string& name, const std::string& title, bool active) {
  Json o = object(name);
  if (!active) o["active"] = false;
  add(o, "UiRect", fullScreen());
  add(o, "UiImage", Json{{"color", color(0, 0, 0, 0.55f)}, {"raycastTarget", false}});
  if (!title.empty()) child(o, text("Title", title, {0.5f, 0.5f}, {0, 180}, {800, 90}, 56));
  return o;
}

Json inRacePanel() {
  Json p = object("InRacePanel");
  add(p, "UiRect", fullScreen());
  child(p, holdButton("TurnLeft", "<", "TurnLeft", {0, 0}, {120, 120}, {170, 170}));
  child(p, holdButton("TurnRight", ">", "TurnRight", {0, 0}, {320, 120}, {170, 170}));
  child(p, holdButton("Accelerate", "GO", "Speed", {1, 0}, {-120, 140}, {170, 190}));
  child(p, holdButton("Brake", "BRAKE", "Brake", {1, 0}, {-310, 100}, {150, 120}));
  child(p, holdButton("Reverse", "REV", "Decelerate", {1, 0}, {-120, 330}, {150, 110}));
  child(p, clickButton("SteeringSwitch", "Tilt / Buttons", "ControlTransfer", {0, 1}, {150, -55},
                       {260, 70}));
  child(p, clickButton("PauseButton", "||", "Pause", {1, 1}, {-60, -55}, {80, 80}));
  Json& dial = child(
      p, image("Speedometer", {0.5f, 0}, {0, 100}, {190, 190}, color(0.05f, 0.05f, 0.1f, 0.8f)));
  Json needle = image("Needle", {0.5f, 0.5f}, {0, 0}, {8, 85}, color(1, 0.25f, 0.1f));
  components(needle)[0]["fields"]["pivot"] = vec2(0.5f, 0.1f);
  needle["rotation"] = vec({0, 0, 85});
  child(dial, std::move(needle));
  child(p, text("Clock", "0.00", {0.5f, 1}, {0, -45}, {260, 70}, 48));
  child(p, text("RingCounter", "0", {0, 1}, {360, -55}, {140, 70}, 44));
  return p;
}

Json hintCard(int i, const std::string& words) {
  Json o =
      image("Hint" + std::to_string(i), {0.5f, 0.5f}, {0, 40}, {760, 220}, color(1, 1, 1, 0.92f));
  o["active"] = false;
  Json t = text("Text", words, {0.5f, 0.5f}, {0, 20}, {720, 140}, 34);
  components(t)[1]["fields"]["color"] = color(0.05f, 0.1f, 0.2f);
  child(o, std::move(t));
  child(o, text("Tap", "Tap to continue", {0.5f, 0.5f}, {0, -80}, {400, 40}, 24));
  return o;
}

Json canvas() {
  Json c = object("Canvas");
  add(c, "Canvas");
  add(c, "UiRect", fullScreen());
  child(c, inRacePanel());
  Json pause = panel("PausePanel", "Paused", false);
  child(pause, clickButton("Resume", "Resume", "Resume", {0.5f, 0.5f}, {0, 60}));
  child(pause, clickButton("Restart", "Restart", "Restart", {0.5f, 0.5f}, {0, -30}));
  child(pause, clickButton("MainMenu", "Main menu", "MainMenu", {0.5f, 0.5f}, {0, -120}));
  child(c, std::move(pause));
  Json failed = panel("FailurePanel", "Race lost", false);
  child(failed, clickButton("Restart", "Try again", "Restart", {0.5f, 0.5f}, {0, 30}));
  child(failed, clickButton("MainMenu", "Main menu", "MainMenu", {0.5f, 0.5f}, {0, -60}));
  child(c, std::move(failed));
  Json done = panel("CompletePanel", "Level complete!", false);
  child(done, clickButton("NextLevel", "Next level", "NextLevel", {0.5f, 0.5f}, {0, 60}));
  child(done, clickButton("Restart", "Race again", "Restart", {0.5f, 0.5f}, {0, -30}));
  child(done, clickButton("MainMenu", "Main menu", "MainMenu", {0.5f, 0.5f}, {0, -120}));
  child(c, std::move(done));
  Json info = panel("InfoPanel", "Hold GO to speed up, steer with the arrows", false);
  child(c, std::move(info));
  Json loading = panel("LoadingPanel", "", false);
  child(loading, text("Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {600, 90}, 52));
  child(c, std::move(loading));
  Json quit = panel("QuitPanel", "Quit the game?", false);
  child(quit, clickButton("QuitYes", "Yes", "QuitYes", {0.5f, 0.5f}, {-150, -20}, {220, 70}));
  child(quit, clickButton("QuitNo", "No", "QuitNo", {0.5f, 0.5f}, {150, -20}, {220, 70}));
  child(c, std::move(quit));
  child(c, hintCard(0, "Hold GO on the right to speed up, BRAKE and REV to slow down"));
  child(c, hintCard(1, "Steer with the arrows on the left, or switch to tilt steering"));
  child(c, hintCard(2, "Pass through the rings, then cross the finish gate in time"));
  const float xs[4] = {-135, -45, 45, 135};
  for (int i = 0; i < 4; ++i) {
    Json light = image("Light" + std::to_string(i), {0.5f, 1}, {xs[i], -140}, {70, 70},
                       i < 3 ? color(0.9f, 0.1f, 0.1f) : color(0.1f, 0.9f, 0.2f));
    light["active"] = false;
    child(c, std::move(light));
  }
  Json ads = image("CrossAdsPanel", {0.5f, 0}, {0, 230}, {520, 150}, color(1, 1, 1, 0.95f));
  add(ads, "UiButton");
  child(c, std::move(ads));
  return c;
}

// ---- The craft ------------------------------------------------------------------------

// The race names the front end's art (paints, click, craft meshes), which the start
// scene adds on the way to every race; the test scene names none so it loads anywhere.
Json craftHierarchy(Json controls, bool painted) {
  Json root = object("Player");
  Json boat = object("Boat");
  boat["tag"] = "Player";
  add(boat, "RigidBody",
      Json{{"mass", 250},
           {"useGravity", false},
           {"constraints", 112 | 4}});  // upright, on the water
  add(boat, "JetSkiControls", std::move(controls));
  // The demo driver, switched off; scripted runs and attract mode switch it on.
  components(boat).push_back(Json{{"type", "RaceBot"}, {"enabled", false}});
  Json& model = child(boat, object("Model"));
  for (const auto& [part, mesh] :
       {std::pair{"Body", "jetski_hull"}, std::pair{"Seat", "jetski_seat"}}) {
    Json o = object(part);
    if (painted) {
      add(o, "MeshRenderer",
          Json{{"mesh", asset(mesh)}, {"sharedMaterial", asset("jetski_paint")}});
    } else {
      add(o, "MeshRenderer");
    }
    child(model, std::move(o));
  }
  Json& hull = child(boat, object("Hull"));
  for (const auto& [name, z] : {std::pair{"HullFront", 0.8f}, std::pair{"HullBack", -0.8f}}) {
    Json o = object(name);
    o["position"] = vec({0, 0, z});
    add(o, "BoxCollider", Json{{"size", vec({1.2f, 1.f, 1.6f})}});
    child(hull, std::move(o));
  }
  children(root).push_back(std::move(boat));
  return root;
}

Json followCamera() {
  Json cam = object("MainCamera");
  cam["tag"] = "MainCamera";
  cam["position"] = vec({0, 5, -10});
  add(cam, "Camera");
  add(cam, "AudioListener");
  add(cam, "SmoothFollow", Json{{"target", path(kBoat)}});
  return cam;
}

// ---- Courses --------------------------------------------------------------------------

struct Segment {
  Vec3 a, b;
};

float distanceToSegment(Vec3 p, const Segment& s) {
  const Vec3 ab = s.b - s.a;
  const float len2 = ab.x * ab.x + ab.z * ab.z;
  float t = len2 > 0 ? ((p.x - s.a.x) * ab.x + (p.z - s.a.z) * ab.z) / len2 : 0;
  t = std::clamp(t, 0.f, 1.f);
  const float dx = p.x - (s.a.x + ab.x * t), dz = p.z - (s.a.z + ab.z * t);
  return std::sqrt(dx * dx + dz * dz);
}

std::vector<Segment> coursePath(int level) {
  std::vector<Segment> out;
  Vec3 from = rw::kCourseStart;
  auto to = [&](Vec3 p) {
    p.y = 0;
    out.push_back({from, p});
    from = p;
  };
  for (const auto& r : rw::courseRings(level)) to(r.position);
  const auto gate = rw::courseGate(level);
  to(gate.position);
  // The craft glides on past the gate while it slows down.
  to(gate.position + gate.rotation() * Vec3(0, 0, 25));
  return out;
}

float clearance(Vec3 p, const std::vector<Segment>& path) {
  float d = 1e9f;
  for (const auto& s : path) d = std::min(d, distanceToSegment(p, s));
  return d;
}

struct Area {
  float minX, maxX, minZ, maxZ;
};

Area courseArea(const std::vector<Segment>& path, float margin) {
  Area a{1e9f, -1e9f, 1e9f, -1e9f};
  for (const auto& s : path)
    for (Vec3 p : {s.a, s.b}) {
      a.minX = std::min(a.minX, p.x);
      a.maxX = std::max(a.maxX, p.x);
      a.minZ = std::min(a.minZ, p.z);
      a.maxZ = std::max(a.maxZ, p.z);
    }
  a.minX -= margin;
  a.maxX += margin;
  a.minZ -= margin;
  a.maxZ += margin;
  return a;
}

// Deterministic scatter for the islands: a hash of the level and the grid cell.
float scatter(int level, int i, int j, int salt) {
  uint32_t h = static_cast<uint32_t>(level * 73856093) ^ static_cast<uint32_t>(i * 19349663) ^
               static_cast<uint32_t>(j * 83492791) ^ static_cast<uint32_t>(salt * 2654435761u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 10000u) / 10000.f;
}

constexpr float kBoundaryMargin = 70.f;
constexpr float kIslandClearance = 32.f;  // from the racing line to the island's edge
constexpr float kWallHeight = 8.f;
constexpr float kWallThickness = 4.f;

Json boundaries(const Area& a) {
  Json group = object("Boundaries");
  group["tag"] = "Boundary";
  const float cx = (a.minX + a.maxX) / 2, cz = (a.minZ + a.maxZ) / 2;
  const float w = a.maxX - a.minX, d = a.maxZ - a.minZ;
  struct Wall {
    const char* name;
    Vec3 at, size;
  };
  const Wall walls[4] = {
      {"North", {cx, 0, a.maxZ}, {w + kWallThickness, kWallHeight, kWallThickness}},
      {"South", {cx, 0, a.minZ}, {w + kWallThickness, kWallHeight, kWallThickness}},
      {"East", {a.maxX, 0, cz}, {kWallThickness, kWallHeight, d + kWallThickness}},
      {"West", {a.minX, 0, cz}, {kWallThickness, kWallHeight, d + kWallThickness}}};
  for (const Wall& wall : walls) {
    Json o = object(std::string(wall.name) + "Wall");
    o["position"] = vec(wall.at);
    add(o, "BoxCollider", Json{{"size", vec(wall.size)}});
    add(o, "MeshRenderer");
    children(group).push_back(std::move(o));
  }
  return group;
}

Json islands(int level, const Area& a, const std::vector<Segment>& path) {
  Json group = object("Islands");
  group["tag"] = "Boundary";  // running aground costs speed like the course edge
  constexpr float kCell = 55.f;
  int n = 0;
  const int cols = static_cast<int>((a.maxX - a.minX) / kCell);
  const int rows = static_cast<int>((a.maxZ - a.minZ) / kCell);
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      const float radius = 5.f + 6.f * scatter(level, i, j, 3);
      const Vec3 p{a.minX + (i + 0.2f + 0.6f * scatter(level, i, j, 1)) * kCell, 0,
                   a.minZ + (j + 0.2f + 0.6f * scatter(level, i, j, 2)) * kCell};
      if (scatter(level, i, j, 4) > 0.45f) continue;
      if (clearance(p, path) < kIslandClearance + radius) continue;
      if (std::sqrt(p.x * p.x + p.z * p.z) < kIslandClearance + radius) continue;
      Json o = object((level % 2 ? "Rock" : "Island") + std::to_string(n++));
      o["position"] = vec(p);
      add(o, "SphereCollider", Json{{"radius", round3(radius)}});
      add(o, "MeshRenderer");
      children(group).push_back(std::move(o));
    }
  return group;
}

Json buoys(int level) {
  // A pair of buoys marks each ring position, so the line can be read from afar.
  Json group = object("Buoys");
  int n = 0;
  for (const auto& r : rw::courseRings(level))
    for (float side : {-6.f, 6.f}) {
      Json o = object("Buoy" + std::to_string(n++));
      Vec3 p = r.position + r.rotation() * Vec3(side, 0, 0);
      p.y = 0;
      o["position"] = vec(p);
      add(o, "MeshRenderer");
      children(group).push_back(std::move(o));
    }
  return group;
}

Json finishGate(int level) {
  const auto gate = rw::courseGate(level);
  const auto view = rw::courseCameraView(level);
  Json o = object("FinishGate");
  place(o, gate.position, gate.heading);
  add(o, "BoxCollider",
      Json{{"isTrigger", true}, {"center", vec({0, 3, 0})}, {"size", vec({16, 8, 2})}});
  add(o, "MissionComplete", Json{{"CamPos1", path("../CamPos1")}});
  add(o, "MeshRenderer");
  Json cam = object("CamPos1");
  cam["position"] = vec(view.position);
  cam["rotation"] = vec(view.rotation.eulerAngles());
  return Json::array({std::move(o), std::move(cam)});
}

Json environment(int level) {
  Json env = object("Level" + std::to_string(level));
  env["position"] = vec({0, 0, 0});
  const auto path = coursePath(level);
  const Area area = courseArea(path, kBoundaryMargin);
  Json water = object("Water");
  water["position"] = vec({(area.minX + area.maxX) / 2, 0, (area.minZ + area.maxZ) / 2});
  water["scale"] = vec({area.maxX - area.minX + 200, 1, area.maxZ - area.minZ + 200});
  add(water, "MeshRenderer");
  children(env).push_back(std::move(water));
  children(env).push_back(boundaries(area));
  children(env).push_back(islands(level, area, path));
  children(env).push_back(buoys(level));
  const auto first = rw::courseRings(level).front();
  Json ring = templ("Ring");
  ring["name"] = "Ring";
  place(ring, first.position, first.heading);
  children(env).push_back(std::move(ring));
  for (auto& o : finishGate(level)) children(env).push_back(std::move(o));
  return env;
}

Json ringPositions() {
  Json root = object("RingPositions");
  for (int level = 0; level < rw::kCourseCount; ++level) {
    Json container = object("Level" + std::to_string(level));
    container["active"] = false;
    const auto rings = rw::courseRings(level);
    for (size_t i = 1; i < rings.size(); ++i) {
      Json p = object("P" + std::to_string(i));
      place(p, rings[i].position, rings[i].heading);
      children(container).push_back(std::move(p));
    }
    children(root).push_back(std::move(container));
  }
  return root;
}

Json ringTemplate() {
  Json ring = object("Ring");
  add(ring, "HurdleCont");
  add(ring, "BoxCollider", Json{{"isTrigger", true}, {"size", vec({8, 6, 1.5f})}});
  Json hoop = object("Hoop");
  add(hoop, "MeshRenderer");
  children(ring).push_back(std::move(hoop));
  return ring;
}

// ---- Scenes ---------------------------------------------------------------------------

Json raceControls() {
  Json panels = Json::array();
  for (const char* p :
       {"InRacePanel", "PausePanel", "FailurePanel", "CompletePanel", "InfoPanel", "LoadingPanel"})
    panels.push_back(path(std::string("/Canvas/") + p));
  Json hints = Json::array(), lights = Json::array(), env = Json::array(),
       containers = Json::array();
  for (int i = 0; i < 3; ++i) hints.push_back(path("/Canvas/Hint" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) lights.push_back(path("/Canvas/Light" + std::to_string(i)));
  for (int i = 0; i < rw::kCourseCount; ++i) {
    env.push_back(templ("Level" + std::to_string(i)));
    containers.push_back(path("/RingPositions/Level" + std::to_string(i)));
  }
  return Json{
      {"Ring", templ("Ring")},
      {"MenuPanel", std::move(panels)},
      {"Hints", std::move(hints)},
      {"Lights", std::move(lights)},
      {"speedoMeterNeedle", path("/Canvas/InRacePanel/Speedometer/Needle")},
      {"Music", path("/Music")},
      {"ButtonClick", path("/ButtonClick")},
      {"Button", asset("Button")},
      {"Button1", path("/Canvas/InRacePanel/TurnLeft")},
      {"Button2", path("/Canvas/InRacePanel/TurnRight")},
      {"Env", std::move(env)},
      {"JetSkiPart", Json::array({path(kBoat + "/Model/Body"), path(kBoat + "/Model/Seat")})},
      {"Textures",
       Json::array({asset("paint0"), asset("paint1"), asset("paint2"), asset("paint3")})},
      {"TimeLeft", rw::kCourseBaseTime},
      {"Clock", path("/Canvas/InRacePanel/Clock")},
      {"Collectables", path("/Canvas/InRacePanel/RingCounter")},
      {"InsPositions", std::move(containers)},
      {"QuitPanel", path("/Canvas/QuitPanel")}};
}

Json audioObject(const std::string& name, bool music) {
  Json o = object(name);
  add(o, "AudioSource",
      music ? Json{{"loop", true}, {"playOnStart", true}, {"volume", 0.6}} : Json::object());
  return o;
}

Json raceScene() {
  Json objects = Json::array();
  objects.push_back(craftHierarchy(raceControls(), true));
  objects.push_back(followCamera());
  Json sun = object("Sun");
  sun["rotation"] = vec({50, -30, 0});
  add(sun, "Light");
  objects.push_back(std::move(sun));
  objects.push_back(audioObject("Music", true));
  objects.push_back(audioObject("ButtonClick", false));
  objects.push_back(ringPositions());
  objects.push_back(canvas());
  return Json{{"objects", std::move(objects)}};
}

// The driving test scene: the craft, a follow camera, a quit panel and one wall.
Json craftTestScene() {
  Json controls{
      {"QuitPanel", path("/QuitPanel")}, {"ButtonClick", path("/ButtonClick")}, {"TimeLeft", 60}};
  Json objects = Json::array();
  objects.push_back(craftHierarchy(std::move(controls), false));
  objects.push_back(followCamera());
  objects.push_back(audioObject("ButtonClick", false));
  Json quit = object("QuitPanel");
  quit["active"] = false;
  objects.push_back(std::move(quit));
  Json walls = object("Walls");
  walls["tag"] = "Boundary";
  Json wall = object("WallBehind");
  wall["position"] = vec({0, 0, -12});
  add(wall, "BoxCollider", Json{{"size", vec({40, 6, 2})}});
  children(walls).push_back(std::move(wall));
  objects.push_back(std::move(walls));
  return Json{{"objects", std::move(objects)}};
}

// JSON with two-space indents, short arrays of numbers kept on one line so a course
// change reads as a small diff.
void write(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
  if (j.is_array() &&
      std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
    out += j.dump(-1, ' ', false);
    return;
  }
  if (j.is_array() || j.is_object()) {
    const bool obj = j.is_object();
    if (j.empty()) {
      out += obj ? "{}" : "[]";
      return;
    }
    out += obj ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += inner;
      if (obj) out += Json(it.key()).dump() + ": ";
      write(it.value(), indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + (obj ? "}" : "]");
    return;
  }
  out += j.dump();
}

std::map<std::string, std::string> generate() {
  std::map<std::string, std::string> files;
  auto put = [&](const std::string& name, const Json& j) {
    std::string text;
    write(j, 0, text);
    files["assets/" + name] = text + "\n";
  };
  put("scenes/race.json", raceScene());
  put("scenes/test/craft.json", craftTestScene());
  put("templates/Ring.json", ringTemplate());
  for (int level = 0; level < rw::kCourseCount; ++level)
    put("templates/Level" + std::to_string(level) + ".json", environment(level));
  return files;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: coursegen [--check] REPO_ROOT\n");
    return 2;
  }
  const fs::path root = argv[argc - 1];
  int differing = 0;
  for (const auto& [name, content] : generate()) {
    const fs::path file = root / name;
    if (check) {
      if (readFile(file) != content) {
        std::fprintf(stderr, "%s differs from the course table; run coursegen and commit\n",
                     file.string().c_str());
        ++differing;
      }
      continue;
    }
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  return differing ? 1 : 0;
}
