/*
 * Builds two scenes as JSON, each a list under "objects": the full race and a small driving scene.
 * Objects are wired to one another by path text, so a name given where an object is made and the
 * path written here must change together; the race's interface paths follow the names set in
 * RaceInterface.cpp. Each scene hands craftHierarchy a set of control fields, the long one from
 * raceControls for the race and a short one written in place for the driving scene. The click
 * source and the craft, camera and spray builders serve both.
 */
#include "Scenes.h"

#include <string>
#include <utility>

#include "Craft.h"
#include "Environments.h"
#include "RaceInterface.h"
#include "race/CourseTable.h"

namespace coursegen {
namespace {

// Gathers the control fields that raceScene passes to craftHierarchy. Nearly all are references by
// path, template or asset name, so the objects they point at can be built later in the scene.
Json raceControls() {
  // The quit dialog is left out of this list and goes in its own QuitPanel field below.
  Json panels = Json::array();
  for (const char* p :
       {"InRacePanel", "PausePanel", "FailurePanel", "CompletePanel", "InfoPanel", "LoadingPanel"})
    panels.push_back(path(std::string("/Canvas/") + p));
  Json hints = Json::array(), lights = Json::array(), env = Json::array(),
       containers = Json::array();
  // Three hints and four lights, as many as canvas() makes: Hint0 to Hint2 and Light0 to Light3.
  // The LightHousing pictures are not listed, so the dark lamps stay whatever is done to these.
  for (int i = 0; i < 3; ++i) hints.push_back(path("/Canvas/Hint" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) lights.push_back(path("/Canvas/Light" + std::to_string(i)));
  // One pass fills both lists, so the same index means the same course in each: entry 2 is the
  // template Level2 in Env and /RingPositions/Level2 in InsPositions.
  for (int i = 0; i < rw::kCourseCount; ++i) {
    env.push_back(templ("Level" + std::to_string(i)));
    containers.push_back(path("/RingPositions/Level" + std::to_string(i)));
  }
  // The switch pictures in their customary order: sound on/off, music on/off, tilt off/on.
  Json switches = Json::array();
  // The position in this list carries the meaning: tilt on is entry 5, the picture the steering
  // switch starts with in the in-race panel.
  for (const char* s : {"icon_sound_on", "icon_sound_off", "icon_music_on", "icon_music_off",
                        "icon_tilt_off", "icon_tilt_on"})
    switches.push_back(asset(s));
  return Json{{"Ring", templ("Ring")},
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
  // This source gets a volume but no clip of its own; the clips are fields of the RaceSounds
  // component, which reaches the source through the path ".".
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
  // On a phone the rings and the knocks are felt as well as heard.
  add(o, "RaceVibration", Json{{"impacts", path(kBoat)}});
  return o;
}

Json musicSource() {
  return audioObject(
      "Music",
      Json{{"clip", asset("race_music")}, {"loop", true}, {"playOnStart", true}, {"volume", 0.6}});
}

// Unlike the music, it neither loops nor plays on start. Both scenes need it at the root, since
// their controls look for /ButtonClick.
Json clickSource() { return audioObject("ButtonClick", Json{{"clip", asset("Button")}}); }

// The time trial around the race. It comes first so its physics step samples the craft
// before the craft's own step turns it.
Json timeTrial() {
  Json o = object("TimeTrial");
  Json medals = Json::array();
  // Listed from bronze upwards, with the picture for no medal kept apart in noMedalSprite; adding
  // it here would shift every medal by one.
  for (const char* m : {"medal_bronze", "medal_silver", "medal_gold", "medal_wake"})
    medals.push_back(asset(m));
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
           {"medalMark", path("/Canvas/CompletePanel/Medal")},
           {"resultNext", path("/Canvas/CompletePanel/ResultNext")},
           {"nextMark", path("/Canvas/CompletePanel/NextMark")},
           {"medalSprites", std::move(medals)},
           {"noMedalSprite", asset("medal_none")}});
  return o;
}

}  // namespace

// The course surroundings are not placed here: the controls carry them as templates in Env, one
// per course. The camera starts with the sky colour of course 0.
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
  // There is no canvas in this scene, so the quit panel is named at the root, where an empty
  // inactive object stands for it below.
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
  // The tag goes on the parent, while the collider sits on the wall beneath it.
  walls["tag"] = "Boundary";
  Json wall = object("WallBehind");
  wall["position"] = vec({0, 0, -12});
  add(wall, "BoxCollider", Json{{"size", vec({40, 6, 2})}});
  Json block = look("Block", "boundary_wall", "wall");
  // The same numbers as the collider's size: change both together, or the wall seen and the wall
  // hit will differ. The scale is set on the child, leaving the collider's object unscaled.
  block["scale"] = vec({40, 6, 2});
  child(wall, std::move(block));
  children(walls).push_back(std::move(wall));
  objects.push_back(std::move(walls));
  Json water = look("Water", "water", "water");
  water["scale"] = vec({300, 1, 300});
  objects.push_back(std::move(water));
  // With no course template to supply them, the water and the sky are placed directly in the
  // scene.
  objects.push_back(sky(0));
  return Json{{"objects", std::move(objects)}};
}

}  // namespace coursegen
