// WindowLoop: runs the engine in the desktop window until the player quits: events
// in, one engine frame on real time, render, sound, swap. A frame hook lets callers
// (scripted runs in the window, screenshots, recording) act before each frame and
// stop the loop.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/SdlWindow.h"
#include "platform/core/Engine.h"

namespace rw {

struct WindowRunOptions {
  WindowOptions window;
  // A fixed frame duration (scripted runs in the window); real time when empty.
  std::optional<float> fixedDt;
  // Before each frame: return false to end the loop. Frame numbers count from 1.
  std::function<bool(Engine&, uint64_t frame)> beforeFrame;
  // After each frame is drawn, before it is shown (a screenshot reads the back buffer here).
  std::function<void(Engine&, uint64_t frame)> afterRender;
};

struct WindowRunReport {
  uint64_t frames = 0;
  double medianFrameMs = 0;
  double p99FrameMs = 0;
  double meanDrawCalls = 0;
  double meanObjectsDrawn = 0;
  double firstFrameSeconds = 0;  // from the call to the first frame on screen
};

class GlRenderer;

// The OpenAL backend for installAudio, or null (silence, with a warning) when no sound
// device opens at all.
std::unique_ptr<AudioBackend> openSoundDevice();

// Opens the window, installs the OpenGL renderer, and runs. Returns false with a reason when no
// window opens.
bool runWindowed(Engine& engine, const WindowRunOptions& options, std::string& error,
                 WindowRunReport* report = nullptr);

// The open window during runWindowed, for screenshots from hooks; null otherwise.
SdlWindow* activeWindow();

}  // namespace rw
