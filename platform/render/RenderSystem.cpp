#include "platform/render/RenderSystem.h"

#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/WakeSource.h"

namespace rw {

RenderSystem* RenderSystem::current() {
  return Engine::exists() ? Engine::current().subsystem<RenderSystem>() : nullptr;
}

Camera* RenderSystem::renderingCamera() const { return renderingCamera_.get(); }

void RenderSystem::setRenderingCamera(Camera* c) { renderingCamera_ = Ref<Camera>(c); }

void RenderSystem::render() {
  Engine& engine = Engine::current();
  const float dt = engine.deltaTime();
  for (Animation* a : engine.findComponents<Animation>()) {
    if (!a->enabled()) continue;
    if (!a->startedOnce_) {
      a->startedOnce_ = true;
      if (a->playOnStart && !a->clips.empty() && a->clips.front())
        a->play(a->clips.front()->name());
    }
    a->advance(dt);
  }
  for (WakeSource* w : engine.findComponents<WakeSource>())
    if (w->enabled()) w->advance(dt);
  if (backend_) backend_->renderFrame(engine);
}

RenderSystem& installRender(Engine& engine) {
  return engine.addSubsystem(std::make_unique<RenderSystem>());
}

}  // namespace rw
