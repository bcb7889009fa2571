// coursegen: turns the course table (race/CourseTable.cpp) into the race's scene data:
//   assets/scenes/race.json          the race scene (build index 2)
//   assets/templates/Ring.json       the ring every pass places
//   assets/templates/Ghost.json      the best run's ghost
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
#include <tuple>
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
// The race camera: the point over the craft it looks at, and how far behind and above
// that point it rides.
constexpr Vec3 kCameraAim{0, 1.2f, 0};
constexpr float kCameraDistance = 8.f;
constexpr float kCameraHeight = 2.f;

const std::string kTimeTrial = "/TimeTrial";

Json binding(const std::string& op) {
  return Json{{"target", path(kBoat)}, {"type", "JetSkiControls"}, {"op", op}};
}
Json trialBinding(const std::string& op) {
  return Json{{"target", path(kTimeTrial)}, {"type", "TimeTrial"}, {"op", op}};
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

const Json kWhite = color(1, 1, 1);
const Json kInk = color(0.06f, 0.12f, 0.25f);  // dark text on the light cards

struct TextStyle {
  int fontSize = 30;
  Json tint = kWhite;
  bool bold = false;
  const char* alignment = "middle-center";
};

Json text(const std::string& name, const std::string& words, Vec2 anchor, Vec2 offset, Vec2 size,
          const TextStyle& style) {
  Json o = object(name);
  add(o, "UiRect", rect(anchor, offset, size));
  Json fields{{"text", words}, {"fontSize", style.fontSize}, {"color", style.tint}};
  if (style.bold) fields["bold"] = true;
  if (std::string(style.alignment) != "middle-center") fields["alignment"] = style.alignment;
  add(o, "UiText", std::move(fields));
  return o;
}

// A picture; decorations let the pointer through to what lies under them.
Json image(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, const std::string& sprite,
           Json tint = kWhite, bool takesPointer = false) {
  Json o = object(name);
  add(o, "UiRect", rect(anchor, offset, size));
  Json fields{{"sprite", asset(sprite)}, {"color", std::move(tint)}};
  if (!takesPointer) fields["raycastTarget"] = false;
  add(o, "UiImage", std::move(fields));
  return o;
}

// A pill button with an icon at its left end and a label; `click` is bound to onClick.
Json clickButton(const std::string& name, const std::string& label, const std::string& click,
                 const std::string& pill, const std::string& icon, Vec2 offset,
                 Vec2 size = {330, 88}) {
  Json o = image(name, {0.5f, 0.5f}, offset, size, pill, kWhite, true);
  add(o, "UiButton", Json{{"onClick", Json::array({binding(click)})}});
  child(o, image("Icon", {0, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.8f, size.y * 0.8f}, icon));
  child(o, text("Label", label, {0.5f, 0.5f}, {size.y * 0.3f, 2}, {size.x - size.y, size.y},
                {.fontSize = 34, .bold = true}));
  return o;
}

// A round icon button bound to `click` (an operation of the craft, or any binding).
Json iconButton(const std::string& name, const std::string& icon, Json click, Vec2 anchor,
                Vec2 offset, float size) {
  if (click.is_string()) click = binding(click.get<std::string>());
  Json o = image(name, anchor, offset, {size, size}, icon, kWhite, true);
  add(o, "UiButton", Json{{"onClick", Json::array({std::move(click)})}});
  return o;
}

// A hold button: pressed calls `<op>Down`, released `<op>Up`.
Json holdButton(const std::string& name, const std::string& icon, const std::string& op,
                Vec2 anchor, Vec2 offset, float size) {
  // Opaque, so a bright patch of water behind (the sun's glare) does not wash them out.
  Json o = image(name, anchor, offset, {size, size}, icon, kWhite, true);
  add(o, "UiButton",
      Json{{"onPointerDown", Json::array({binding(op + "Down")})},
           {"onPointerUp", Json::array({binding(op + "Up")})}});
  return o;
}

// A dialog: the race dimmed behind a card with its title. The card comes first so the
// panel's own buttons (its direct children) draw on top of it.
Json panel(const std::string& name, const std::string& title, Vec2 card = {620, 430},
           float cardY = 40) {
  Json o = object(name);
  o["active"] = false;
  add(o, "UiRect", fullScreen());
  add(o, "UiImage",
      Json{{"sprite", asset("ui_white")},
           {"color", color(0.02f, 0.06f, 0.16f, 0.5f)},
           {"raycastTarget", false}});
  child(o, image("Card", {0.5f, 0.5f}, {0, cardY}, card, "ui_panel"));
  if (!title.empty())
    child(o, text("Title", title, {0.5f, 0.5f}, {0, cardY + card.y / 2 - 70}, {card.x - 60, 80},
                  {.fontSize = 52, .bold = true}));
  return o;
}

// The clock and the ring counter sit on dark plates with a caption; the texts stay
// direct children of the in-race panel where the race and the scripted runs find them.
void hudPlate(Json& parent, const std::string& name, const std::string& caption, Vec2 anchor,
              Vec2 offset, Vec2 size) {
  child(parent, image(name + "Plate", anchor, offset, size, "ui_panel_dark"));
  child(parent, text(name + "Caption", caption, anchor, {offset.x, offset.y + size.y / 2 - 16},
                     {size.x, 24}, {.fontSize = 20, .tint = color(0.55f, 0.95f, 0.95f)}));
}

// The speedometer's number plate, under the hub: the speed in km/h.
Json speedPlate() {
  return text("Speed", "0 km/h", {0.5f, 0.5f}, {0, -65}, {84, 28},
              {.fontSize = 17, .tint = color(0.55f, 0.95f, 0.95f), .bold = true});
}

// The way to the next mark when it is out of sight: an arrow kept to the open part of the
// screen, with the distance under it. The arrow's pictures turn in 16 steps.
Json wayPointer() {
  Json o = object("WayPointer");
  add(o, "UiRect", fullScreen());
  Json arrows = Json::array();
  for (int i = 0; i < 16; ++i) arrows.push_back(asset("way_arrow" + std::to_string(i)));
  add(o, "RingPointer",
      Json{{"controls", path(kBoat)},
           {"arrow", path("./Arrow")},
           {"distance", path("./Arrow/Distance")},
           {"interfaceRoot", path("/Canvas")},
           {"arrowSprites", std::move(arrows)}});
  Json arrow = image("Arrow", {0, 0}, {640, 360}, {84, 84}, "way_arrow0");
  arrow["active"] = false;
  child(arrow, text("Distance", "0 m", {0.5f, 0.5f}, {0, -52}, {120, 30},
                    {.fontSize = 24, .tint = color(1, 0.9f, 0.4f), .bold = true}));
  child(o, std::move(arrow));
  return o;
}

Json inRacePanel() {
  Json p = object("InRacePanel");
  add(p, "UiRect", fullScreen());
  child(p, holdButton("TurnLeft", "icon_turn_left", "TurnLeft", {0, 0}, {115, 115}, 165));
  child(p, holdButton("TurnRight", "icon_turn_right", "TurnRight", {0, 0}, {300, 115}, 165));
  child(p, holdButton("Accelerate", "icon_accelerate", "Speed", {1, 0}, {-120, 130}, 185));
  child(p, holdButton("Brake", "icon_brake", "Brake", {1, 0}, {-305, 95}, 130));
  child(p, holdButton("Reverse", "icon_reverse", "Decelerate", {1, 0}, {-120, 320}, 120));
  child(p, iconButton("SteeringSwitch", "icon_tilt_on", "ControlTransfer", {0, 1}, {345, -58}, 84));
  child(p, iconButton("PauseButton", "icon_pause", "Pause", {1, 1}, {-62, -58}, 88));
  // One tap to race again, as R on the keyboard does.
  child(p, iconButton("RestartButton", "icon_restart", trialBinding("InstantRestart"), {1, 1},
                      {-62, -150}, 72));
  Json& dial = child(p, image("Speedometer", {0.5f, 0}, {0, 112}, {215, 215}, "speedometer"));
  // The needle picture (32 x 256) as tall as the dial, turning about its centre with the
  // object the race turns.
  Json needle =
      image("Needle", {0.5f, 0.5f}, {0, 0}, {215.f * 32 / 256, 215}, "speedometer_needle");
  needle["rotation"] = vec({0, 0, 85});
  child(dial, speedPlate());
  child(dial, std::move(needle));
  // Slim plates along the top edge, so the horizon and the rings ahead stay clear.
  hudPlate(p, "Clock", "TIME", {0.5f, 1}, {0, -44}, {230, 80});
  child(p, text("Clock", "0.00", {0.5f, 1}, {0, -53}, {230, 56}, {.fontSize = 42, .bold = true}));
  // Under the clock, each on a small plate: the course's best time, and the split against
  // it after each ring.
  for (const auto& [name, y, size, font] : {std::tuple{"BestTime", -104.f, Vec2{200, 34}, 24},
                                            std::tuple{"Split", -146.f, Vec2{150, 46}, 36}}) {
    Json plate = image(name, {0.5f, 1}, {0, y}, size, "ui_panel_dark");
    plate["active"] = false;
    child(plate, text("Text", "", {0.5f, 0.5f}, {0, 0}, size,
                      {.fontSize = font, .tint = color(0.85f, 0.95f, 1), .bold = true}));
    child(p, std::move(plate));
  }
  hudPlate(p, "Rings", "RINGS", {0, 1}, {150, -44}, {200, 80});
  // The count stays a number of its own; the quota stands beside it.
  child(p, text("RingCounter", "0", {0, 1}, {118, -53}, {70, 56},
                {.fontSize = 42,
                 .tint = color(1, 0.85f, 0.3f),
                 .bold = true,
                 .alignment = "middle-right"}));
  child(p, text("RingQuota", "/ 0", {0, 1}, {190, -53}, {74, 56},
                {.fontSize = 30,
                 .tint = color(1, 0.93f, 0.7f),
                 .bold = true,
                 .alignment = "middle-left"}));
  child(p, wayPointer());
  return p;
}

Json hintCard(int i, const std::string& words) {
  Json o = image("Hint" + std::to_string(i), {0.5f, 0.5f}, {0, -10}, {760, 380},
                 "hint" + std::to_string(i));
  o["active"] = false;
  child(o,
        text("Text", words, {0.75f, 0.5f}, {-10, 20}, {330, 220}, {.fontSize = 32, .bold = true}));
  child(o, text("Tap", "Tap to continue", {0.75f, 0}, {-10, 62}, {330, 40},
                {.fontSize = 24, .tint = color(1, 0.85f, 0.3f)}));
  return o;
}

// Four lamps under the clock: dark housings always, and the lamps the race switches on
// (Light0..3) lit over them.
// They come before the panels in the canvas, so a panel's dimming covers them too.
void startLights(Json& canvas) {
  const float xs[4] = {-385, -315, -245, -175};
  child(canvas, image("LightBar", {1, 1}, {-280, -44}, {300, 80}, "ui_panel_dark"));
  for (int i = 0; i < 4; ++i)
    child(canvas,
          image("LightHousing" + std::to_string(i), {1, 1}, {xs[i], -44}, {60, 60}, "light_off"));
  for (int i = 0; i < 4; ++i) {
    Json light = image("Light" + std::to_string(i), {1, 1}, {xs[i], -44}, {60, 60}, "light_on");
    light["active"] = false;
    child(canvas, std::move(light));
  }
}

// "GO!" as the lights go out, big in the sky over the course ahead.
Json goCue() {
  Json go = text("Go", "GO!", {0.5f, 0.5f}, {0, 212}, {500, 120},
                 {.fontSize = 96, .tint = color(0.35f, 1, 0.45f), .bold = true});
  go["active"] = false;
  return go;
}

// The front end's cross-promotion carousel; a tap opens the picture's link.
Json crossAds() {
  Json ads = image("CrossAdsPanel", {0.5f, 0}, {0, 86}, {300, 150}, "promo0", kWhite, true);
  Json images = Json::array(), links = Json::array();
  const char* games[4] = {"sunsetrun", "skyace", "rotorhills", "ringwake"};
  for (int i = 0; i < 4; ++i) {
    images.push_back(asset("promo" + std::to_string(i)));
    links.push_back(std::string("https://play.google.com/store/apps/details?id=com.ringwake.") +
                    games[i]);
  }
  add(ads, "CrossAds", Json{{"Images", images}, {"Links", links}, {"delay", 3}});
  add(ads, "UiButton",
      Json{{"onClick",
            Json::array({Json{{"target", path(".")}, {"type", "CrossAds"}, {"op", "OpenLink"}}})}});
  child(ads, text("Caption", "MORE GAMES", {0.5f, 1}, {0, 14}, {300, 26},
                  {.fontSize = 22, .tint = color(1, 0.9f, 0.4f), .bold = true}));
  return ads;
}

Json canvas() {
  Json c = object("Canvas");
  add(c, "Canvas");
  add(c, "UiRect", fullScreen());
  add(c, "RaceHud",
      Json{{"controls", path(kBoat)},
           {"ringQuota", path("/Canvas/InRacePanel/RingQuota")},
           {"go", path("/Canvas/Go")},
           {"speed", path("/Canvas/InRacePanel/Speedometer/Speed")},
           {"failureReason", path("/Canvas/FailurePanel/Reason")}});
  child(c, inRacePanel());
  startLights(c);
  child(c, goCue());
  Json pause = panel("PausePanel", "Paused");
  child(pause, clickButton("Resume", "Resume", "Resume", "ui_button_green", "icon_play", {0, 115}));
  child(pause,
        clickButton("Restart", "Restart", "Restart", "ui_button_blue", "icon_restart", {0, 15}));
  child(pause,
        clickButton("MainMenu", "Main menu", "MainMenu", "ui_button", "icon_home", {0, -85}));
  child(c, std::move(pause));
  Json failed = panel("FailurePanel", "Race lost");
  child(failed, text("Subtitle", "Out of time, or too few rings", {0.5f, 0.5f}, {0, 140}, {540, 40},
                     {.fontSize = 28, .tint = color(1, 0.8f, 0.6f)}));
  // Why this race was lost, written by the interface when the race is lost.
  child(failed, text("Reason", "", {0.5f, 0.5f}, {0, 92}, {540, 50},
                     {.fontSize = 38, .tint = color(1, 0.85f, 0.3f), .bold = true}));
  child(failed,
        clickButton("Restart", "Try again", "Restart", "ui_button_green", "icon_restart", {0, 5}));
  child(failed,
        clickButton("MainMenu", "Main menu", "MainMenu", "ui_button", "icon_home", {0, -95}));
  child(c, std::move(failed));
  // The stars on the card's rim stay clear below the banner at the top of the screen.
  Json done = panel("CompletePanel", "Level complete!");
  for (int i = 0; i < 3; ++i)
    child(done,
          image("Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 1) * 88.f, i == 1 ? 246.f : 236.f},
                {i == 1 ? 96.f : 80.f, i == 1 ? 96.f : 80.f}, "icon_star"));
  // The run's time and medal against the course's best, filled by the time trial.
  const TextStyle result{.fontSize = 28, .bold = true};
  const TextStyle gold{.fontSize = 28, .tint = color(1, 0.85f, 0.3f), .bold = true};
  child(done, text("ResultTime", "", {0.5f, 0.5f}, {-130, 138}, {250, 34}, result));
  child(done, text("ResultBest", "", {0.5f, 0.5f}, {130, 138}, {250, 34}, result));
  child(done, text("ResultMedal", "", {0.5f, 0.5f}, {-130, 104}, {250, 34}, gold));
  Json record = text("NewRecord", "New record!", {0.5f, 0.5f}, {130, 104}, {250, 34},
                     {.fontSize = 30, .tint = color(0.45f, 1, 0.55f), .bold = true});
  record["active"] = false;
  child(done, std::move(record));
  const Vec2 button{300, 76};
  child(done, clickButton("NextLevel", "Next level", "NextLevel", "ui_button_green", "icon_next",
                          {0, 46}, button));
  child(done, clickButton("Restart", "Race again", "Restart", "ui_button_blue", "icon_restart",
                          {0, -40}, button));
  child(done, clickButton("MainMenu", "Main menu", "MainMenu", "ui_button", "icon_home", {0, -126},
                          button));
  child(c, std::move(done));
  Json info = panel("InfoPanel", "How to race", {620, 300});
  child(info, text("Text", "Hold GO to speed up, steer with the arrows", {0.5f, 0.5f}, {0, 40},
                   {540, 120}, {.fontSize = 32}));
  child(c, std::move(info));
  Json loading = panel("LoadingPanel", "", {560, 380}, 20);
  components(loading)[1]["fields"]["color"] = color(0.02f, 0.08f, 0.2f, 0.92f);
  child(loading, image("Logo", {0.5f, 0.5f}, {0, 60}, {440, 220}, "logo"));
  child(loading, text("Title", "RINGWAKE", {0.5f, 0.5f}, {110, 60}, {200, 60},
                      {.fontSize = 40, .bold = true}));
  child(loading, text("Text", "Loading...", {0.5f, 0.5f}, {0, -110}, {460, 70},
                      {.fontSize = 44, .bold = true}));
  child(c, std::move(loading));
  child(c, hintCard(0, "Steer with the\narrows on the left,\nor tilt the phone"));
  child(c, hintCard(1, "Hold GO to speed\nup, BRAKE and\nREV to slow down"));
  // The first course's quota, named as the level button names it.
  child(c, hintCard(2, "Pass at least " + std::to_string(rw::courseRingQuota(0)) + "\nof the " +
                           std::to_string(rw::courseRings(0).size()) +
                           " rings, then\ncross the finish\nin time"));
  child(c, crossAds());
  // The quit dialog is modal: drawn over everything, its backdrop takes the pointer from
  // every button beneath it (the pause button, the promotion, a panel's buttons).
  Json quit = panel("QuitPanel", "Quit the game?", {620, 340}, 40);
  components(quit)[1]["fields"]["raycastTarget"] = true;
  child(quit, clickButton("QuitYes", "Yes", "QuitYes", "ui_button_red", "icon_close", {-150, 0},
                          {250, 88}));
  child(quit,
        clickButton("QuitNo", "No", "QuitNo", "ui_button_green", "icon_play", {150, 0}, {250, 88}));
  child(c, std::move(quit));
  return c;
}

// ---- The craft ------------------------------------------------------------------------

Json meshRenderer(const std::string& mesh, const std::string& material) {
  return Json{{"mesh", asset(mesh)}, {"sharedMaterial", asset(material)}};
}

Json look(const std::string& name, const std::string& mesh, const std::string& material) {
  Json o = object(name);
  add(o, "MeshRenderer", meshRenderer(mesh, material));
  return o;
}

// The hull and the seat are the two painted parts; the race gives them the saved paint.
// The rider sits in the model so it rolls with the craft. Between the model the race rolls
// and the meshes, the Ride layer floats the looks on the water (CraftRide); the craft's
// spray and its answer to a knock sit beside the race on the craft.
Json craftHierarchy(Json controls) {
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
  // Foam on the water behind the craft.
  components(boat).push_back(Json{{"type", "WakeSource"}});
  add(boat, "CraftSpray", Json{{"controls", path(".")}, {"spray", path("/Spray")}});
  add(boat, "CraftImpact",
      Json{{"controls", path(".")}, {"spray", path("/Spray")}, {"shake", path("/MainCamera")}});
  Json& model = child(boat, object("Model"));
  Json& ride = child(model, object("Ride"));
  add(ride, "CraftRide", Json{{"controls", path(kBoat)}});
  child(ride, look("Body", "jetski_hull", "paint0"));
  child(ride, look("Seat", "jetski_seat", "paint0"));
  child(ride, look("Rider", "jetski_rider", "rider"));
  Json& hull = child(boat, object("Hull"));
  for (const auto& [name, z] : {std::pair{"HullFront", 0.8f}, std::pair{"HullBack", -0.8f}}) {
    Json o = object(name);
    o["position"] = vec({0, 0, z});
    add(o, "BoxCollider", Json{{"size", vec({1.2f, 1.f, 1.6f})}});
    child(hull, std::move(o));
  }
  Json engine = object("Engine");
  add(engine, "AudioSource",
      Json{{"clip", asset("engine_loop")}, {"loop", true}, {"volume", 0.45}});
  child(boat, std::move(engine));
  // What the race camera looks at: a little above the craft, so the view runs out ahead.
  Json aim = object("CameraTarget");
  aim["position"] = vec(kCameraAim);
  child(boat, std::move(aim));
  children(root).push_back(std::move(boat));
  return root;
}

// The race camera rides low behind the craft and looks just over it, so the horizon and
// the rings ahead sit well below the plates along the top of the screen.
Json followCamera(Json sky) {
  Json cam = object("MainCamera");
  cam["tag"] = "MainCamera";
  cam["position"] = vec(kCameraAim + Vec3{0, kCameraHeight, -kCameraDistance});
  add(cam, "Camera", Json{{"background", std::move(sky)}, {"fieldOfView", 60}, {"farClip", 2000}});
  add(cam, "AudioListener");
  add(cam, "SmoothFollow",
      Json{{"target", path(kBoat + "/CameraTarget")},
           {"distance", kCameraDistance},
           {"height", kCameraHeight}});
  add(cam, "CameraShake");
  return cam;
}

// The pool the craft's spray, the knocks and the buoys throw their water from.
Json spray() {
  Json o = object("Spray");
  add(o, "WaterSpray", Json{{"drop", asset("spray_drop")}, {"material", asset("spray")}});
  return o;
}

// ---- Courses --------------------------------------------------------------------------

// How a level looks: midday lagoons first, the afternoon and a sunset on the last ones.
struct LevelLook {
  float sky[3];
  float sun[3];
  float sunPitch, sunYaw, intensity, ambient;
  const char* water;
  bool fences;  // floating barriers mark the edge instead of harbour walls
};

// clang-format off
const LevelLook kLooks[rw::kCourseCount] = {
    {{0.55f, 0.82f, 0.97f}, {1.00f, 0.97f, 0.90f}, 52, -30, 1.05f, 0.45f, "water", false},
    {{0.58f, 0.84f, 0.96f}, {1.00f, 0.96f, 0.88f}, 48, 20, 1.05f, 0.45f, "water", true},
    {{0.50f, 0.80f, 0.98f}, {1.00f, 0.98f, 0.92f}, 58, -60, 1.05f, 0.45f, "water", false},
    {{0.62f, 0.86f, 0.95f}, {1.00f, 0.95f, 0.86f}, 44, 60, 1.00f, 0.45f, "water", true},
    {{0.70f, 0.84f, 0.92f}, {1.00f, 0.93f, 0.80f}, 38, 140, 1.00f, 0.44f, "water", false},
    {{0.84f, 0.82f, 0.74f}, {1.00f, 0.90f, 0.72f}, 32, 170, 1.00f, 0.44f, "water", true},
    {{0.90f, 0.78f, 0.64f}, {1.00f, 0.86f, 0.66f}, 26, 190, 1.00f, 0.45f, "water_deep", false},
    {{0.95f, 0.70f, 0.55f}, {1.00f, 0.80f, 0.60f}, 20, 200, 0.98f, 0.46f, "water_deep", true},
    {{0.96f, 0.64f, 0.56f}, {1.00f, 0.76f, 0.58f}, 16, 170, 0.95f, 0.47f, "water_deep", false},
    {{0.93f, 0.56f, 0.48f}, {1.00f, 0.72f, 0.52f}, 12, 185, 0.95f, 0.48f, "water_deep", true},
};
// clang-format on

Json skyColor(int level) {
  const auto& s = kLooks[level].sky;
  return color(s[0], s[1], s[2]);
}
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
constexpr float kFenceLength = 10.f;  // one boundary_fence piece
constexpr float kIslandMeshRadius = 10.f;
constexpr float kRockMeshRadius = 1.5f;

// A floating barrier along the wall's line, one piece per ten metres.
void fenceAlong(Json& wall, float length, bool alongZ) {
  const int pieces = static_cast<int>(std::ceil(length / kFenceLength));
  const float first = -(pieces - 1) * kFenceLength / 2;
  for (int k = 0; k < pieces; ++k) {
    Json piece = look("Fence" + std::to_string(k), "boundary_fence", "fence");
    const float at = first + k * kFenceLength;
    piece["position"] = vec(alongZ ? Vec3{0, 0, at} : Vec3{at, 0, 0});
    if (alongZ) piece["rotation"] = vec({0, 90, 0});
    child(wall, std::move(piece));
  }
}

Json boundaries(int level, const Area& a) {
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
    // The looks hang below the collider so scaling them leaves the collider as it is.
    const bool alongZ = wall.size.z > wall.size.x;
    if (kLooks[level].fences) {
      fenceAlong(o, alongZ ? wall.size.z : wall.size.x, alongZ);
    } else {
      Json block = look("Block", "boundary_wall", "wall");
      block["scale"] = vec(wall.size);
      child(o, std::move(block));
    }
    children(group).push_back(std::move(o));
  }
  return group;
}

// Islands on even levels, sea rocks on odd ones, each filling its collider; the larger
// islands get an extra palm and a boulder on the beach, both inside the collider.
Json islands(int level, const Area& a, const std::vector<Segment>& path) {
  Json group = object("Islands");
  group["tag"] = "Boundary";  // running aground costs speed like the course edge
  constexpr float kCell = 55.f;
  int n = 0;
  const int cols = static_cast<int>((a.maxX - a.minX) / kCell);
  const int rows = static_cast<int>((a.maxZ - a.minZ) / kCell);
  const bool rocky = level % 2 == 1;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      const float radius = 5.f + 6.f * scatter(level, i, j, 3);
      const Vec3 p{a.minX + (i + 0.2f + 0.6f * scatter(level, i, j, 1)) * kCell, 0,
                   a.minZ + (j + 0.2f + 0.6f * scatter(level, i, j, 2)) * kCell};
      if (scatter(level, i, j, 4) > 0.45f) continue;
      if (clearance(p, path) < kIslandClearance + radius) continue;
      if (std::sqrt(p.x * p.x + p.z * p.z) < kIslandClearance + radius) continue;
      Json o = object((rocky ? "Rock" : "Island") + std::to_string(n++));
      o["position"] = vec(p);
      add(o, "SphereCollider", Json{{"radius", round3(radius)}});
      const int shape = static_cast<int>(scatter(level, i, j, 5) * (rocky ? 3 : 4));
      const float yaw = std::floor(scatter(level, i, j, 6) * 360);
      Json body = rocky ? look("Look", "rock" + std::to_string(shape), "rock")
                        : look("Look", "island" + std::to_string(shape), "island");
      const float size = radius / (rocky ? kRockMeshRadius : kIslandMeshRadius);
      body["scale"] = vec({size, rocky ? size * 0.8f : std::max(size, 0.8f), size});
      body["rotation"] = vec({0, yaw, 0});
      child(o, std::move(body));
      if (!rocky && radius > 8) {
        Json palm = look("Palm", "palm_tree", "palm");
        palm["position"] = vec({radius * 0.3f, 0.6f, -radius * 0.25f});
        palm["rotation"] = vec({0, yaw + 120, 0});
        child(o, std::move(palm));
        Json boulder = look("Boulder", "rock" + std::to_string(shape % 3), "rock");
        boulder["position"] = vec({-radius * 0.55f, 0, radius * 0.45f});
        boulder["rotation"] = vec({0, yaw + 45, 0});
        child(o, std::move(boulder));
      }
      children(group).push_back(std::move(o));
    }
  return group;
}

// A pair of buoys marks each ring position, so the line can be read from afar: the
// bobbing red-and-white one on the left, the yellow marker on the right.
Json buoys(int level) {
  Json group = object("Buoys");
  int n = 0;
  for (const auto& r : rw::courseRings(level))
    for (float side : {-6.f, 6.f}) {
      // Ridden into, a buoy splashes and rocks (its collider only notices the craft);
      // the bobbing float hangs under it so the two motions add up.
      Json o = object("Buoy" + std::to_string(n++));
      Vec3 p = r.position + r.rotation() * Vec3(side, 0, 0);
      p.y = 0;
      o["position"] = vec(p);
      add(o, "SphereCollider",
          Json{{"isTrigger", true}, {"center", vec({0, 0.6f, 0})}, {"radius", 0.8}});
      add(o, "BuoySplash");  // finds the race's spray by itself: a level cannot name it
      Json float_ = object("Float");
      add(float_, "MeshRenderer", meshRenderer(side < 0 ? "buoy" : "buoy_yellow", "buoy"));
      add(float_, "Animation",
          Json{{"clips", Json::array({asset("BuoyBob")})}, {"playOnStart", true}});
      child(o, std::move(float_));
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
  add(o, "MeshRenderer", meshRenderer("finish_gate", "gate"));
  Json cam = object("CamPos1");
  cam["position"] = vec(view.position);
  cam["rotation"] = vec(view.rotation.eulerAngles());
  return Json::array({std::move(o), std::move(cam)});
}

// The level's sun and sky; the sky colour goes to the race's camera when the level is built.
Json sky(int level) {
  const LevelLook& l = kLooks[level];
  Json sun = object("Sun");
  sun["rotation"] = vec({l.sunPitch, l.sunYaw, 0});
  add(sun, "Light",
      Json{{"color", color(l.sun[0], l.sun[1], l.sun[2])},
           {"intensity", l.intensity},
           {"ambient", l.ambient}});
  add(sun, "LevelSky", Json{{"background", skyColor(level)}});
  return sun;
}

Json environment(int level) {
  Json env = object("Level" + std::to_string(level));
  env["position"] = vec({0, 0, 0});
  const auto path = coursePath(level);
  const Area area = courseArea(path, kBoundaryMargin);
  children(env).push_back(sky(level));
  const Vec3 centre{(area.minX + area.maxX) / 2, 0, (area.minZ + area.maxZ) / 2};
  Json water = look("Water", "water", kLooks[level].water);
  water["position"] = vec(centre);
  water["scale"] = vec({area.maxX - area.minX + 200, 1, area.maxZ - area.minZ + 200});
  children(env).push_back(std::move(water));
  // The open sea out to the haze, a little below the course's water.
  Json sea = look("Sea", "water_sea", "water_deep");
  sea["position"] = vec({centre.x, -0.6f, centre.z});
  sea["scale"] = vec({3, 1, 3});
  children(env).push_back(std::move(sea));
  children(env).push_back(boundaries(level, area));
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

// The ring rises when placed and spins away when passed; the ring's own component plays
// both clips by name.
Json ringTemplate() {
  Json ring = object("Ring");
  add(ring, "HurdleCont");
  add(ring, "BoxCollider", Json{{"isTrigger", true}, {"size", vec({8, 6, 1.5f})}});
  add(ring, "Animation",
      Json{{"clips", Json::array({asset("RingRise"), asset("CircleAnimation")})}});
  // The ring to take next glows and carries a beacon until it is counted.
  add(ring, "RingGlow", Json{{"glow", path("./Glow")}, {"beacon", path("./Beacon")}});
  child(ring, look("Hoop", "ring", "ring"));
  child(ring, look("Glow", "ring_glow", "glow"));
  child(ring, look("Beacon", "ring_beacon", "glow"));
  return ring;
}

// ---- Scenes ---------------------------------------------------------------------------

Json assets(const std::string& prefix, int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(asset(prefix + std::to_string(i)));
  return list;
}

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
  // The switch pictures in their customary order: sound on/off, music on/off, tilt off/on.
  Json switches = Json::array();
  for (const char* s : {"icon_sound_on", "icon_sound_off", "icon_music_on", "icon_music_off",
                        "icon_tilt_off", "icon_tilt_on"})
    switches.push_back(asset(s));
  return Json{
      {"Ring", templ("Ring")},
      {"MenuPanel", std::move(panels)},
      {"Hints", std::move(hints)},
      {"Lights", std::move(lights)},
      {"speedoMeterNeedle", path("/Canvas/InRacePanel/Speedometer/Needle")},
      {"Music", path("/Music")},
      {"ButtonClick", path("/ButtonClick")},
      {"Sounds", std::move(switches)},
      {"Button", asset("Button")},
      {"Button1", path("/Canvas/InRacePanel/TurnLeft")},
      {"Button2", path("/Canvas/InRacePanel/TurnRight")},
      {"Env", std::move(env)},
      {"JetSkiPart",
       Json::array({path(kBoat + "/Model/Ride/Body"), path(kBoat + "/Model/Ride/Seat")})},
      {"Textures", assets("paint", 10)},
      {"TimeLeft", rw::kCourseBaseTime},
      {"Clock", path("/Canvas/InRacePanel/Clock")},
      {"Collectables", path("/Canvas/InRacePanel/RingCounter")},
      {"InsPositions", std::move(containers)},
      {"QuitPanel", path("/Canvas/QuitPanel")}};
}

Json audioObject(const std::string& name, Json fields) {
  Json o = object(name);
  add(o, "AudioSource", std::move(fields));
  return o;
}

// The race's effects: heard from the craft's engine source and this object's own.
Json raceSounds() {
  Json o = audioObject("RaceSounds", Json{{"volume", 0.9}});
  add(o, "RaceSounds",
      Json{{"controls", path(kBoat)},
           {"engineSource", path(kBoat + "/Engine")},
           {"effectsSource", path(".")},
           {"clickSource", path("/ButtonClick")},
           {"engineLoop", asset("engine_loop")},
           {"ringChime", asset("ring_chime")},
           {"lightBeep", asset("light_beep")},
           {"goBeep", asset("go_beep")},
           {"finishFanfare", asset("finish_fanfare")},
           {"failJingle", asset("fail_jingle")},
           {"clockTick", asset("clock_tick")},
           {"hullThump", asset("hull_thump")},
           {"impacts", path(kBoat)}});
  return o;
}

Json musicSource() {
  return audioObject(
      "Music",
      Json{{"clip", asset("race_music")}, {"loop", true}, {"playOnStart", true}, {"volume", 0.6}});
}

Json clickSource() { return audioObject("ButtonClick", Json{{"clip", asset("Button")}}); }

// The time trial around the race. It comes first so its physics step samples the craft
// before the craft's own step turns it.
Json timeTrial() {
  Json o = object("TimeTrial");
  Json stars = Json::array();
  for (int i = 0; i < 3; ++i)
    stars.push_back(path("/Canvas/CompletePanel/Star" + std::to_string(i)));
  add(o, "TimeTrial",
      Json{{"craft", path(kBoat)},
           {"ghostTemplate", templ("Ghost")},
           {"best", path("/Canvas/InRacePanel/BestTime")},
           {"bestText", path("/Canvas/InRacePanel/BestTime/Text")},
           {"split", path("/Canvas/InRacePanel/Split")},
           {"splitText", path("/Canvas/InRacePanel/Split/Text")},
           {"resultTime", path("/Canvas/CompletePanel/ResultTime")},
           {"resultBest", path("/Canvas/CompletePanel/ResultBest")},
           {"resultMedal", path("/Canvas/CompletePanel/ResultMedal")},
           {"newRecordBadge", path("/Canvas/CompletePanel/NewRecord")},
           {"stars", std::move(stars)}});
  return o;
}

// The best run's craft, rider and all, in one translucent material; no collider and no
// behaviour, so it can only be seen.
Json ghostTemplate() {
  Json ghost = object("Ghost");
  Json& model = child(ghost, object("Model"));
  child(model, look("Body", "jetski_hull", "ghost"));
  child(model, look("Seat", "jetski_seat", "ghost"));
  child(model, look("Rider", "jetski_rider", "ghost"));
  return ghost;
}

Json raceScene() {
  Json objects = Json::array();
  objects.push_back(timeTrial());
  objects.push_back(craftHierarchy(raceControls()));
  objects.push_back(followCamera(skyColor(0)));
  objects.push_back(spray());
  objects.push_back(musicSource());
  objects.push_back(clickSource());
  objects.push_back(raceSounds());
  objects.push_back(ringPositions());
  objects.push_back(canvas());
  return Json{{"objects", std::move(objects)}};
}

// The driving test scene: the craft, a follow camera, a quit panel, one wall and a patch
// of water under a midday sun.
Json craftTestScene() {
  Json controls{
      {"QuitPanel", path("/QuitPanel")}, {"ButtonClick", path("/ButtonClick")}, {"TimeLeft", 60}};
  Json objects = Json::array();
  objects.push_back(craftHierarchy(std::move(controls)));
  objects.push_back(followCamera(skyColor(0)));
  objects.push_back(spray());
  objects.push_back(clickSource());
  Json quit = object("QuitPanel");
  quit["active"] = false;
  objects.push_back(std::move(quit));
  Json walls = object("Walls");
  walls["tag"] = "Boundary";
  Json wall = object("WallBehind");
  wall["position"] = vec({0, 0, -12});
  add(wall, "BoxCollider", Json{{"size", vec({40, 6, 2})}});
  Json block = look("Block", "boundary_wall", "wall");
  block["scale"] = vec({40, 6, 2});
  child(wall, std::move(block));
  children(walls).push_back(std::move(wall));
  objects.push_back(std::move(walls));
  Json water = look("Water", "water", "water");
  water["scale"] = vec({300, 1, 300});
  objects.push_back(std::move(water));
  objects.push_back(sky(0));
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
  put("templates/Ghost.json", ghostTemplate());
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
