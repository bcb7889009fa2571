/*
 * Digests the physics world and the race into two separate hashes, so a mismatch between two
 * copies shows which side differs. The probe computes them afresh at each request.
 */
#include "race/SimulationHash.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/core/StateHash.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"

namespace rw {

SimulationHash simulationHash(Engine& engine) {
  SimulationHash out;
  // Without a physics world this half stays 0.
  if (const PhysicsWorld* world = engine.subsystem<PhysicsWorld>())
    out.physics = world->stateHash();
  StateHash h;
  // RingsPassed is shared by the whole race, so it is added once, outside the loop over the
  // crafts.
  h.add(HurdleContState::RingsPassed);
  for (const JetSkiControls* craft : engine.findComponents<JetSkiControls>()) {
    const Transform& t = craft->transform();
    h.add(t.position()).add(t.rotation());
    h.add(craft->speed).add(craft->tilt).add(craft->count).add(craft->right).add(craft->left);
    h.add(craft->StartGame).add(craft->GameOver).add(craft->MissionAccomplished);
    if (const Transform* model = craft->child0.get()) h.add(model->localRotation());
  }
  out.race = h.value();
  return out;
}

void registerSimulationProbe() {
  registerProbe("simulation", [](Engine& e) {
    const SimulationHash s = simulationHash(e);
    // Hex text keeps all 64 bits even for readers that hold JSON numbers as doubles.
    return nlohmann::json{{"physics", StateHash::hex(s.physics)}, {"race", StateHash::hex(s.race)}};
  });
}

}  // namespace rw
