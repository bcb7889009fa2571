// SdlWindow: the window of the playable build: an SDL2 window with an OpenGL 3.3 core
// context (in the web build, the page's canvas with WebGL2), and the pump that turns SDL
// events into engine input.
//
// The mouse is touch 0 and the UI pointer; keys are keys; a gamepad's left stick tilts
// (accelerometer x) and adds to the "Horizontal" and "Vertical" axes; the sticks alone are
// also "Left Stick X/Y" and "Right Stick X/Y"; its triggers accelerate (W) and reverse (S),
// A is Space, B and Start are Escape. The arrow keys also tilt, so tilt steering can be
// played on a keyboard; in the web build a phone's own accelerometer tilts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"

namespace rw {

class Input;
class AppServices;

struct WindowOptions {
  // The size when not full screen, in window coordinates.
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  bool resizable = true;
  // Drawn at the screen's full pixel density; off, the window is drawn at one pixel per
  // point and scaled up (the web build on phones, whose screens have three per point).
  bool highDpi = true;
  // Frames per second at most when vsync does not pace the loop; 0 means no cap.
  int frameCap = 120;
  std::string title = "Ringwake";
};

class SdlWindow {
 public:
  // Opens the window and its GL context; null with the reason in `error` when it cannot.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Feeds this frame's events to the input; false once the player closed the window.
  // A press of the left button (or touch) that `takePress` claims, and its release, never
  // reach the game (an overlay on top took them); it is told where and when (ticks()) the
  // press began. The window's focus (focused and not minimised) goes to the application
  // services, and so do the window's pixels per point.
  using PressTaker = std::function<bool(Vec2 pixels, uint32_t atMs)>;
  bool pumpEvents(Input& input, AppServices& app, const PressTaker& takePress = {});
  // Milliseconds on the window's clock, the one its events are stamped with.
  static uint32_t ticks();
  // The device's accelerometer (in g, the engine's axes), from the next frame on; the stick
  // and the arrow keys still win while they are used.
  void feedDeviceMotion(Vec3 acceleration);
  void swap();
  // Sleeps as needed so frames come no faster than the cap; returns the real seconds
  // since the previous call.
  float paceFrame();
  Vec2 drawableSize() const;
  void toggleFullscreen();
  bool fullscreen() const;
  // The size the window has when not full screen, in window coordinates: what the player
  // last gave it, kept while it is full screen.
  std::pair<int, int> windowedSize() const;
  // Writes the current back buffer (call before swap) as a PNG.
  bool writeScreenshot(const std::filesystem::path& file, std::string& error) const;
  // Whether SDL can open a display here at all (DISPLAY or WAYLAND_DISPLAY set and reachable).
  static bool displayAvailable();

 private:
  SdlWindow() = default;
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace rw
