// Camera: a perspective view of the scene. The main camera is the first enabled
// camera on an active object tagged "MainCamera". World-to-screen projections are
// pixels with the origin at the bottom-left, y up, and z the distance in front of the
// camera (negative behind it); the headless and window builds project identically
// (both go through CameraView in Projection.h).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"
#include "platform/render/Projection.h"

namespace rw {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000.f;
  Color background{0.5f, 0.75f, 0.95f, 1.f};
  int32_t depth = 0;          // higher draws later (on top)
  Rect viewport{0, 0, 1, 1};  // normalized x, y, width, height of the screen
  // Added to the camera's position where the scene is drawn, and nowhere else: a shake
  // moves the picture while the transform, the projections and everything that reads
  // the camera stay where they are. World units; set by effects each frame, not saved.
  Vec3 drawOffset{};

  // Null when there is none (or no engine).
  static Camera* main();
  // The camera being rendered right now, or between draws the one the player looks
  // through (RenderSystem::renderingCamera); the main camera when there is no render system.
  static Camera* current();

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Ray screenPointToRay(Vec2 screen) const;
  // The screen size the projections use (the engine's app services).
  Vec2 screenSize() const;
  // Width over height of the camera's part of the screen.
  float aspect() const;
  // Pose, lens and pixel rectangle as the projections and the renderer use them.
  CameraView view() const;
  // Where the scene is drawn from: the position plus drawOffset.
  Vec3 drawPosition() const;
};

}  // namespace rw
