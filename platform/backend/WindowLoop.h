// WindowSession: the engine running in the desktop window: each frame takes the
// window's events, runs one engine frame, draws the scene, the UI, the GUI and the ad
// placeholders, and shows it. runWindowed loops it on real time until the player quits;
// scripted runs in the window step it themselves.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/backend/SdlWindow.h"

namespace rw {

class Engine;

class GlRenderer;
class AdOverlay;

struct WindowRunReport {
  uint64_t frames = 0;
  double medianFrameMs = 0;
  double p99FrameMs = 0;
  double meanDrawCalls = 0;
  double meanObjectsDrawn = 0;
  double meanTriangles = 0;
};

class WindowSession {
 public:
  static std::unique_ptr<WindowSession> open(Engine& engine, const WindowOptions& options,
                                             std::string& error);
  ~WindowSession();
  // One frame, of a fixed duration or of the real time since the last one. False once the
  // player closed the window.
  bool frame(std::optional<float> fixedDt = std::nullopt);
  // Draws the current state again and writes it as a PNG.
  bool screenshot(const std::filesystem::path& file, std::string& error);
  WindowRunReport report() const;
  SdlWindow& window() { return *window_; }

 private:
  WindowSession() = default;
  void draw();
  Engine* engine_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<AdOverlay> overlay_;
  std::vector<double> frameMs_;
  double drawCalls_ = 0, objects_ = 0, triangles_ = 0;
};

// The OpenAL backend for installAudio, or null (silence, with a warning) when no sound
// device opens at all.
std::unique_ptr<AudioBackend> openSoundDevice();

// Opens the window and plays until the player quits. `afterFrame` (optional) runs after
// each frame and may stop the loop by returning false. False with a reason when no window
// opens.
bool runWindowed(Engine& engine, const WindowOptions& options, std::string& error,
                 const std::function<bool(WindowSession&, uint64_t frame)>& afterFrame = {},
                 WindowRunReport* report = nullptr);

}  // namespace rw
