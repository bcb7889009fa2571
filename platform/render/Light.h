// Light: a directional light (the sun, shining along the object's forward axis) or an
// ambient fill.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1.f;
  float ambient = 0.35f;  // fill light added everywhere
};

}  // namespace rw
