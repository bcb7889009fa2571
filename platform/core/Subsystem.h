// Subsystem: a service that takes part in the engine's frame (physics, rendering, audio,
// the UI and GUI, the offline ads). The engine owns its subsystems and calls them in the
// frame order of the architecture notes; a service header needs only this one, not the
// engine's.
#pragma once

namespace rw {

// All hooks are optional.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void beginFrame() {}
  // After every component's onPhysicsStep: advance the world by dt and report contacts.
  virtual void physicsStep(float) {}
  virtual void render() {}
  // Runs the immediate-mode GUI passes (calling Engine::dispatchGui); true when it did.
  virtual bool gui() { return false; }
  virtual void endFrame() {}
  // The active scene is about to be torn down / a new one has been built.
  virtual void sceneUnloading() {}
  virtual void sceneLoaded() {}
};

}  // namespace rw
