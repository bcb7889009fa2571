// SimulationHash: the race's simulated state as one number, so two copies of the game (the
// desktop's and the web page's, or one frame rate and another) can be compared step by step:
// the physics world's state (PhysicsWorld::stateHash) and every craft's driving state (its
// speed, tilt, heading and turning, where it is, its model's roll, the rings spawned and
// passed, the race's result). The scripted runs read it as `{"get": "simulation"}`.
#pragma once

#include <cstdint>

namespace rw {

class Engine;

struct SimulationHash {
  uint64_t physics = 0;
  uint64_t race = 0;
};

SimulationHash simulationHash(Engine& engine);

// Registers the "simulation" read-out of the scripted runs.
void registerSimulationProbe();

}  // namespace rw
