// DialNeedle: shows a needle picture on a UI image turned to its object's rotation about
// the screen axis (0 degrees up, positive counter-clockwise), as the speedometer needle's
// transform is turned by the race. Interface images are drawn upright, so the needle is
// painted turned into a square picture of its own, repainted only when the angle moved.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace rw {

class DialNeedle : public Behaviour {
 public:
  std::shared_ptr<Sprite> needle;  // upright needle turning about the picture's centre

  void onStart() override;
  void onLateFrame() override;

  // The angle the needle is shown at now, degrees.
  float shownAngle() const { return shown_; }
  // The object's turn about the screen axis, degrees in (-180, 180].
  float angle() const;
  const std::shared_ptr<Texture>& picture() const { return picture_; }

 private:
  void paint(float degrees);

  std::shared_ptr<Texture> picture_;
  float shown_ = 0;
  bool painted_ = false;
};

}  // namespace rw
