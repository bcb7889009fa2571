/*
 * Runs the picture's part of a frame and chooses the cameras. render() steps the enabled
 * animations, then the wakes, and calls the backend last, so it draws this frame's state; without
 * a backend the stepping still happens. viewCamera works on the order that camerasInDrawOrder
 * gives, and renderingCamera falls back on it when no camera is set.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/WakeSource.h"

namespace rw {

RenderSystem* RenderSystem::current() {
  return Engine::exists() ? Engine::current().subsystem<RenderSystem>() : nullptr;
}

bool RenderSystem::picturesSeen() {
  const RenderSystem* rs = current();
  return !rs || rs->picturesSeen_;
}

Camera* RenderSystem::renderingCamera() const {
  if (Camera* drawing = renderingCamera_.get()) return drawing;
  return Engine::exists() ? viewCamera(Engine::current()) : nullptr;
}

std::vector<Camera*> RenderSystem::camerasInDrawOrder(Engine& engine) {
  std::vector<Camera*> cams = engine.findComponents<Camera>();
  std::erase_if(cams, [](Camera* c) { return !c->enabled(); });
  // Stable, so cameras of equal depth keep the order in which the engine listed them.
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* RenderSystem::viewCamera(Engine& engine) {
  const std::vector<Camera*> cams = camerasInDrawOrder(engine);
  auto fillsScreen = [](const Camera* c) {
    const Rect& v = c->viewport;
    return v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1;
  };
  // Walks back from the last drawn: with full-screen cameras at depths 0 and 1 and a corner view
  // at 2, it picks depth 1.
  for (auto it = cams.rbegin(); it != cams.rend(); ++it)
    if (fillsScreen(*it)) return *it;
  return cams.empty() ? nullptr : cams.back();
}

void RenderSystem::setRenderingCamera(Camera* c) { renderingCamera_ = Ref<Camera>(c); }

void RenderSystem::render() {
  Engine& engine = Engine::current();
  const float dt = engine.deltaTime();
  for (Animation* a : engine.findComponents<Animation>()) {
    if (!a->enabled()) continue;
    if (!a->startedOnce_) {
      // Set even when nothing can be played, so a clip added later is not started here.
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
