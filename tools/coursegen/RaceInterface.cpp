#include "RaceInterface.h"

#include <stdexcept>
#include <string>
#include <tuple>

#include "race/CourseTable.h"

namespace coursegen {
namespace {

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
// Where the element goes on a short screen instead (a phone held sideways).
void placeWhenShort(Json& o, Vec2 anchor, Vec2 offset, Vec2 size) {
  add(o, "UiCompact", rect(anchor, offset, size));
}
// The direct child of `o` by that name, which the panels below place anew on a short screen.
Json& childNamed(Json& o, const std::string& name) {
  for (Json& c : children(o))
    if (c["name"] == name) return c;
  throw std::runtime_error("coursegen: no child " + name);
}
// A centred element's place on a short screen.
void compactAt(Json& panel, const std::string& name, Vec2 offset, Vec2 size) {
  placeWhenShort(childNamed(panel, name), {0.5f, 0.5f}, offset, size);
}
Json fullScreen() {
  return Json{{"anchorMin", vec2(0, 0)}, {"anchorMax", vec2(1, 1)}, {"size", vec2(0, 0)}};
}

const Json kWhite = color(1, 1, 1);

struct TextStyle {
  int fontSize = 30;
  Json tint = kWhite;
  bool bold = false;
  const char* alignment = "middle-center";
  bool value = false;  // a number the player reads at a glance: never under 14 points
};

// Points a value's text never goes under; captions keep the interface's own floor.
constexpr float kValuePoints = 14;

Json text(const std::string& name, const std::string& words, Vec2 anchor, Vec2 offset, Vec2 size,
          const TextStyle& style) {
  Json o = object(name);
  add(o, "UiRect", rect(anchor, offset, size));
  Json fields{{"text", words}, {"fontSize", style.fontSize}, {"color", style.tint}};
  if (style.bold) fields["bold"] = true;
  if (std::string(style.alignment) != "middle-center") fields["alignment"] = style.alignment;
  if (style.value) fields["minFontSize"] = kValuePoints;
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
// panel's own buttons (its direct children) draw on top of it. Its content keeps clear of
// the banner and of the promotion under it, shrinking on a small screen to fit between.
Json panel(const std::string& name, const std::string& title, Vec2 card = {620, 430},
           float cardY = 40) {
  Json o = object(name);
  o["active"] = false;
  add(o, "UiRect", fullScreen());
  add(o, "UiImage",
      Json{{"sprite", asset("ui_white")},
           {"color", color(0.02f, 0.06f, 0.16f, 0.5f)},
           {"raycastTarget", false}});
  add(o, "UiFit", Json{{"avoid", Json::array({path("/Canvas/CrossAdsPanel")})}});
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
              {.fontSize = 17, .tint = color(0.55f, 0.95f, 0.95f), .bold = true, .value = true});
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
                    {.fontSize = 24, .tint = color(1, 0.9f, 0.4f), .bold = true, .value = true}));
  child(o, std::move(arrow));
  return o;
}

// The thumbs' buttons in the bottom corners, the plates along the top edge and the dial on
// the left between them: the water ahead of the craft, in the middle, stays clear.
Json inRacePanel() {
  Json p = object("InRacePanel");
  add(p, "UiRect", fullScreen());
  // The way arrow goes wherever the next ring is: the panel's layout does not follow it.
  add(p, "UiFit", Json{{"skip", Json::array({path("./WayPointer")})}});
  child(p, holdButton("TurnLeft", "icon_turn_left", "TurnLeft", {0, 0}, {115, 115}, 165));
  child(p, holdButton("TurnRight", "icon_turn_right", "TurnRight", {0, 0}, {300, 115}, 165));
  child(p, holdButton("Accelerate", "icon_accelerate", "Speed", {1, 0}, {-120, 130}, 185));
  child(p, holdButton("Brake", "icon_brake", "Brake", {1, 0}, {-305, 95}, 130));
  child(p, holdButton("Reverse", "icon_reverse", "Decelerate", {1, 0}, {-120, 320}, 120));
  child(p, iconButton("SteeringSwitch", "icon_tilt_on", "ControlTransfer", {0, 1}, {345, -58}, 84));
  child(p, iconButton("PauseButton", "icon_pause", "Pause", {1, 1}, {-62, -58}, 88));
  // One tap to race again, as R on the keyboard does; far enough under the pause button
  // that the two stay apart as thumb-sized targets on a small phone.
  child(p, iconButton("RestartButton", "icon_restart", trialBinding("InstantRestart"), {1, 1},
                      {-62, -185}, 76));
  Json& dial = child(p, image("Speedometer", {0, 0}, {150, 330}, {215, 215}, "speedometer"));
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
    child(plate,
          text("Text", "", {0.5f, 0.5f}, {0, 0}, size,
               {.fontSize = font, .tint = color(0.85f, 0.95f, 1), .bold = true, .value = true}));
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
                 .alignment = "middle-left",
                 .value = true}));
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

// The front end's cross-promotion carousel; a tap opens the picture's link. Under the
// panels on a roomy screen; in the bottom-left corner, beside them, on a short one.
Json crossAds() {
  Json ads = image("CrossAdsPanel", {0.5f, 0}, {0, 86}, {300, 150}, "promo0", kWhite, true);
  placeWhenShort(ads, {0, 0}, {175, 95}, {300, 150});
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

}  // namespace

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
  // On a short screen the card is wide and low and its buttons stand in a row.
  compactAt(pause, "Card", {0, 10}, {1060, 300});
  compactAt(pause, "Title", {0, 95}, {1000, 80});
  for (const auto& [name, x] : {std::pair{"Resume", -350.f}, {"Restart", 0.f}, {"MainMenu", 350.f}})
    compactAt(pause, name, {x, -40}, {330, 88});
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
  compactAt(failed, "Card", {0, 10}, {1060, 360});
  compactAt(failed, "Title", {0, 125}, {1000, 80});
  compactAt(failed, "Subtitle", {0, 72}, {1000, 40});
  compactAt(failed, "Reason", {0, 25}, {1000, 50});
  compactAt(failed, "Restart", {-175, -85}, {330, 88});
  compactAt(failed, "MainMenu", {175, -85}, {330, 88});
  child(c, std::move(failed));
  // The medal won hangs on the card's rim, clear below the banner at the top of the screen.
  Json done = panel("CompletePanel", "Level complete!");
  child(done, image("Medal", {0.5f, 0.5f}, {0, 249}, {100, 100}, "medal_none"));
  // The run's time and medal against the course's best, filled by the time trial.
  const TextStyle result{.fontSize = 28, .bold = true, .value = true};
  const TextStyle gold{.fontSize = 28, .tint = color(1, 0.85f, 0.3f), .bold = true, .value = true};
  child(done, text("ResultTime", "", {0.5f, 0.5f}, {-130, 138}, {250, 34}, result));
  child(done, text("ResultBest", "", {0.5f, 0.5f}, {130, 138}, {250, 34}, result));
  child(done, text("ResultMedal", "", {0.5f, 0.5f}, {-130, 104}, {250, 34}, gold));
  Json record = text("NewRecord", "New record!", {0.5f, 0.5f}, {130, 104}, {250, 34},
                     {.fontSize = 30, .tint = color(0.45f, 1, 0.55f), .bold = true});
  record["active"] = false;
  child(done, std::move(record));
  // The next medal to race for: its mark, then its name and time.
  child(done, image("NextMark", {0.5f, 0.5f}, {-118, 72}, {40, 40}, "medal_bronze"));
  child(done, text("ResultNext", "", {0.5f, 0.5f}, {72, 72}, {330, 30},
                   {.fontSize = 24,
                    .tint = color(0.8f, 0.95f, 1),
                    .bold = true,
                    .alignment = "middle-left"}));
  // The run's place on the world board, beside the buttons, filled by the game online.
  Json world = text("World", "", {0.5f, 0.5f}, {222, -54}, {140, 66},
                    {.fontSize = 21, .tint = color(0.75f, 0.95f, 1), .bold = true});
  world["active"] = false;
  child(done, std::move(world));
  const Vec2 button{300, 66};
  child(done, clickButton("NextLevel", "Next level", "NextLevel", "ui_button_green", "icon_next",
                          {0, 22}, button));
  child(done, clickButton("Restart", "Race again", "Restart", "ui_button_blue", "icon_restart",
                          {0, -54}, button));
  child(done, clickButton("MainMenu", "Main menu", "MainMenu", "ui_button", "icon_home", {0, -130},
                          button));
  compactAt(done, "Card", {0, 0}, {1060, 400});
  compactAt(done, "Title", {0, 105}, {1000, 80});
  compactAt(done, "Medal", {0, 190}, {96, 96});
  compactAt(done, "ResultTime", {-130, 45}, {250, 34});
  compactAt(done, "ResultBest", {130, 45}, {250, 34});
  compactAt(done, "ResultMedal", {-130, 8}, {250, 34});
  compactAt(done, "NewRecord", {130, 8}, {250, 34});
  compactAt(done, "NextMark", {-118, -30}, {40, 40});
  compactAt(done, "ResultNext", {72, -30}, {330, 30});
  compactAt(done, "World", {395, 20}, {200, 66});
  for (const auto& [name, x] :
       {std::pair{"NextLevel", -350.f}, {"Restart", 0.f}, {"MainMenu", 350.f}})
    compactAt(done, name, {x, -110}, {330, 84});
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

}  // namespace coursegen
