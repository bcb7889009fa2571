#include "Templates.h"

namespace coursegen {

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

}  // namespace coursegen
