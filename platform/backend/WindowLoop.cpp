#include "platform/backend/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/ads/OfflineAds.h"
#include "platform/backend/AdOverlay.h"
#include "platform/backend/AudioOpenAL.h"
#include "platform/backend/GlRenderer.h"
#include "platform/core/Log.h"

namespace rw {

namespace {
SdlWindow* g_window = nullptr;

}  // namespace

SdlWindow* activeWindow() { return g_window; }

std::unique_ptr<AudioBackend> openSoundDevice() {
  std::string why;
  auto al = AudioOpenAL::open(why);
  if (!al) {
    logWarning("Sound is off: " + why + "; the game plays on in silence");
    return nullptr;
  }
  return al;
}

bool runWindowed(Engine& engine, const WindowRunOptions& options, std::string& error,
                 WindowRunReport* report) {
  using clock = std::chrono::steady_clock;
  auto started = clock::now();
  auto window = SdlWindow::open(options.window, error);
  if (!window) return false;
  auto renderer = GlRenderer::create(error);
  if (!renderer) return false;
  g_window = window.get();
  engine.app().setScreenSize(window->drawableSize());
  std::unique_ptr<AdOverlay> overlay;
  if (auto* ads = engine.subsystem<OfflineAds>()) overlay = std::make_unique<AdOverlay>(*ads);
  auto takePress = [&](Vec2 p) {
    return overlay && overlay->press(p, window->drawableSize(), engine.time().realtime);
  };

  std::vector<double> frameMs;
  double drawCalls = 0, objects = 0;
  uint64_t frame = 0;
  window->paceFrame();
  while (!engine.app().quitRequested()) {
    ++frame;
    if (options.beforeFrame && !options.beforeFrame(engine, frame)) break;
    if (!window->pumpEvents(engine.input(), engine.app(), takePress)) break;
    float dt = window->paceFrame();
    auto t0 = clock::now();
    engine.frame(options.fixedDt ? *options.fixedDt : dt);
    renderer->renderFrame(engine, window->drawableSize());
    if (overlay) overlay->draw(*renderer, window->drawableSize(), engine.time().realtime);
    if (options.afterRender) options.afterRender(engine, frame);
    window->swap();
    auto ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    frameMs.push_back(ms);
    drawCalls += renderer->lastStats().drawCalls;
    objects += renderer->lastStats().objectsDrawn;
    if (frame == 1 && report)
      report->firstFrameSeconds = std::chrono::duration<double>(clock::now() - started).count();
  }
  g_window = nullptr;
  if (report && !frameMs.empty()) {
    report->frames = frame;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    report->medianFrameMs = sorted[sorted.size() / 2];
    report->p99FrameMs = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    report->meanDrawCalls = drawCalls / static_cast<double>(frameMs.size());
    report->meanObjectsDrawn = objects / static_cast<double>(frameMs.size());
  }
  return true;
}

}  // namespace rw
