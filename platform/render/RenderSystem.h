// RenderSystem: the engine subsystem that advances animations every frame and hands
// the scene to a render backend. Headless runs use no backend (nothing is drawn);
// the window build installs its OpenGL backend.
#pragma once

#include <memory>

#include "platform/core/Engine.h"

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
  static RenderSystem* current();
  void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }
  // The camera being drawn while a backend renders.
  Camera* renderingCamera() const { return renderingCamera_; }
  void setRenderingCamera(Camera* c) { renderingCamera_ = c; }

  void render() override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  Camera* renderingCamera_ = nullptr;
};

RenderSystem& installRender(Engine& engine);

}  // namespace rw
