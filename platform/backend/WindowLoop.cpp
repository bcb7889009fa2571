/*
 * Drives the engine from an SDL window, one frame at a time. Opening a session builds the window,
 * then the renderer, then the ad overlay if the engine has offline ads. Each frame passes events
 * to the engine's input, advances the engine, draws and swaps, while adding its time and draw
 * counts to totals that the report later averages. The loop at the end repeats this until a quit,
 * a closed window or the callback stops it.
 */
#include "platform/backend/WindowLoop.h"

#include <algorithm>
#include <chrono>

#include "platform/ads/OfflineAds.h"
#include "platform/backend/AdOverlay.h"
#include "platform/backend/AudioOpenAL.h"
#include "platform/backend/GlRenderer.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace rw {

std::unique_ptr<AudioBackend> openSoundDevice() {
  std::string why;
  auto al = AudioOpenAL::open(why);
  if (!al) {
    logWarning("Sound is off: " + why + "; the game plays on in silence");
    return nullptr;
  }
  return al;
}

std::unique_ptr<WindowSession> WindowSession::open(Engine& engine, const WindowOptions& options,
                                                   std::string& error) {
  auto s = std::unique_ptr<WindowSession>(new WindowSession());
  s->engine_ = &engine;
  s->window_ = SdlWindow::open(options, error);
  if (!s->window_) return nullptr;
  // Needs the GL context the window has just made, so the window must open first.
  s->renderer_ = GlRenderer::create(error);
  if (!s->renderer_) return nullptr;
  engine.app().setScreenSize(s->window_->drawableSize());
  if (RenderSystem* rs = RenderSystem::current()) rs->setPicturesSeen(true);
  if (auto* ads = engine.subsystem<OfflineAds>()) s->overlay_ = std::make_unique<AdOverlay>(*ads);
  // The renderer draws the interface from the UI system's list of the frame.
  if (auto* ui = engine.subsystem<UiSystem>()) ui->listDrawn(true);
  // Starts the frame clock here, so the first frame's time step leaves out the set-up above.
  s->window_->paceFrame();
  return s;
}

// Defined here because the header only forward-declares the renderer and overlay. Members go in
// reverse order, so the window and its GL context outlive both.
WindowSession::~WindowSession() = default;

void WindowSession::draw() {
  Vec2 size = window_->drawableSize();
  renderer_->renderFrame(*engine_, size);
  if (overlay_)
    overlay_->draw(*renderer_, adplace::Screen::of(engine_->app()), engine_->time().realtime);
}

bool WindowSession::frame(std::optional<float> fixedDt) {
  using clock = std::chrono::steady_clock;
  auto takePress = [this](Vec2 p, uint32_t atMs) {
    return overlay_ &&
           overlay_->press(p, atMs, adplace::Screen::of(engine_->app()), engine_->time().realtime);
  };
  if (!window_->pumpEvents(engine_->input(), engine_->app(), takePress)) return false;
  // Called even with a fixed step, so the frame cap still holds.
  float dt = window_->paceFrame();
  // Timed after pacing: the cap's sleep is left out, but any vsync wait inside swap counts.
  auto t0 = clock::now();
  engine_->frame(fixedDt ? *fixedDt : dt);
  draw();
  window_->swap();
  if (overlay_) overlay_->shown(SdlWindow::ticks());
  frameMs_.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
  drawCalls_ += renderer_->lastStats().drawCalls;
  objects_ += renderer_->lastStats().objectsDrawn;
  triangles_ += static_cast<double>(renderer_->lastStats().triangles);
  return true;
}

bool WindowSession::screenshot(const std::filesystem::path& file, std::string& error) {
  // After a swap the back buffer's contents are undefined, so the picture is drawn afresh. This
  // adds nothing to the report's totals.
  draw();
  return window_->writeScreenshot(file, error);
}

WindowRunReport WindowSession::report() const {
  WindowRunReport r;
  r.frames = frameMs_.size();
  if (frameMs_.empty()) return r;
  std::vector<double> sorted = frameMs_;
  std::sort(sorted.begin(), sorted.end());
  r.medianFrameMs = sorted[sorted.size() / 2];
  // With 200 frames this is index 198, the second slowest; with 100 or fewer it is the slowest.
  r.p99FrameMs = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  r.meanDrawCalls = drawCalls_ / static_cast<double>(frameMs_.size());
  r.meanObjectsDrawn = objects_ / static_cast<double>(frameMs_.size());
  r.meanTriangles = triangles_ / static_cast<double>(frameMs_.size());
  return r;
}

bool runWindowed(Engine& engine, const WindowOptions& options, std::string& error,
                 const std::function<bool(WindowSession&, uint64_t frame)>& afterFrame,
                 WindowRunReport* report) {
  auto session = WindowSession::open(engine, options, error);
  if (!session) return false;
  uint64_t frame = 0;
  while (!engine.app().quitRequested() && session->frame()) {
    ++frame;
    if (afterFrame && !afterFrame(*session, frame)) break;
  }
  if (report) *report = session->report();
  return true;
}

}  // namespace rw
