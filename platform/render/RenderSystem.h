// RenderSystem: the engine subsystem that advances animations every frame and hands
// the scene to a render backend. Headless runs use no backend (nothing is drawn);
// the window build installs its OpenGL backend.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace rw {

class Camera;
class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws every camera's view of the engine's scene, then the UI and GUI on top.
  virtual void renderFrame(Engine& engine) = 0;
};

class RenderSystem : public Subsystem {
 public:
  // The engine's render system, or null when none is installed.
  static RenderSystem* current();
  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }
  // The camera being drawn while a backend renders; at any other time the camera the
  // player is looking through (viewCamera), so game code asking between draws (markers
  // projected in onGui, a view switched in onFrame) gets the picture on screen. Null when
  // no camera is enabled.
  Camera* renderingCamera() const;
  void setRenderingCamera(Camera* c);
  // The cameras as a frame draws them: enabled, on active objects, by depth (later on top).
  static std::vector<Camera*> camerasInDrawOrder(Engine& engine);
  // The camera whose picture fills the screen last: the topmost full-screen camera, or the
  // topmost of any when none fills the screen. Headless runs answer the same as the window.
  static Camera* viewCamera(Engine& engine);

  // Starts playOnStart animations, advances playing ones and every wake by the frame's
  // scaled time, then lets the backend draw.
  void render() override;

  // Whether anyone sees the frames. The window and the page draw them and say so; a
  // headless run (a scripted run, a verifier's replay) sees none, so work that only changes
  // the picture (spray, the way arrow's layout, the camera's shake) is left out there, and
  // nothing the simulation reads depends on it (the hull's ride on the swell stays: the
  // best run's ghost keeps it). An engine
  // without a render system (a component's own test) counts as seen.
  static bool picturesSeen();
  void setPicturesSeen(bool seen) { picturesSeen_ = seen; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  bool picturesSeen_ = false;
  Ref<Camera> renderingCamera_;
};

RenderSystem& installRender(Engine& engine);

}  // namespace rw
