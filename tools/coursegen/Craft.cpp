#include "Craft.h"

#include <utility>

namespace coursegen {
namespace {

// The race camera: the point over the craft it looks at, and how far behind and above
// that point it rides.
constexpr Vec3 kCameraAim{0, 1.2f, 0};
constexpr float kCameraDistance = 8.f;
constexpr float kCameraHeight = 2.f;

}  // namespace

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

}  // namespace coursegen
