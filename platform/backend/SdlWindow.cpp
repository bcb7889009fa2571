/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into engine input, paces
 * frames and saves screenshots. `open` sets up SDL and builds the State the instance methods
 * share, and the destructor releases it. `pumpEvents` drains the queue on every call: presses,
 * keys and text go on to Input at once, while stick and tilt values are remembered in State and
 * fed after the queue is empty. Positions are converted to drawable pixels with the origin at the
 * bottom left before Input or a press taker sees them.
 */
#include "platform/backend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/backend/Gl.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace rw {

// Holds the handles the window owns and the last known input values. SDL reports sticks, focus and
// buttons only when they change, so what must be known between events is kept here.
struct SdlWindow::State {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  SDL_GameController* pad = nullptr;
  WindowOptions options;
  bool fullscreen = false;
  // The last size outside fullscreen and maximised states, in window coordinates rather than
  // drawable pixels.
  int windowedWidth = 0, windowedHeight = 0;
  bool hasFocus = true, minimised = false;
  // True while touch 0 is down in Input. A finger down or up is fed only when this flips, so the
  // two stay paired.
  bool mouseHeld = false;
  // Set when an overlay took the left press, so that the matching release is swallowed as well.
  bool pressTaken = false;
  Vec2 mouse{};
  std::map<SDL_FingerID, std::optional<int>> fingerIds;  // SDL's fingers to touch ids
  float leftStickX = 0, leftStickY = 0, rightStickX = 0, rightStickY = 0;
  // The key state last fed for each trigger: the axis sends many values during one pull, but Input
  // should get only the changes.
  bool triggerW = false, triggerS = false;
  int arrowTilt = 0;  // -1 left, +1 right
  float keyTilt = 0;  // eases towards arrowTilt so a key tilt feels like turning a device
  std::optional<Vec3> deviceMotion;  // the device's own accelerometer, where it has one
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

namespace {

// The two range checks need Key::A to Key::Z and Key::Num1 to Key::Num9 to be consecutive and in
// order: SDL_SCANCODE_D is A + 3, so it becomes Key::A + 3. SDL places 0 after 9, so that digit
// has its own case. Scancodes name physical positions, so the keyboard layout doesn't alter the
// result. Keys not listed give nullopt and aren't fed.
std::optional<Key> keyFor(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    // Android's back button arrives as this scancode.
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_F12: return Key::F12;
    default: return std::nullopt;
  }
}

// Scales a raw axis value to -1..1 with a dead zone: 4000 gives 0.12 and becomes exactly 0, 16384
// gives 0.5. The clamp is for -32768, which would otherwise land just below -1. What passes the
// dead zone isn't rescaled, so the output steps from 0 to about 0.15.
float stick(Sint16 v) {
  float f = static_cast<float>(v) / 32767.f;
  return std::fabs(f) < 0.15f ? 0.f : clampf(f, -1.f, 1.f);
}

using FingerIds = std::map<SDL_FingerID, std::optional<int>>;

// Real fingers get the smallest free id from 1 up (0 is the mouse's). A finger whose press
// an overlay took maps to nothing until it lifts.
void feedFinger(Input& input, FingerIds& ids, const SDL_TouchFingerEvent& f, Vec2 size,
                const SdlWindow::PressTaker& takePress) {
  // SDL gives finger positions as fractions of the window from the top left. On a 1000 by 500
  // surface, (0.25, 0.1) becomes (250, 450).
  const Vec2 p{f.x * size.x, size.y - f.y * size.y};
  if (f.type == SDL_FINGERDOWN) {
    if (takePress && takePress(p, f.timestamp)) {
      ids[f.fingerId] = std::nullopt;
      return;
    }
    // A taken finger's nullopt equals no number, so it uses up no id. With ids 1, 2 and 3 down,
    // lifting 2 makes 2 the next id given.
    auto inUse = [&ids](int n) {
      return std::any_of(ids.begin(), ids.end(), [n](const auto& e) { return e.second == n; });
    };
    int id = 1;
    while (inUse(id)) ++id;
    ids[f.fingerId] = id;
    input.feedFingerDown(id, p);
    return;
  }
  auto it = ids.find(f.fingerId);
  // A move or lift with no recorded press is dropped.
  if (it == ids.end()) return;
  const std::optional<int> id = it->second;
  // The id was copied out first because erasing invalidates `it`. The erase comes before the check
  // for a taken finger, so that finger's entry goes too when it lifts.
  if (f.type == SDL_FINGERUP) ids.erase(it);
  if (!id) return;
  if (f.type == SDL_FINGERUP)
    input.feedFingerUp(*id, p);
  else
    input.feedFingerMove(*id, p);
}

}  // namespace

// An unset or empty variable counts as no display, which avoids starting SDL at all. Otherwise the
// video subsystem is started as a trial; SDL counts these starts, so the matching quit leaves
// video running if it was already in use.
bool SdlWindow::displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// Returns null with the reason in `error`. Each failure after SDL has started undoes the earlier
// steps before returning, since no SdlWindow exists yet whose destructor could do it.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads the GL attributes when it creates the window and the context, so all of them have to
  // be set before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Stops SDL from also sending a touch as mouse events and a mouse press as touch events.
  // Otherwise one press would reach Input twice, as touch 0 and as a finger from 1 up.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* win = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!win) {
    error = std::string("the window could not open: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // This also makes the context current, which the swap interval and the glGetString calls below
  // depend on.
  SDL_GLContext gl = SDL_GL_CreateContext(win);
  if (!gl) {
#ifdef __EMSCRIPTEN__
    error = std::string("no WebGL2 context: ") + SDL_GetError();
#else
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
#endif
    SDL_DestroyWindow(win);
    SDL_Quit();
    return nullptr;
  }
#ifndef __EMSCRIPTEN__
  // In the page the browser's animation frames pace the loop.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#endif
  auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
  w->s_ = std::make_unique<State>();
  w->s_->window = win;
  w->s_->gl = gl;
  w->s_->options = options;
  w->s_->fullscreen = options.fullscreen;
  w->s_->windowedWidth = options.width;
  w->s_->windowedHeight = options.height;
  // Only the first controller is opened. If there is none, `pumpEvents` opens one when it is
  // plugged in.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      w->s_->pad = SDL_GameControllerOpen(i);
      break;
    }
  }
  logInfo(std::string("Window open: OpenGL ") +
          reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// The context goes before its window, and SDL_Quit comes last because the calls above it still
// need SDL running.
SdlWindow::~SdlWindow() {
  if (!s_) return;
  if (s_->pad) SDL_GameControllerClose(s_->pad);
  if (s_->gl) SDL_GL_DeleteContext(s_->gl);
  if (s_->window) SDL_DestroyWindow(s_->window);
  SDL_Quit();
}

Vec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(s_->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::toggleFullscreen() {
  // The flag changes before the switch is asked for, so the size event that follows isn't recorded
  // as a windowed size.
  s_->fullscreen = !s_->fullscreen;
  SDL_SetWindowFullscreen(s_->window, s_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const { return s_->fullscreen; }

std::pair<int, int> SdlWindow::windowedSize() const {
  return {s_->windowedWidth, s_->windowedHeight};
}

// Milliseconds on the same clock as the event timestamps handed to a press taker, so the two can
// be compared.
uint32_t SdlWindow::ticks() { return SDL_GetTicks(); }

// Returns false once a quit event has been seen, but still drains the queue and feeds the rest of
// the input.
bool SdlWindow::pumpEvents(Input& input, AppServices& app, const PressTaker& takePress) {
  State& s = *s_;
  Vec2 size = drawableSize();
  int winW = 0, winH = 0;
  SDL_GetWindowSize(s.window, &winW, &winH);
  // Window coordinates can differ from drawable pixels on high-density screens.
  float sx = winW > 0 ? size.x / static_cast<float>(winW) : 1.f;
  float sy = winH > 0 ? size.y / static_cast<float>(winH) : 1.f;
  // In an 800 by 600 window with a 1600 by 1200 drawable, a click at (100, 50) becomes (200,
  // 1100): doubled, then flipped vertically.
  auto toPixels = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * sx, size.y - static_cast<float>(y) * sy};
  };
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(s.window)) break;
        // The windowed size the player gives the window, and whether they look at it.
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!s.fullscreen && !(SDL_GetWindowFlags(s.window) & SDL_WINDOW_MAXIMIZED)) {
              s.windowedWidth = e.window.data1;
              s.windowedHeight = e.window.data2;
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: s.hasFocus = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: s.hasFocus = false; break;
          case SDL_WINDOWEVENT_MINIMIZED: s.minimised = true; break;
          case SDL_WINDOWEVENT_RESTORED: s.minimised = false; break;
          default: break;
        }
        // Both conditions are needed: a minimised window counts as unfocused even if no focus loss
        // was reported.
        app.setFocused(s.hasFocus && !s.minimised);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Without this a held F11 would keep toggling fullscreen, and held keys would be fed as
        // new presses.
        if (e.key.repeat) break;
        bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
        if (auto k = keyFor(e.key.keysym.scancode)) input.feedKey(*k, down);
        // The latest arrow wins, and a release clears only its own direction: hold left, press
        // right, release left, and the tilt stays at +1.
        if (e.key.keysym.scancode == SDL_SCANCODE_LEFT)
          s.arrowTilt = down ? -1 : (s.arrowTilt == -1 ? 0 : s.arrowTilt);
        if (e.key.keysym.scancode == SDL_SCANCODE_RIGHT)
          s.arrowTilt = down ? 1 : (s.arrowTilt == 1 ? 0 : s.arrowTilt);
        break;
      }
      case SDL_TEXTINPUT: input.feedText(e.text.text); break;
      case SDL_MOUSEMOTION:
        s.mouse = toPixels(e.motion.x, e.motion.y);
        input.feedMousePosition(s.mouse);
        if (s.mouseHeld) input.feedFingerMove(0, s.mouse);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                      : 2;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        s.mouse = toPixels(e.button.x, e.button.y);
        input.feedMousePosition(s.mouse);
        // The overlay is asked before Input hears of the button, so a taken press feeds neither
        // the mouse button nor touch 0. The position has already been fed.
        if (b == 0 && down && takePress && takePress(s.mouse, e.button.timestamp)) {
          s.pressTaken = true;
          break;
        }
        if (b == 0 && !down && s.pressTaken) {
          s.pressTaken = false;
          break;
        }
        input.feedMouseButton(b, down);
        // The mouse is touch 0 while its left button is held.
        if (b == 0 && down != s.mouseHeld) {
          if (down)
            input.feedFingerDown(0, s.mouse);
          else
            input.feedFingerUp(0, s.mouse);
          s.mouseHeld = down;
        }
        break;
      }
      case SDL_MOUSEWHEEL: input.feedMouseWheel(static_cast<float>(e.wheel.y)); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: feedFinger(input, s.fingerIds, e.tfinger, size, takePress); break;
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device, `which` is the device index that SDL_GameControllerOpen expects.
        if (!s.pad) s.pad = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        float v = stick(e.caxis.value);
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: s.leftStickX = v; break;
          // SDL's stick axes grow downwards; negating makes up positive.
          case SDL_CONTROLLER_AXIS_LEFTY: s.leftStickY = -v; break;
          case SDL_CONTROLLER_AXIS_RIGHTX: s.rightStickX = v; break;
          case SDL_CONTROLLER_AXIS_RIGHTY: s.rightStickY = -v; break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // The trigger acts as a key past 0.3 of its travel: a raw 12000 gives 0.37 and holds
            // W, 9000 gives 0.27 and releases it.
            bool held = v > 0.3f;
            if (held != s.triggerW) input.feedKey(Key::W, held);
            s.triggerW = held;
            break;
          }
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
            bool held = v > 0.3f;
            if (held != s.triggerS) input.feedKey(Key::S, held);
            s.triggerS = held;
            break;
          }
          default: break;
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A: input.feedKey(Key::Space, down); break;
          case SDL_CONTROLLER_BUTTON_B:
          case SDL_CONTROLLER_BUTTON_START: input.feedKey(Key::Escape, down); break;
          // The race's instant restart, as R on the keyboard.
          case SDL_CONTROLLER_BUTTON_Y: input.feedKey(Key::R, down); break;
          default: break;
        }
        break;
      }
      default: break;
    }
  }
  // Fed on every call, moved or not, since a stick held still sends no events.
  input.feedGamepadAxis("Horizontal", s.leftStickX);
  input.feedGamepadAxis("Vertical", s.leftStickY);
  input.feedGamepadAxis("Left Stick X", s.leftStickX);
  input.feedGamepadAxis("Left Stick Y", s.leftStickY);
  input.feedGamepadAxis("Right Stick X", s.rightStickX);
  input.feedGamepadAxis("Right Stick Y", s.rightStickY);
  // Tilt: the stick when it is moved, else the arrow keys eased in over a fraction of a
  // second, else the device's own accelerometer.
  s.keyTilt = moveTowards(s.keyTilt, static_cast<float>(s.arrowTilt) * 0.8f, 0.08f);
  // The dead zone makes a resting stick exactly 0, so this test is reliable. Key tilt keeps
  // priority over the device while it eases back to 0. With no device motion known, zero tilt is
  // fed as (0, 0, -1).
  if (s.leftStickX != 0)
    input.feedAcceleration({s.leftStickX, 0, -1});
  else if (s.keyTilt != 0 || !s.deviceMotion)
    input.feedAcceleration({s.keyTilt, 0, -1});
  else
    input.feedAcceleration(*s.deviceMotion);
  app.setScreenSize(size);
  // Points are the window's coordinates; a dense screen has more pixels to each.
  app.setPixelDensity(sx);
  SDL_SetRelativeMouseMode(input.cursorLocked() ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
  return open;
}

// The value stays in use until the next one replaces it, and `pumpEvents` passes it on only while
// the stick and key tilt are at 0.
void SdlWindow::feedDeviceMotion(Vec3 acceleration) { s_->deviceMotion = acceleration; }

void SdlWindow::swap() { SDL_GL_SwapWindow(s_->window); }

// Returns the seconds since the previous call, or since the window opened for the first one, so
// call it once a frame. With a cap of 50 a frame lasts at least 20 ms: if 12 have passed it sleeps
// for 8. A cap of 0 or less never waits.
float SdlWindow::paceFrame() {
  using clock = std::chrono::steady_clock;
  auto now = clock::now();
  if (s_->options.frameCap > 0) {
    auto minFrame = std::chrono::duration<double>(1.0 / s_->options.frameCap);
    auto elapsed = now - s_->last;
    if (elapsed < minFrame) {
      std::this_thread::sleep_for(minFrame - elapsed);
      // Read again so that the sleep, including any overrun, counts in this frame's time.
      now = clock::now();
    }
  }
  float dt = std::chrono::duration<float>(now - s_->last).count();
  s_->last = now;
  return dt;
}

// Reads the back buffer, so call it after drawing and before `swap`, with the context current and
// the default framebuffer bound for reading.
bool SdlWindow::writeScreenshot(const std::filesystem::path& file, std::string& error) const {
  Vec2 size = drawableSize();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
    error = "the window has no size";
    return false;
  }
  // Four bytes a pixel; widening `w` first keeps the product from overflowing int.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top; PNG rows top to bottom.
  stbi_flip_vertically_on_write(1);
  if (file.has_parent_path()) {
    std::error_code ec;
    // A failure here isn't reported by itself; if the directory is missing, the write below fails
    // and sets `error`.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4)) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

}  // namespace rw
