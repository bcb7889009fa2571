// RenderSystem: the engine subsystem that advances animations every frame and hands
// the scene to a render backend. Headless runs use no backend (nothing is drawn);
// the window build installs its OpenGL backend.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace rw {

class Camera;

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
  // The camera being drawn while a backend renders; null otherwise (or once destroyed).
  Camera* renderingCamera() const;
  void setRenderingCamera(Camera* c);

  // Starts playOnStart animations, advances playing ones and every wake by the frame's
  // scaled time, then lets the backend draw.
  void render() override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  Ref<Camera> renderingCamera_;
};

RenderSystem& installRender(Engine& engine);

}  // namespace rw
